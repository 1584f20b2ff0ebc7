// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hive_format.h"

#include <algorithm>
#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/encoding.h"
#include "platform/quoted_text.h"
#include "platform/trim_blanks.h"

namespace nimbalo::hive {

namespace {

// Must equal the first line that is not blank, after trimming; ParseHive refuses anything else.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// A value outside these three cases gives an empty root name.
const char* RootName(Hive hive) {
  switch (hive) {
    case Hive::CurrentUser:
      return "HKEY_CURRENT_USER";
    case Hive::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case Hive::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
  }
  return "";
}

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Only bytes below 0x20 and DEL count; bytes 0x80 and above are text.
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

// Lower case, with the separator turned into a byte below every byte a key name may hold.
std::string FoldPath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    c = c == '\\' ? '\x01' : LowerAscii(c);
  return out;
}

// "\Software\X\" becomes "Software\X". An empty part ("A\\B") or a control byte gives none, which
// also keeps 0x01 out of folded paths.
std::optional<std::string> NormalizePath(std::string_view path) {
  while (!path.empty() && path.front() == '\\')
    path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\')
    path.remove_suffix(1);
  if (path.find("\\\\") != std::string_view::npos) return std::nullopt;
  if (std::any_of(path.begin(), path.end(), IsControl)) return std::nullopt;
  return std::string(path);
}

// The key and every parent up to the root, each created when missing.
StoredKey& EnsureKey(HiveData& hive, const std::string& path) {
  // The root key lives under the empty string and is always created, so every hive has at least
  // the bare root.
  hive.try_emplace(std::string(), StoredKey{});
  for (std::size_t end = path.find('\\'); end != std::string::npos;
       end = path.find('\\', end + 1)) {
    const std::string parent = path.substr(0, end);
    // A parent that is already stored keeps the spelling it was first stored with. For "A\B\C"
    // this stores "a", then "a" 0x01 "b", then the key itself.
    hive.try_emplace(FoldPath(parent), StoredKey{parent, {}});
  }
  return hive.try_emplace(FoldPath(path), StoredKey{path, {}}).first->second;
}

Values::iterator FindValue(Values& values, std::string_view name) {
  // Linear search that ignores case; the first match wins.
  return std::find_if(values.begin(), values.end(),
                      [&](const auto& entry) { return EqualsIgnoringCase(entry.first, name); });
}

Values::const_iterator FindValue(const Values& values, std::string_view name) {
  return std::find_if(values.begin(), values.end(),
                      [&](const auto& entry) { return EqualsIgnoringCase(entry.first, name); });
}

void SetValue(Values& values, const std::string& name, const RegValue& value) {
  const auto it = FindValue(values, name);
  if (it != values.end()) {
    // A name that matches under any case keeps its first spelling and position and only takes the
    // new value. New names are added at the end, so values stay in the order they first appeared.
    it->second = value;
  } else {
    values.emplace_back(name, value);
  }
}

std::string DwordBytes(std::uint32_t n) {
  std::string data(4, '\0');
  for (std::size_t i = 0; i < 4; ++i)
    data[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return data;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// 1 to 8 hex digits.
std::optional<std::uint32_t> ParseHexNumber(std::string_view s) {
  // At most 8 digits, so the 32-bit shift never drops a digit: "100000000" is refused.
  if (s.empty() || s.size() > 8) return std::nullopt;
  std::uint32_t n = 0;
  for (const char c : s) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    n = (n << 4) | static_cast<std::uint32_t>(d);
  }
  return n;
}

bool IsBlankOrComment(std::string_view rest) {
  rest = TrimBlanks(rest);
  return rest.empty() || rest.front() == ';';
}

// "01,02,ff" (a trailing comma and a trailing comment are accepted).
std::optional<std::string> ParseHexList(std::string_view s) {
  if (const std::size_t comment = s.find(';'); comment != std::string_view::npos) {
    // The comment is cut before splitting, so ";" never reaches an item.
    s = s.substr(0, comment);
  }
  s = TrimBlanks(s);
  std::string out;
  while (!s.empty()) {
    const std::size_t comma = s.find(',');
    const std::string_view item = TrimBlanks(s.substr(0, comma));
    // Each item is one or two digits and none may be empty. "01, 2,ff," gives 01 02 ff, because
    // the trailing comma leaves nothing to parse, while ",," is refused.
    if (item.empty() || item.size() > 2) return std::nullopt;
    const auto byte = ParseHexNumber(item);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    if (comma == std::string_view::npos) break;
    s = TrimBlanks(s.substr(comma + 1));
  }
  return out;
}

// Quoted text starting at s[0] == '"'. Names also carry line breaks as \n and \r, which
// data never needs (it goes to hex(1) instead); an unknown escape stands for itself, so a
// hand-typed "C:\Temp" survives. Consumes the text up to the closing quote.
std::optional<std::string> ParseQuoted(std::string_view& s, bool name) {
  std::string out;
  // Starts at 1 because s[0] is the opening quote.
  for (std::size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      // `s` is moved past the closing quote so that the caller sees what follows. With no closing
      // quote `s` stays untouched.
      s.remove_prefix(i + 1);
      // The file's text is UTF-8; names and data are kept in Windows-1252.
      return Utf8ToCp1252(out);
    }
    // A backslash as the last byte, or before any other letter, is kept as it stands.
    if (c == '\\' && i + 1 < s.size()) {
      const char next = s[i + 1];
      if (next == '\\' || next == '"') {
        out += next;
        ++i;
        continue;
      }
      if (name && (next == 'n' || next == 'r')) {
        out += next == 'n' ? '\n' : '\r';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return std::nullopt;
}

// UTF-16LE text of hex(1)/hex(2), usually with its terminating zero.
std::string DecodeWideText(std::string bytes) {
  // The zero pair is removed only when the length is even and the text ends in two zero bytes.
  // Text without a terminator is taken whole.
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[bytes.size() - 1] == '\0' &&
      bytes[bytes.size() - 2] == '\0') {
    bytes.resize(bytes.size() - 2);
  }
  return Utf16LeToCp1252(bytes);
}

std::optional<RegValue> ParseData(std::string_view s) {
  if (!s.empty() && s.front() == '"') {
    auto text = ParseQuoted(s, false);
    // Only blanks or a comment may follow the closing quote.
    if (!text || !IsBlankOrComment(s)) return std::nullopt;
    return RegValue{RegType::Sz, std::move(*text)};
  }
  if (StartsWithIgnoringCase(s, "dword:")) {
    s.remove_prefix(6);
    // std::min maps a missing ";" (npos) to the end. "dword:1f ; x" gives 0x1f.
    const std::size_t end = std::min(s.find(';'), s.size());
    const auto number = ParseHexNumber(TrimBlanks(s.substr(0, end)));
    if (!number) return std::nullopt;
    return RegValue{RegType::Dword, DwordBytes(*number)};
  }
  if (!StartsWithIgnoringCase(s, "hex")) return std::nullopt;
  s.remove_prefix(3);
  // Plain "hex:" means binary; "hex(2):" takes type 2 from the parentheses.
  std::uint32_t type = static_cast<std::uint32_t>(RegType::Binary);
  if (!s.empty() && s.front() == '(') {
    const std::size_t close = s.find(')');
    if (close == std::string_view::npos) return std::nullopt;
    const auto number = ParseHexNumber(s.substr(1, close - 1));
    if (!number) return std::nullopt;
    type = *number;
    s.remove_prefix(close + 1);
  }
  if (s.empty() || s.front() != ':') return std::nullopt;
  auto bytes = ParseHexList(s.substr(1));
  if (!bytes) return std::nullopt;
  const auto reg_type = static_cast<RegType>(type);
  // Only the two string types are decoded from UTF-16LE; every other type keeps its bytes as
  // given.
  if (reg_type == RegType::Sz || reg_type == RegType::ExpandSz) {
    return RegValue{reg_type, DecodeWideText(std::move(*bytes))};
  }
  return RegValue{reg_type, std::move(*bytes)};
}

// "[HKEY_CURRENT_USER\Software\X]" -> "Software\X".
std::optional<std::string> ParseKeyLine(std::string_view line, std::string_view root) {
  if (line.size() < 2 || line.back() != ']') return std::nullopt;
  line = line.substr(1, line.size() - 2);
  const std::size_t sep = line.find('\\');
  // The root is compared ignoring case. "[HKEY_CURRENT_USER]" alone gives the empty path, the root
  // key.
  if (!EqualsIgnoringCase(line.substr(0, sep), root)) return std::nullopt;
  if (sep == std::string_view::npos) return std::string();
  const std::string path = Utf8ToCp1252(line.substr(sep + 1));
  auto normal = NormalizePath(path);
  // The path must already be in normal form: a trailing or doubled backslash is refused instead of
  // being silently changed.
  if (!normal || *normal != path) return std::nullopt;
  return normal;
}

bool ParseValueLine(std::string_view line, StoredKey& key) {
  std::string name;
  // "@" names the default value, stored under the empty name.
  if (line.front() == '@') {
    line.remove_prefix(1);
  } else {
    auto quoted = ParseQuoted(line, true);
    if (!quoted) return false;
    name = std::move(*quoted);
  }
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '=') return false;
  const auto value = ParseData(TrimBlanks(line.substr(1)));
  if (!value) return false;
  SetValue(key.values, name, *value);
  return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A CRLF line loses its CR too. A final newline adds no empty line, and empty text gives no
    // lines at all.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A value line up to the ";" that starts its comment (one inside quotes is text), without
// the blanks before it. Key lines are kept whole: a key name may hold ";".
std::string_view WithoutComment(std::string_view line) {
  // The caller passes trimmed text, so the front is the line's first real character.
  if (line.empty() || line.front() == '[') return line;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\') {
      // Inside quotes a backslash skips the next byte, so an escaped quote does not end the text
      // and a ";" inside "a;b" is kept.
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ';' && !quoted) {
      return TrimBlanks(line.substr(0, i));
    }
  }
  return line;
}

bool IsComment(std::string_view trimmed) {
  return !trimmed.empty() && trimmed.front() == ';';
}

void AppendHexByte(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

// Comma-separated bytes, wrapped like regedit wraps them so that lines stay near 80 columns.
void AppendHexList(std::string& out, std::size_t column, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    AppendHexByte(out, static_cast<unsigned char>(bytes[i]));
    column += 2;
    if (i + 1 == bytes.size()) break;
    out += ',';
    ++column;
    // The column counts from the start of the value line, name included. Past 75 the line
    // continues after a backslash with a two-space indent, and no comma follows the last byte.
    if (column > 75) {
      out += "\\\n  ";
      column = 2;
    }
  }
}

void AppendValue(std::string& out, const std::string& name, const RegValue& value) {
  // Marks where this value's line starts, so that out.size() - start is the column the hex list
  // begins at.
  const std::size_t start = out.size();
  if (name.empty()) {
    out += '@';
  } else {
    out += '"';
    out += EscapeQuoted(Cp1252ToUtf8(name));
    out += '"';
  }
  out += '=';
  const std::string& data = value.Data;
  // A string holding a control byte, such as a line break, cannot be written quoted, since data
  // has no escape for it. It falls to the hex(1) form below.
  const bool plain_text = std::none_of(data.begin(), data.end(), IsControl);
  if (value.Type == RegType::Sz && plain_text) {
    out += '"';
    out += EscapeQuoted(Cp1252ToUtf8(data));
    out += '"';
  } else if (value.Type == RegType::Dword && data.size() == 4) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value.AsDword());
    out += "dword:";
    out += digits;
  } else if (value.Type == RegType::Binary) {
    out += "hex:";
    AppendHexList(out, out.size() - start, data);
  } else {
    char prefix[20];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(value.Type));
    out += prefix;
    const bool text = value.Type == RegType::Sz || value.Type == RegType::ExpandSz;
    // The string types are written as UTF-16LE with a terminating zero pair, which DecodeWideText
    // strips again on reading.
    AppendHexList(out, out.size() - start,
                  text ? Cp1252ToUtf16Le(data) + std::string(2, '\0') : data);
  }
  out += '\n';
}

}  // namespace

