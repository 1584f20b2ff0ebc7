// Setting values in one section of the INI-style files of other mail programs (KDE's and
// GLib's key files, Claws Mail's account file) while every other line keeps its bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbalo {

struct IniValue {
  std::string key;
  std::string value;  // written as it is: escaping is the caller's
};

// `text` with each key of `values` set in the section whose header line reads "[" +
// `section` + "]" (blanks around it allowed). A line of the key in that section ("Key=...",
// "Key = ...", or KDE's "Key[$e]=...") is rewritten in place as "Key=Value"; a key without
// a line gets one after the section's last entry, with the file's line end. Keys compare
// exactly; comments and other sections are left alone. None when there is no such section.
std::optional<std::string> SetIniValues(std::string_view text, std::string_view section,
                                        const std::vector<IniValue>& values);

// The names of the sections, in file order, as their header lines give them.
std::vector<std::string> IniSectionNames(std::string_view text);

}  // namespace nimbalo
