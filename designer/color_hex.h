// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as the designer writes them: six hexadecimal digits RRGGBB, without "#".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbalo {

struct RgbColor {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  bool operator==(const RgbColor&) const = default;
};

// Red, green and blue as two upper-case hexadecimal digits each, e.g. "FF8000".
std::string ColorToHex(RgbColor color);
// The colour of exactly six hexadecimal digits (either case); none for any other text, such
// as an empty colour or one read from a template edited by hand.
std::optional<RgbColor> HexToColor(std::string_view hex);

// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

}  // namespace nimbalo
