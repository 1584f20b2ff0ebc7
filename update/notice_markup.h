// SPDX-License-Identifier: GPL-3.0-or-later
// The bracket markup of the update notices: "[b]" starts bold text, "[]" ends it and "[DEF]"
// returns to the default style. Tags are read without regard to case; any other bracketed
// text is shown as written.
#pragma once

#include <string>
#include <vector>

namespace nimbalo {

struct MarkupRun {
  std::string Text;
  bool Bold = false;

  bool operator==(const MarkupRun&) const = default;
};

// The text in runs of one style, tags removed; empty runs are left out and neighbours of the
// same style joined.
std::vector<MarkupRun> ParseNoticeMarkup(const std::string& text);

}  // namespace nimbalo
