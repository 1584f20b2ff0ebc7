// SPDX-License-Identifier: GPL-3.0-or-later
// Reading INI files (such as Thunderbird's profiles.ini) the way the Windows profile
// functions read them: sections and keys matched without regard to ASCII case, blanks around
// names and values ignored, the first of two equal sections or keys winning.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbalo {

struct IniSection {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Keys;  // in file order
  std::optional<std::string> Value(std::string_view key) const;
};

class IniFile {
 public:
  // Lines "[Section]", "Key=Value"; lines starting with ";" or "#" and others without "="
  // are ignored, as are keys before the first section.
  static IniFile Parse(std::string_view text);

  // Sections in file order; a repeated section name is merged into its first occurrence.
  const std::vector<IniSection>& Sections() const { return sections_; }
  const IniSection* Section(std::string_view name) const;
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

 private:
  std::vector<IniSection> sections_;
};

}  // namespace nimbalo
