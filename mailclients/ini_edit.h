// SPDX-License-Identifier: GPL-3.0-or-later
// The INI-style files of other mail programs (KDE's and GLib's key files, Claws Mail's
// account file), read and edited through one model of their groups, so that a group found
// is the group edited, and every byte an edit does not set stays as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mailclients/text_lines.h"

namespace nimbalo {

struct IniValue {
  std::string key;
  std::string value;  // written as it is: escaping is the caller's
};

// A header is a line whose first non-blank is "[": the group is the text up to the first
// "]", blanks around it dropped. KDE's further brackets name a subgroup ("[A][B]" is "A][B")
// except its immutable mark "[$i]"; whatever follows the last "]" is ignored. An entry is
// any other line with "=" that is no comment ("#", ";"); its key drops KDE's options
// ("Key[$e]"), so "Key[de]" is another key. Names compare exactly. A UTF-8 byte order mark
// at the start is no part of the first line.
class IniText {
 public:
  explicit IniText(std::string_view text);

  // The groups in file order, each once.
  std::vector<std::string> Groups() const;
  // The value of `key` in `group`, blanks around it dropped, from its last line there: the
  // programs read a later line over an earlier one. None without such a line.
  std::optional<std::string> Value(std::string_view group, std::string_view key) const;

  // Sets each key of `values` in `group`: every line of the key there is rewritten in place
  // as "Key=Value"; a key without a line gets one after the last entry of the group's first
  // block, with the file's line end. False, and nothing changed, when there is no such group.
  bool Set(std::string_view group, const std::vector<IniValue>& values);

  std::string Text() const;

 private:
  struct Line {
    TextLine text;
    std::optional<std::string> header;  // the group a header line opens
    std::optional<std::string> key;     // the key of an entry line
    std::string value;
    std::size_t group;  // index into groups_ of the group the line is in; npos before any
  };
  std::string bom_;
  std::vector<Line> lines_;
  std::vector<std::string> groups_;
};

// `text` with `values` set in `group` (IniText::Set); none when there is no such group.
std::optional<std::string> SetIniValues(std::string_view text, std::string_view group,
                                        const std::vector<IniValue>& values);

}  // namespace nimbalo
