// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the tags of an HTML document the way the program's HTML view takes them apart.
//
// A "<" that starts no tag is passed over, and the reader tries the next one. Reading on
// from every such "<" to the end of a long document would take time growing with the
// square of its length; so the reader remembers which ways of reading each character
// came to no tag, and a later read that reaches one of them stops at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbalo {

struct HtmlAttribute {
  std::string Name;  // upper case
  std::size_t ValueBegin = 0;
  std::size_t ValueEnd = 0;  // value = text[ValueBegin, ValueEnd), quotes excluded

  bool operator==(const HtmlAttribute&) const = default;
};

struct HtmlTag {
  std::string Name;  // upper case, "/TD" for a closing tag
  std::size_t Begin = 0;
  std::size_t End = 0;  // one past the ">"
  std::vector<HtmlAttribute> Attributes;

  bool operator==(const HtmlTag&) const = default;
};

class HtmlTagReader {
 public:
  // `text` must outlive the reader.
  explicit HtmlTagReader(std::string_view text) : text_(text) {}

  // The tag that starts at `at` (a "<"); none for a "<" that starts no tag.
  std::optional<HtmlTag> Read(std::size_t at);

 private:
  std::optional<std::size_t> Walk(std::size_t i, std::vector<HtmlAttribute>* attributes);
  template <class Accept>
  bool Pass(std::size_t& i, std::uint8_t way, bool remember, Accept accept);

  std::string_view text_;
  std::vector<std::uint8_t> failed_;  // per character: the ways of reading it that found no tag
};

}  // namespace nimbalo
