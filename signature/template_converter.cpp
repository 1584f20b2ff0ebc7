// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/template_converter.h"

#include <algorithm>
#include <array>

#include "platform/atomic_file.h"

namespace nimbalo {

namespace {

constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c)
    table[c] = static_cast<unsigned char>(c - 0x20);
  table[0x9A] = 0x8A;  // s caron
  table[0x9C] = 0x8C;  // oe
  table[0x9E] = 0x8E;  // z caron
  table[0xFF] = 0x9F;  // y diaeresis
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) table[c] = static_cast<unsigned char>(c - 0x20);  // 0xF7 is the division sign
  }
  return table;
}

constexpr auto kUpper = MakeUpperTable();

void AppendUpper(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize(at + text.size());
  std::transform(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                 [](char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); });
}

// Where a literal value sits in the text being converted: [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
};

// The next match of `key` from `from` that touches no literal span (spans sorted, disjoint).
std::size_t FindOutside(const std::string& haystack, const std::string& key, std::size_t from,
                        const std::vector<Span>& literal) {
  for (std::size_t at = haystack.find(key, from); at != std::string::npos;
       at = haystack.find(key, at + 1)) {
    const auto next = std::partition_point(literal.begin(), literal.end(),
                                           [at](const Span& s) { return s.end <= at; });
    if (next == literal.end() || next->begin >= at + key.size()) return at;
  }
  return std::string::npos;
}

}  // namespace

std::string UpperCase1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUpper(out, text);
  return out;
}

std::string DuzTextTemplateConverter::Convert(std::string_view text) const {
  std::string current(text);
  // With case ignored, `folded` is the upper-cased twin of `current`, kept in step as values
  // go in, so that every parameter costs one pass over the text.
  std::string folded = IgnoreCaseOfParams ? UpperCase1252(current) : std::string();
  std::vector<Span> literal;  // in `current`, sorted
  for (const auto& param : Params) {
    if (param.Name.empty()) continue;
    const std::string key = IgnoreCaseOfParams ? UpperCase1252(param.Name) : param.Name;
    const std::string& haystack = IgnoreCaseOfParams ? folded : current;
    std::size_t at = FindOutside(haystack, key, 0, literal);
    if (at == std::string::npos) continue;

    const std::string foldedValue = IgnoreCaseOfParams ? UpperCase1252(param.Value) : std::string();
    std::string next;
    std::string nextFolded;
    std::vector<Span> nextLiteral;
    next.reserve(current.size() + param.Value.size());
    std::size_t from = 0;
    std::size_t kept = 0;  // literal spans moved over so far
    // Copies current[from, to) and the literal spans inside it.
    const auto copyUpTo = [&](std::size_t to) {
      for (; kept < literal.size() && literal[kept].begin < to; ++kept) {
        nextLiteral.push_back(
            {next.size() + literal[kept].begin - from, next.size() + literal[kept].end - from});
      }
      next.append(current, from, to - from);
      if (IgnoreCaseOfParams) nextFolded.append(folded, from, to - from);
    };
    for (; at != std::string::npos; at = FindOutside(haystack, key, from, literal)) {
      copyUpTo(at);
      if (param.Literal && !param.Value.empty())
        nextLiteral.push_back({next.size(), next.size() + param.Value.size()});
      next += param.Value;
      if (IgnoreCaseOfParams) nextFolded += foldedValue;
      from = at + key.size();
    }
    copyUpTo(current.size());
    current = std::move(next);
    folded = std::move(nextFolded);
    literal = std::move(nextLiteral);
  }
  return current;
}

bool DuzTextTemplateConverter::Convert(std::string_view text, const std::string& outputPath) const {
  return WriteFileAtomicallyIfChanged(outputPath, Convert(text));
}

}  // namespace nimbalo
