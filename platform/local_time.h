// SPDX-License-Identifier: GPL-3.0-or-later
// The current local time as text.
#pragma once

#include <ctime>
#include <string>

namespace nimbalo {

// The current local time formatted by strftime under the user's LC_TIME locale, e.g. "%x"
// (the short date) or "%X" (the long time).
std::string FormatLocalTime(const char* format);
// The same for the time `at` (seconds since the epoch).
std::string FormatLocalTime(const char* format, std::time_t at);

}  // namespace nimbalo
