// SPDX-License-Identifier: GPL-3.0-or-later
// Blanks and tabs off both ends of a text: how the configuration files the program reads
// and edits (hives, INI files, update information) set names apart from values.
#pragma once

#include <string_view>

namespace nimbalo {

inline std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace nimbalo
