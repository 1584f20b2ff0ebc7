// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string_view>

namespace nimbalo {
namespace {

TEST(Encoding, IsUtf8AcceptsOnlyWellFormedText) {
  using namespace std::string_view_literals;
  const std::pair<std::string_view, bool> cases[] = {
      {""sv, true},
      {"plain ASCII\r\n"sv, true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xA7"sv, true},  // two, three and four bytes
      {"\xF4\x8F\xBF\xBF"sv, true},                           // U+10FFFF, the last one
      {"caf\xE9"sv, false},                                   // Windows-1252
      {"\xC3"sv, false},                                      // cut short at the end
      {"\xE2\x82"sv, false},
      {"\xC3\x28"sv, false},          // continuation byte missing
      {"\xC0\xAF"sv, false},          // overlong two bytes
      {"\xE0\x80\xAF"sv, false},      // overlong three bytes
      {"\xF0\x80\x80\xAF"sv, false},  // overlong four bytes
      {"\xED\xA0\x80"sv, false},      // surrogate
      {"\xF4\x90\x80\x80"sv, false},  // past U+10FFFF
      {"\xF5\x80\x80\x80"sv, false},  // lead byte never used
      {"\x80"sv, false},              // stray continuation byte
      {"a\0b"sv, true},               // NUL is a character like any other
  };
  for (const auto& [text, utf8] : cases)
    EXPECT_EQ(IsUtf8(text), utf8) << testing::PrintToString(std::string(text));
}

}  // namespace
}  // namespace nimbalo
