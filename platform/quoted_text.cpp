// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quoted_text.h"

namespace nimbalo {

std::string EscapeQuoted(std::string_view text) {
  std::string out;
  // The 2 extra bytes cover up to two escapes; a longer result simply grows.
  out.reserve(text.size() + 2);
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Tabs, other control bytes and non-ASCII bytes pass through unescaped.
        out += c;
    }
  }
  return out;
}

}  // namespace nimbalo
