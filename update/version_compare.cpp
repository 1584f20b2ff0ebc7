// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/version_compare.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nimbalo {

namespace {

using Parts = std::array<std::string_view, 4>;

Parts SplitVersion(std::string_view version) {
  Parts parts{"0", "0", "0", "0"};
  for (std::size_t i = 0; i < parts.size() && !version.empty(); ++i) {
    const std::size_t dot = i + 1 < parts.size() ? version.find('.') : std::string_view::npos;
    parts[i] = version.substr(0, dot);
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
    // "1." still has a (empty) second part, which is no number.
    if (version.empty() && i + 1 < parts.size()) parts[i + 1] = std::string_view();
  }
  return parts;
}

bool IsNumber(std::string_view part) {
  return !part.empty() &&
         std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digit strings of any length, without converting them (so nothing can overflow).
int CompareNumbers(std::string_view a, std::string_view b) {
  const auto strip = [](std::string_view s) {
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
  };
  a = strip(a);
  b = strip(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

int CompareVersions(const std::string& a, const std::string& b) {
  const Parts left = SplitVersion(a);
  const Parts right = SplitVersion(b);
  const auto numeric = [](const Parts& parts) {
    return std::all_of(parts.begin(), parts.end(), IsNumber);
  };
  // Byte order, the bytes taken as unsigned, as std::string compares them.
  if (!numeric(left) || !numeric(right)) return a.compare(b);
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (const int result = CompareNumbers(left[i], right[i]); result != 0) return result;
  }
  return 0;
}

bool IsNewerVersion(const std::string& announced, const std::string& own) {
  return CompareVersions(announced, own) > 0;
}

}  // namespace nimbalo
