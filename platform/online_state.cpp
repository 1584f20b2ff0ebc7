// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/online_state.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>

namespace nimbalo {

namespace {

// `ip` in host byte order.
bool UsableIpv4(std::uint32_t ip) {
  const std::uint32_t first = ip >> 24;
  return ip != 0 && first != 127 && (ip >> 16) != 0xA9FE;  // 0.0.0.0, 127/8, 169.254/16
}

bool UsableIpv6(const sockaddr_in6& address) {
  const in6_addr& ip = address.sin6_addr;
  if (IN6_IS_ADDR_UNSPECIFIED(&ip) || IN6_IS_ADDR_LOOPBACK(&ip) || IN6_IS_ADDR_LINKLOCAL(&ip)) {
    return false;
  }
  if (IN6_IS_ADDR_V4MAPPED(&ip)) {
    std::uint32_t v4;
    std::memcpy(&v4, ip.s6_addr + 12, 4);
    return UsableIpv4(ntohl(v4));
  }
  return true;
}

}  // namespace

bool AddressGivesNetworkAccess(unsigned flags, const sockaddr* address) {
  if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) {
    return false;
  }
  if (address == nullptr) return false;
  // Copied out: the sockaddr may be aligned only for its own family.
  if (address->sa_family == AF_INET) {
    sockaddr_in v4;
    std::memcpy(&v4, address, sizeof v4);
    return UsableIpv4(ntohl(v4.sin_addr.s_addr));
  }
  if (address->sa_family == AF_INET6) {
    sockaddr_in6 v6;
    std::memcpy(&v6, address, sizeof v6);
    return UsableIpv6(v6);
  }
  return false;
}

bool ComputerOnline() {
  ifaddrs* list = nullptr;
  // When the interfaces cannot be listed, the download itself finds out.
  if (::getifaddrs(&list) != 0) return true;
  bool online = false;
  for (const ifaddrs* entry = list; entry != nullptr && !online; entry = entry->ifa_next) {
    online = AddressGivesNetworkAccess(entry->ifa_flags, entry->ifa_addr);
  }
  ::freeifaddrs(list);
  return online;
}

}  // namespace nimbalo
