// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the computer is connected to a network, for work that is pointless offline.
#pragma once

struct sockaddr;

namespace nimbalo {

// One address of a network interface (`flags` are its IFF_* flags) counts when the
// interface is up with a carrier, is no loopback interface, and the address is an IPv4 or
// IPv6 address that can reach beyond this computer and its link: neither loopback,
// unspecified nor link-local (169.254/16, fe80::/10 are there without any network service).
bool AddressGivesNetworkAccess(unsigned flags, const sockaddr* address);

// True when any interface has such an address, and when the interfaces cannot be listed.
bool ComputerOnline();

}  // namespace nimbalo
