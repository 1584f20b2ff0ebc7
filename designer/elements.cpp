// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/elements.h"

namespace nimbalo {

namespace {

// By element number.
constexpr SigElement kElements[] = {
    {1, "%WEATHER%", "<!-- WEATHER -->", 5, "Weather"},
    {2, "%COOKIE%", "<!-- COOKIE -->", 6, "Cookie"},
    {3, "%SIGN_NIMBALO%", "<!-- SIGN_NIMBALO -->", 4, "Sign Nimbalo"},
    {4, "%PERSONAL_MSG1%", "<!-- PERSONAL1 -->", 1, "Personal Text1"},
    {5, "%PERSONAL_MSG2%", "<!-- PERSONAL2 -->", 2, "Personal Text2"},
    {6, "%PERSONAL_MSG3%", "<!-- PERSONAL3 -->", 3, "Personal Text3"},
};

}  // namespace

const SigElement* ElementByNumber(int number) {
  // Element numbers start at 1, and number n maps to kElements[n-1], so the table must stay sorted
  // by Number.
  if (number < 1 || number > 6) return nullptr;
  return &kElements[number - 1];
}

const SigElement* ElementByStyleIndex(int styleIndex) {
  // A linear scan over the six entries, because style indexes are not in table order (weather has
  // 5).
  for (const SigElement& e : kElements) {
    if (e.StyleIndex == styleIndex) return &e;
  }
  return nullptr;
}

}  // namespace nimbalo
