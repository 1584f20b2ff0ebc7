// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ezcrypt.h"

namespace nimbalo {

namespace {
// Adds the plain byte to the low byte of k, modulo 256, then takes sum times Multiplier plus
// Increment, modulo 65536. For example, a low byte of 0x02 with plain 0xFF gives a sum of 0x01, so
// the next key is Multiplier + Increment.
std::uint16_t NextKey(std::uint16_t k, unsigned char plain, CipherKey key) {
  const unsigned sum = (plain + (k & 0xFFu)) & 0xFFu;
  return static_cast<std::uint16_t>((sum * key.Multiplier + key.Increment) & 0xFFFFu);
}
}  // namespace

std::string EncryptText(const std::string& plain, CipherKey key) {
  std::string out(plain.size(), '\0');
  std::uint16_t k = key.StartKey;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto p = static_cast<unsigned char>(plain[i]);
    // Only the high byte of the running key is mixed in.
    out[i] = static_cast<char>(p ^ (k >> 8));
    k = NextKey(k, p, key);
  }
  return out;
}

std::string DecryptText(const std::string& cipher, CipherKey key) {
  std::string out(cipher.size(), '\0');
  std::uint16_t k = key.StartKey;
  for (std::size_t i = 0; i < cipher.size(); ++i) {
    // The key advances from the recovered plain byte, just as it does in EncryptText, so both
    // sides step through the same key sequence.
    const auto p = static_cast<unsigned char>(static_cast<unsigned char>(cipher[i]) ^ (k >> 8));
    out[i] = static_cast<char>(p);
    k = NextKey(k, p, key);
  }
  return out;
}

}  // namespace nimbalo
