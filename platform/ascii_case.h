// SPDX-License-Identifier: GPL-3.0-or-later
// Letter case of ASCII only: names in hives, INI files, file extensions and addresses are
// compared and folded this way, whatever the locale, and bytes above 0x7F are left alone.
#pragma once

#include <string>
#include <string_view>

namespace nimbalo {

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerAscii(std::string text) {
  for (char& c : text)
    c = LowerAscii(c);
  return text;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace nimbalo
