// SPDX-License-Identifier: GPL-3.0-or-later
// Which of two program versions is newer, compared by number.
#pragma once

#include <string>

namespace nimbalo {

// Both versions are split at "." into four parts, the fourth keeping whatever follows the
// third dot, and missing parts count as "0". The parts are compared as whole decimal numbers
// (any length), left to right; when any part of either version is not made of digits alone,
// the two whole texts are compared byte by byte instead. Negative, equal, positive as with
// strcmp.
int CompareVersions(const std::string& a, const std::string& b);

// True only when `announced` compares greater than `own`.
bool IsNewerVersion(const std::string& announced, const std::string& own);

}  // namespace nimbalo
