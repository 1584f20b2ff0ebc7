// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration files of other programs edited line by line: every line keeps its bytes and
// its own line end, so that joining the lines gives the file back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nimbalo {

struct TextLine {
  std::string text;
  std::string end;  // "\r\n", "\n", "\r" or "" for a last line without one
};

std::vector<TextLine> SplitKeepingEnds(std::string_view text);
std::string JoinLines(const std::vector<TextLine>& lines);

// The end a new line should get: that of the last line that ends with LF ("\n" or "\r\n"),
// else "\n". The mail programs end a line at LF only, and a lone CR before a following
// empty line would read as one CR LF with it.
std::string NewLineEnd(const std::vector<TextLine>& lines);

// Inserts `text` as a new line before position `at`; a last line without an end gets one
// first, so that the new line starts a line of its own.
void InsertLine(std::vector<TextLine>& lines, std::size_t at, const std::string& text);

}  // namespace nimbalo
