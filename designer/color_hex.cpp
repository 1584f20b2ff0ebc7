// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/color_hex.h"

namespace nimbalo {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string ColorToHex(RgbColor color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const std::uint8_t byte : {color.Red, color.Green, color.Blue}) {
    // High nibble first, then low; for example, byte 0xA5 gives "A5". The bytes are taken in red,
    // green, blue order.
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

std::optional<RgbColor> HexToColor(std::string_view hex) {
  // The length is checked first, so the indexing below stays within the six digits.
  if (hex.size() != 6) return std::nullopt;
  std::uint8_t bytes[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const int high = HexDigitValue(hex[2 * i]);
    const int low = HexDigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For example, digits "8" and "0" give 8*16+0 = 128.
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return RgbColor{bytes[0], bytes[1], bytes[2]};
}

}  // namespace nimbalo
