// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/text_lines.h"

namespace nimbalo {

std::vector<TextLine> SplitKeepingEnds(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // CR, LF and CR LF each end a line: "a\r\nb\rc" gives ("a","\r\n"), ("b","\r") and ("c","").
    const std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) {
      lines.push_back({std::string(text.substr(start)), ""});
      break;
    }
    // Only a CR directly followed by LF is taken as one two-byte end.
    const std::size_t width = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back(
        {std::string(text.substr(start, stop - start)), std::string(text.substr(stop, width))});
    start = stop + width;
  }
  return lines;
}

// Joining text and end in order gives the split input back byte for byte.
std::string JoinLines(const std::vector<TextLine>& lines) {
  std::string out;
  for (const TextLine& line : lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

std::string NewLineEnd(const std::vector<TextLine>& lines) {
  // Searches from the last line backwards, so a trailing "\r" or "" end is passed over.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (line->end.ends_with('\n')) return line->end;
  return "\n";
}

void InsertLine(std::vector<TextLine>& lines, std::size_t at, const std::string& text) {
  const std::string end = NewLineEnd(lines);
  // An unterminated line before `at` gets an end first, so the new line does not run on from it.
  if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = end;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), TextLine{text, end});
}

}  // namespace nimbalo
