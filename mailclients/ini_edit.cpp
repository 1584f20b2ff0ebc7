#include "mailclients/ini_edit.h"

#include "mailclients/text_lines.h"
#include "platform/trim_blanks.h"

namespace nimbalo {

namespace {

// The section a header line opens; none for other lines.
std::optional<std::string_view> HeaderName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return TrimBlanks(line.substr(1, line.size() - 2));
}

// The key of an entry line without KDE's option suffix ("[$e]", "[$i]"); none for comments
// and lines without "=".
std::optional<std::string_view> EntryKey(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() == '#' || line.front() == ';') return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = TrimBlanks(line.substr(0, equals));
  if (key.size() > 3 && key.back() == ']') {
    const auto open = key.rfind("[$");
    if (open != std::string_view::npos) key = TrimBlanks(key.substr(0, open));
  }
  return key;
}

}  // namespace

std::optional<std::string> SetIniValues(std::string_view text, std::string_view section,
                                        const std::vector<IniValue>& values) {
  std::vector<TextLine> lines = SplitKeepingEnds(text);
  std::vector<bool> found(values.size(), false);
  std::optional<std::size_t> insert_at;  // after the last entry of the section's first block
  bool inside = false, first_block = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = HeaderName(lines[i].text)) {
      inside = *name == section;
      first_block = inside && !insert_at;
      if (first_block) insert_at = i + 1;
      continue;
    }
    const auto entry = inside ? EntryKey(lines[i].text) : std::nullopt;
    if (!entry) continue;
    if (first_block) insert_at = i + 1;
    const std::string key(*entry);  // the line is rewritten below
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (key != values[v].key) continue;
      lines[i].text = values[v].key + "=" + values[v].value;
      found[v] = true;
    }
  }
  if (!insert_at) return std::nullopt;
  std::size_t at = *insert_at;
  for (std::size_t v = 0; v < values.size(); ++v)
    if (!found[v]) InsertLine(lines, at++, values[v].key + "=" + values[v].value);
  return JoinLines(lines);
}

std::vector<std::string> IniSectionNames(std::string_view text) {
  std::vector<std::string> names;
  for (const TextLine& line : SplitKeepingEnds(text))
    if (const auto name = HeaderName(line.text)) names.emplace_back(*name);
  return names;
}

}  // namespace nimbalo
