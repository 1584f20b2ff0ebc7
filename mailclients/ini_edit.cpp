// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/ini_edit.h"

#include <algorithm>

#include "platform/trim_blanks.h"

namespace nimbalo {

namespace {

// The UTF-8 byte order mark; the constructor moves it into bom_, so that Text() writes it back in
// front of the first line rather than as part of it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The group index of lines that come before any header; Value and Set never match such lines,
// since no group has this index.
constexpr std::size_t kNoGroup = std::string::npos;

// The group a header line opens, or none. For "[A][$i][B] x" the name starts as "A", the loop
// skips the part "$i", appends "B" as "A][B" and stops at " x", which does not start with "[".
std::optional<std::string> HeaderName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // For "[]" close is 1, so the group name is empty.
  std::string name(TrimBlanks(line.substr(1, close - 1)));
  // The loop reuses close, which the body sets to the offset of "]" within rest, so each step
  // drops exactly the bracket just read.
  for (std::string_view rest = line.substr(close + 1); !rest.empty() && rest.front() == '[';
       rest = rest.substr(close + 1)) {
    close = rest.find(']');
    if (close == std::string_view::npos) break;
    const std::string_view part = rest.substr(1, close - 1);
    if (part != "$i") name.append("][").append(part);
  }
  return name;
}

// The key of an entry line without KDE's options ("[$e]", "[$i]"); none for other lines.
std::optional<std::string_view> EntryKey(std::string_view line, std::string_view& value) {
  // A line that starts with "[" but has no "]" is neither a header nor an entry, so it is kept as
  // text and matched by nothing.
  line = TrimBlanks(line);
  if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
    return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  value = TrimBlanks(line.substr(equals + 1));
  std::string_view key = TrimBlanks(line.substr(0, equals));
  // Strips trailing KDE options one at a time: "Key[$e][$i]" becomes "Key[$e]" and then "Key".
  // "Key[de]" has no "[$", so it stays a key of its own.
  while (key.size() > 3 && key.back() == ']') {
    const auto open = key.rfind("[$");
    if (open == std::string_view::npos) break;
    key = TrimBlanks(key.substr(0, open));
  }
  return key;
}

}  // namespace

IniText::IniText(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) {
    bom_ = kByteOrderMark;
    text.remove_prefix(kByteOrderMark.size());
  }
  std::size_t group = kNoGroup;
  for (TextLine& raw : SplitKeepingEnds(text)) {
    auto header = HeaderName(raw.text);
    // Each line first takes the group of the latest header; a header line then gets its own group
    // below.
    Line line{std::move(raw), std::move(header), std::nullopt, {}, group};
    if (line.header) {
      // A repeated header reuses the index of its first occurrence, so all blocks of one group
      // share one index and Value and Set see every one of them.
      const auto known = std::find(groups_.begin(), groups_.end(), *line.header);
      group = static_cast<std::size_t>(known - groups_.begin());
      if (known == groups_.end()) groups_.push_back(*line.header);
      line.group = group;
    } else {
      std::string_view value;
      if (const auto key = EntryKey(line.text.text, value)) {
        line.key = std::string(*key);
        line.value = std::string(value);
      }
    }
    lines_.push_back(std::move(line));
  }
}

std::vector<std::string> IniText::Groups() const {
  return groups_;
}

// Scans every line without stopping, so the last matching line wins.
std::optional<std::string> IniText::Value(std::string_view group, std::string_view key) const {
  std::optional<std::string> found;
  for (const Line& line : lines_)
    if (line.key && *line.key == key && line.group != kNoGroup && groups_[line.group] == group)
      found = line.value;
  return found;
}

bool IniText::Set(std::string_view group, const std::vector<IniValue>& values) {
  const auto known = std::find(groups_.begin(), groups_.end(), group);
  if (known == groups_.end()) return false;
  const auto index = static_cast<std::size_t>(known - groups_.begin());

  std::vector<TextLine> texts;
  std::vector<bool> found(values.size(), false);
  std::optional<std::size_t> insertAt;  // after the last entry of the group's first block
  bool firstBlock = false;
  for (const Line& line : lines_) {
    texts.push_back(line.text);
    if (line.header) {
      // Only the group's first header starts the first block; any later header, of this group or
      // another, ends it because insertAt is then already set.
      firstBlock = line.group == index && !insertAt;
      // Set just after the header, so a block without entries gets new keys straight under it.
      if (firstBlock) insertAt = texts.size();
    }
    if (!line.key || line.group != index) continue;
    // Moves only past entry lines, so comments and blank lines after the last entry stay below the
    // inserted keys.
    if (firstBlock) insertAt = texts.size();
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (*line.key != values[v].key) continue;
      // Only the text is replaced; the line's end is kept.
      texts.back().text = values[v].key + "=" + values[v].value;
      found[v] = true;
    }
  }
  // The group was found in groups_, so its header line exists and insertAt is always set here.
  std::size_t at = *insertAt;
  for (std::size_t v = 0; v < values.size(); ++v)
    if (!found[v]) InsertLine(texts, at++, values[v].key + "=" + values[v].value);
  *this = IniText(bom_ + JoinLines(texts));
  return true;
}

// Lines keep their own ends, so text that Set never touched comes back byte for byte.
std::string IniText::Text() const {
  std::string out = bom_;
  for (const Line& line : lines_)
    out += line.text.text + line.text.end;
  return out;
}

std::optional<std::string> SetIniValues(std::string_view text, std::string_view group,
                                        const std::vector<IniValue>& values) {
  IniText ini(text);
  if (!ini.Set(group, values)) return std::nullopt;
  return ini.Text();
}

}  // namespace nimbalo