std::optional<HiveData> ParseHive(std::string_view text, Hive hive, std::size_t& error_line) {
  // Exactly these three leading bytes are dropped, so that the first line can still equal the
  // header.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::vector<std::string_view> lines = SplitLines(text);
  HiveData data;
  bool header_seen = false;
  StoredKey* current = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Set before each line is handled, so on failure it names the line where the failing entry
    // started, even when its continuation lines were read.
    error_line = i + 1;
    const std::string_view first = TrimBlanks(lines[i]);
    if (first.empty()) continue;
    if (!header_seen) {
      if (first != kHeader) return std::nullopt;
      header_seen = true;
      continue;
    }
    if (IsComment(first)) continue;
    // Long hex data goes on over the next lines after a trailing backslash; one that ends a
    // comment is part of the comment.
    std::string line(WithoutComment(first));
    // A trailing backslash joins the next line, skipping comment lines in between. On the last
    // line the loop stops and the backslash stays.
    while (!line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
      line.pop_back();
      do {
        ++i;
      } while (i + 1 < lines.size() && IsComment(TrimBlanks(lines[i])));
      line += WithoutComment(TrimBlanks(lines[i]));
    }
    // A line whose text was all comment after joining is refused.
    if (line.empty()) return std::nullopt;
    if (line.front() == '[') {
      const auto path = ParseKeyLine(line, RootName(hive));
      if (!path) return std::nullopt;
      current = &EnsureKey(data, *path);
    } else if (line.front() == '@' || line.front() == '"') {
      // A value line before any key line is refused.
      if (current == nullptr || !ParseValueLine(line, *current)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  return data;
}

std::string FormatHive(const HiveData& data, Hive hive) {
  // Each key becomes its line, then its values, then a blank line, in the data's own order.
  std::string out(kHeader);
  out += "\n\n";
  for (const auto& [folded, key] : data) {
    out += '[';
    out += RootName(hive);
    // The root key is written as the bare root name.
    if (!key.path.empty()) {
      out += '\\';
      out += Cp1252ToUtf8(key.path);
    }
    out += "]\n";
    for (const auto& [name, value] : key.values)
      AppendValue(out, name, value);
    out += '\n';
  }
  return out;
}

}  // namespace nimbalo::hive
