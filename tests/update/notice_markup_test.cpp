// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/notice_markup.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

using Runs = std::vector<MarkupRun>;

// Each case gives the runs ParseNoticeMarkup must return: "[b]" starts bold, and "[]" or "[DEF]"
// ends it, with tag names in any case. A repeated tag changes nothing, neighbouring runs of the
// same weight join into one, and empty text gives no run.
TEST(NoticeMarkup, BoldAndDefault) {
  struct Case {
    const char* text;
    Runs runs;
  } const cases[] = {
      {"plain", {{"plain", false}}},
      {"A newer version of [b]Nimbalo[] was released.",
       {{"A newer version of ", false}, {"Nimbalo", true}, {" was released.", false}}},
      {"[b]What's new:\nfaster[DEF]\nDo you", {{"What's new:\nfaster", true}, {"\nDo you", false}}},
      {"[B]x[def]y[Def]z", {{"x", true}, {"yz", false}}},
      {"[b]one [b]two[] three", {{"one two", true}, {" three", false}}},
      {"[]not bold[DEF]", {{"not bold", false}}},
      {"[b][]", {}},
      {"", {}},
      // Anything else in brackets is text.
      {"[note] [i]x[/b]", {{"[note] [i]x[/b]", false}}},
      {"a[", {{"a[", false}}},
      {"[[b]x]", {{"[", false}, {"x]", true}}},
      {"[DE", {{"[DE", false}}},
  };
  for (const Case& c : cases) {
    // The text is streamed so that a failure names its case.
    EXPECT_EQ(ParseNoticeMarkup(c.text), c.runs) << c.text;
  }
}

}  // namespace
}  // namespace nimbalo
