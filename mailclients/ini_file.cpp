// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/ini_file.h"

#include "platform/ascii_case.h"
#include "platform/text_file.h"
#include "platform/trim_blanks.h"

namespace nimbalo {

// Keys compare without regard to ASCII case; Parse stores only the first of two equal keys, so
// that one is returned.
std::optional<std::string> IniSection::Value(std::string_view key) const {
  for (const auto& [name, value] : Keys)
    if (EqualsIgnoringCase(name, key)) return value;
  return std::nullopt;
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  // Stays null until the first header, so entries before any section are dropped.
  IniSection* current = nullptr;
  // A UTF-8 byte order mark before the first section is no part of its name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (const std::string& raw : SplitLines(text)) {
    const std::string_view line = TrimBlanks(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // An unclosed header is skipped and leaves current as it was, so the keys after it go to the
      // previous section.
      if (close == std::string_view::npos) continue;
      const std::string name(TrimBlanks(line.substr(1, close - 1)));
      current = nullptr;
      // A repeated name, even in other case, resolves to its first section, whose keys then
      // collect the later block's entries.
      for (auto& section : ini.sections_)
        if (EqualsIgnoringCase(section.Name, name)) current = &section;
      if (current == nullptr) current = &ini.sections_.emplace_back(IniSection{name, {}});
      continue;
    }
    const auto equals = line.find('=');
    if (current == nullptr || equals == std::string_view::npos) continue;
    const std::string key(TrimBlanks(line.substr(0, equals)));
    // A key already in the section keeps its first value.
    if (!current->Value(key)) current->Keys.emplace_back(key, TrimBlanks(line.substr(equals + 1)));
  }
  return ini;
}

const IniSection* IniFile::Section(std::string_view name) const {
  for (const auto& section : sections_)
    if (EqualsIgnoringCase(section.Name, name)) return &section;
  return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  const IniSection* found = Section(section);
  // An unknown section gives none, just as an unknown key does.
  return found != nullptr ? found->Value(key) : std::nullopt;
}

}  // namespace nimbalo
