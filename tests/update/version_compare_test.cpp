// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/version_compare.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

int Sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(VersionCompare, ByNumberWithTextFallback) {
  struct Case {
    const char* a;
    const char* b;
    int expected;  // sign of CompareVersions(a, b)
  } const cases[] = {
      {"1.50", "1.50", 0},
      {"1.50.1", "1.50", 1},  // 1.50.1.0 against 1.50.0.0
      {"1.6", "1.50", -1},    // 6 < 50: parts are numbers, not decimals
      {"1.60", "1.50", 1},
      {"2", "1.50", 1},
      {"1.50.0.0", "1.50", 0},  // missing parts are 0
      {"01.050", "1.50", 0},    // leading zeros do not count
      {"1.49.99", "1.50", -1},
      {"99999999999999999999999.0", "1.50", 1},  // no overflow
      {"1.50", "99999999999999999999999", -1},
      // A part that is not a number compares the whole texts, byte by byte.
      {"1.50b", "1.50", 1},
      {"1.5a", "1.50", 1},   // "a" after "0"
      {"1.x", "1.50", 1},    // "x" after "5"
      {"1.-1", "1.50", -1},  // "-" before "5"
      {"1.50 ", "1.50", 1},  // a blank is no digit
      {"1.", "1.50", -1},    // an empty part is no number
      {"1..50", "1.50", -1},
      {"beta", "1.50", 1},
      {"", "1.50", -1},
      {"", "", 0},
      // More than four parts: the fourth keeps the rest, which is then no number.
      {"1.2.3.4.5", "1.2.3.4", 1},
      {"1.2.3.4.0", "1.2.3.5", -1},
      {"1.50.0.0.1", "1.50", 1},
      {"1.2.3.4", "1.2.3.5", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareVersions(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareVersions(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    EXPECT_EQ(IsNewerVersion(c.a, c.b), c.expected > 0) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace nimbalo
