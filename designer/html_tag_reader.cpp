// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/html_tag_reader.h"

#include <algorithm>

#include "signature/template_converter.h"

namespace nimbalo {

namespace {

// The ways a character is read within a tag. What follows from reading a character in one
// way does not depend on where the tag began, which is what lets a failure be remembered.
enum Way : std::uint8_t {
  kBetweenAttributes = 1,  // blanks and "/" before an attribute or the ">"
  kAttributeName = 2,
  kAfterName = 4,     // blanks after an attribute's name
  kAfterEquals = 8,   // blanks after its "="
  kDoubleQuote = 16,  // the opening quote of a value
  kSingleQuote = 32,
  kBareValue = 64,
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == ':';
}

}  // namespace

// Moves `i` past the characters that `accept` takes. With `remember`, the characters (and
// the one it stops at) are marked as read in `way`, and false is returned at one already so
// marked: a read that went there before found no tag.
template <class Accept>
bool HtmlTagReader::Pass(std::size_t& i, std::uint8_t way, bool remember, Accept accept) {
  for (; i < text_.size(); ++i) {
    if (remember) {
      if (failed_[i] & way) return false;
      failed_[i] |= way;
    }
    if (!accept(text_[i])) break;
  }
  return true;
}

// The position of the ">" that ends the tag whose attributes start at `i`; none when the
// text ends first. With `attributes`, collects them; without, marks the way it reads.
std::optional<std::size_t> HtmlTagReader::Walk(std::size_t i,
                                               std::vector<HtmlAttribute>* attributes) {
  const std::string_view text = text_;
  const bool remember = attributes == nullptr;
  for (;;) {
    if (!Pass(i, kBetweenAttributes, remember, [](char c) { return IsSpace(c) || c == '/'; }) ||
        i >= text.size())
      return std::nullopt;
    if (text[i] == '>') return i;
    HtmlAttribute attr;
    const std::size_t nameBegin = i;
    if (!Pass(i, kAttributeName, remember,
              [](char c) { return !IsSpace(c) && c != '=' && c != '>'; }))
      return std::nullopt;
    if (attributes) attr.Name = UpperCase1252(text.substr(nameBegin, i - nameBegin));
    if (!Pass(i, kAfterName, remember, IsSpace)) return std::nullopt;
    if (i < text.size() && text[i] == '=') {
      ++i;
      if (!Pass(i, kAfterEquals, remember, IsSpace)) return std::nullopt;
      if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i];
        const std::uint8_t way = quote == '"' ? kDoubleQuote : kSingleQuote;
        if (remember) {
          if (failed_[i] & way) return std::nullopt;
          failed_[i] |= way;
        }
        const auto close = text.find(quote, i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        attr.ValueBegin = i + 1;
        attr.ValueEnd = close;
        i = close + 1;
      } else {
        attr.ValueBegin = i;
        if (!Pass(i, kBareValue, remember, [](char c) { return !IsSpace(c) && c != '>'; }))
          return std::nullopt;
        attr.ValueEnd = i;
      }
    } else {
      attr.ValueBegin = attr.ValueEnd = i;
    }
    if (attributes) attributes->push_back(std::move(attr));
  }
}

std::optional<HtmlTag> HtmlTagReader::Read(std::size_t at) {
  const std::string_view text = text_;
  std::size_t i = at + 1;
  HtmlTag tag;
  tag.Begin = at;
  if (i < text.size() && text[i] == '/') {
    tag.Name = "/";
    ++i;
  }
  const std::size_t nameBegin = i;
  while (i < text.size() && IsNameChar(text[i]))
    ++i;
  if (i == nameBegin) return std::nullopt;
  if (failed_.empty()) failed_.resize(text.size());
  // First only whether there is a tag, remembering where there is none; then, for a tag,
  // its attributes. The marks of a read that found a tag go: they do not mean "no tag".
  const auto close = Walk(i, nullptr);
  if (!close) return std::nullopt;
  std::fill(failed_.begin() + static_cast<std::ptrdiff_t>(i),
            failed_.begin() + static_cast<std::ptrdiff_t>(*close + 1), std::uint8_t{0});
  tag.Name += UpperCase1252(text.substr(nameBegin, i - nameBegin));
  Walk(i, &tag.Attributes);
  tag.End = *close + 1;
  return tag;
}

}  // namespace nimbalo
