// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/local_time.h"

#include <ctime>

namespace nimbalo {

std::string FormatLocalTime(const char* format) {
  return FormatLocalTime(format, std::time(nullptr));
}

std::string FormatLocalTime(const char* format, std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  char text[128];
  // strftime returns 0 when the text would not fit in 128 bytes, so a format that long yields an
  // empty string.
  const std::size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

}  // namespace nimbalo
