#include "mailclients/text_lines.h"

namespace nimbalo {

std::vector<TextLine> SplitKeepingEnds(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) {
      lines.push_back({std::string(text.substr(start)), ""});
      break;
    }
    const std::size_t width = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back(
        {std::string(text.substr(start, stop - start)), std::string(text.substr(stop, width))});
    start = stop + width;
  }
  return lines;
}

std::string JoinLines(const std::vector<TextLine>& lines) {
  std::string out;
  for (const TextLine& line : lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

std::string NewLineEnd(const std::vector<TextLine>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (!line->end.empty()) return line->end;
  return "\n";
}

void InsertLine(std::vector<TextLine>& lines, std::size_t at, const std::string& text) {
  const std::string end = NewLineEnd(lines);
  if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = end;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), TextLine{text, end});
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace nimbalo
