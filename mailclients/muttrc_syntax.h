// SPDX-License-Identifier: GPL-3.0-or-later
// Where a muttrc sets a variable, read as mutt reads it: lines ending in "\" joined with the
// next, commands separated by ";", "#" starting a comment, and quotes ('...', "..."),
// backslash escapes, `...` and ${...} kept inside the word they belong to.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace nimbalo {

struct MuttAssignments {
  // Each "NAME=VALUE" of a top-level set command, from the name to the end of the value, as
  // [begin, end) offsets into the file. Commands run by hooks are no top-level commands.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  // A later top-level command changes the variable otherwise (unset, reset, toggle, set
  // noNAME, invNAME, &NAME, NAME+=, NAME-=), or there is no assignment.
  bool overridden = true;
  // The file's last line ends in "\": a line added after it would be joined to it.
  bool endsContinued = false;
};

MuttAssignments FindMuttAssignments(std::string_view muttrc, std::string_view name);

}  // namespace nimbalo
