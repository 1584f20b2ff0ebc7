// SPDX-License-Identifier: GPL-3.0-or-later
// Text inside a double-quoted string of the C family, as regedit files and prefs.js hold it.
#pragma once

#include <string>
#include <string_view>

namespace nimbalo {

// `text` with backslash, double quote, LF and CR escaped ("\\", "\"", "\n", "\r"); every other
// byte as it is.
std::string EscapeQuoted(std::string_view text);

}  // namespace nimbalo
