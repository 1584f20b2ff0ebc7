// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/muttrc_syntax.h"

#include <string>

namespace nimbalo {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// One line as mutt reads it: physical lines ending in "\" joined with the next, the "\" and
// the line end left out; `at` holds the file offset of each byte of `text`.
struct LogicalLine {
  std::string text;
  std::vector<std::size_t> at;
};

std::vector<LogicalLine> LogicalLines(std::string_view file, bool& endsContinued) {
  std::vector<LogicalLine> lines;
  LogicalLine current;
  bool open = false;
  endsContinued = false;
  for (std::size_t start = 0; start < file.size();) {
    std::size_t stop = file.find('\n', start);
    const bool last = stop == std::string_view::npos;
    if (last) stop = file.size();
    std::size_t content = stop;
    if (content > start && file[content - 1] == '\r') --content;
    endsContinued = content > start && file[content - 1] == '\\';
    const bool joins = endsContinued && !last;
    // mutt drops a CR only before the LF; on a last line without one, it is a blank.
    const std::size_t end = last ? stop : joins ? content - 1 : content;
    for (std::size_t i = start; i < end; ++i) {
      current.text += file[i];
      current.at.push_back(i);
    }
    open = true;
    start = last ? file.size() : stop + 1;
    if (!joins) {
      lines.push_back(std::move(current));
      current = {};
      open = false;
    }
  }
  if (open) lines.push_back(std::move(current));
  return lines;
}

// Reads the word at `pos` as mutt's token reader does and returns the position after it;
// `value` gets the word without its quotes and escapes (`...` and ${...} stay as written).
std::size_t ReadWord(std::string_view s, std::size_t pos, bool stopAtEquals, std::string& value) {
  value.clear();
  char quote = 0;
  while (pos < s.size()) {
    const char c = s[pos];
    if (quote == 0 && (IsSpace(c) || c == ';' || c == '#' || (stopAtEquals && c == '='))) break;
    ++pos;
    if (c == quote) {
      quote = 0;
    } else if (quote == 0 && (c == '\'' || c == '"')) {
      quote = c;
    } else if (c == '\\' && quote != '\'') {
      if (pos < s.size()) value += s[pos++];
    } else if (c == '`' && quote != '\'') {
      const std::size_t from = pos - 1;
      while (pos < s.size() && s[pos] != '`')
        pos += s[pos] == '\\' ? 2 : 1;
      pos = pos < s.size() ? pos + 1 : s.size();
      value.append(s.substr(from, pos - from));
    } else if (c == '$' && quote != '\'' && pos < s.size() && s[pos] == '{') {
      const std::size_t close = s.find('}', pos);
      const std::size_t after = close == std::string_view::npos ? s.size() : close + 1;
      value.append(s.substr(pos - 1, after - pos + 1));
      pos = after;
    } else {
      value += c;
    }
  }
  return pos;
}

std::size_t SkipSpace(std::string_view s, std::size_t pos) {
  while (pos < s.size() && IsSpace(s[pos]))
    ++pos;
  return pos;
}

bool EndsCommand(std::string_view s, std::size_t pos) {
  return pos >= s.size() || s[pos] == ';' || s[pos] == '#';
}

}  // namespace

MuttAssignments FindMuttAssignments(std::string_view muttrc, std::string_view name) {
  MuttAssignments found;
  std::string word;
  for (const LogicalLine& line : LogicalLines(muttrc, found.endsContinued)) {
    const std::string_view s = line.text;
    std::size_t pos = 0;
    while (true) {
      pos = SkipSpace(s, pos);
      if (pos >= s.size() || s[pos] == '#') break;
      if (s[pos] == ';') {
        ++pos;
        continue;
      }
      pos = ReadWord(s, pos, false, word);
      const std::string command = word;
      const bool set = command == "set";
      const bool clears = command == "unset" || command == "reset" || command == "toggle";
      // Every other command, hooks among them, runs nothing here: its words are passed over.
      while (!EndsCommand(s, pos = SkipSpace(s, pos))) {
        const std::size_t begin = pos;
        pos = ReadWord(s, pos, set, word);
        if (clears && word == name) found.overridden = true;
        if (!set) continue;
        const std::string variable = word;
        pos = SkipSpace(s, pos);
        const bool assigns = pos < s.size() && s[pos] == '=';
        if (assigns) {
          const std::size_t equals = pos;
          const std::size_t value = SkipSpace(s, equals + 1);
          pos = ReadWord(s, value, false, word);
          if (variable == name) {
            found.spans.emplace_back(line.at[begin], line.at[pos > value ? pos - 1 : equals] + 1);
            found.overridden = false;
          }
        }
        const std::string_view v = variable;
        const bool modifies = (assigns && v.size() == name.size() + 1 && v.starts_with(name) &&
                               (v.back() == '+' || v.back() == '-')) ||
                              (!assigns && (v == std::string("no").append(name) ||
                                            v == std::string("inv").append(name) ||
                                            v == std::string("&").append(name)));
        if (modifies) found.overridden = true;
      }
    }
  }
  return found;
}

}  // namespace nimbalo
