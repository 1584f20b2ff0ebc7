// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/online_state.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

namespace nimbalo {
namespace {

// Builds a zeroed sockaddr_storage from an address in text form. A colon selects IPv6, otherwise
// IPv4. A text inet_pton cannot parse is reported through EXPECT_EQ, and the case then goes on
// with an all-zero address.
sockaddr_storage Address(const std::string& text) {
  sockaddr_storage storage{};
  if (text.find(':') != std::string::npos) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    EXPECT_EQ(::inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr), 1) << text;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    EXPECT_EQ(::inet_pton(AF_INET, text.c_str(), &v4->sin_addr), 1) << text;
  }
  return storage;
}

TEST(OnlineState, WhichAddressesGiveNetworkAccess) {
  constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
  struct Case {
    unsigned flags;
    const char* address;
    bool online;
  } const cases[] = {
      {kUp, "192.168.1.20", true},
      {kUp, "10.0.0.5", true},
      {kUp, "2001:db8::1", true},
      {kUp, "fd00::7", true},
      {kUp | IFF_LOOPBACK, "192.168.1.20", false},  // a loopback interface, whatever its address
      {kUp, "127.0.0.1", false},
      {kUp, "127.1.2.3", false},
      {kUp, "0.0.0.0", false},
      {kUp, "169.254.10.1", false},  // self-assigned: no network service answered
      {kUp, "::1", false},
      {kUp, "::", false},
      {kUp, "fe80::1", false},
      {kUp, "::ffff:127.0.0.1", false},
      {kUp, "::ffff:192.168.1.20", true},
      {IFF_UP, "192.168.1.20", false},  // no carrier: cable out, bridge without members
      {IFF_RUNNING, "192.168.1.20", false},
      {0, "192.168.1.20", false},
  };
  for (const Case& c : cases) {
    const sockaddr_storage address = Address(c.address);
    // The storage is passed as a generic sockaddr, so the function must pick the family from
    // sa_family before it reads an address.
    EXPECT_EQ(AddressGivesNetworkAccess(c.flags, reinterpret_cast<const sockaddr*>(&address)),
              c.online)
        << c.flags << " " << c.address;
  }
  // Interfaces without an address, or with one of another family (the link layer's).
  EXPECT_FALSE(AddressGivesNetworkAccess(kUp, nullptr));
  sockaddr_storage packet{};
  // Only the family is set: any family other than IPv4 or IPv6 must be refused whatever follows
  // it.
  packet.ss_family = AF_PACKET;
  EXPECT_FALSE(AddressGivesNetworkAccess(kUp, reinterpret_cast<const sockaddr*>(&packet)));
}

}  // namespace
}  // namespace nimbalo
