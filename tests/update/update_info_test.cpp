// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/update_info.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

using Addresses = std::vector<std::string>;

TEST(UpdateInfo, TagsAreFoundWithoutRegardToCase) {
  const UpdateInfo info = ParseUpdateInfo(
      "Nimbalo update information\r\n"
      "#VERSION=1.60\r\n"
      "#Date=2014-02-01\r\n"
      "#Url=http://nimbalo.example.org/download\r\n"
      "#MESSAGE={Faster downloads.}\r\n"
      "#Method=2\r\n");
  EXPECT_EQ(info.Version, "1.60");
  EXPECT_EQ(info.Date, "2014-02-01");
  EXPECT_EQ(info.Addresses, Addresses{"http://nimbalo.example.org/download"});
  EXPECT_EQ(info.Message, "Faster downloads.");
  EXPECT_EQ(info.Method, "2");
}

TEST(UpdateInfo, SingleLineValues) {
  struct Case {
    const char* text;
    const char* version;
  } const cases[] = {
      {"#version=1.60", "1.60"},                   // at the very end, no line break
      {"#version=1.60\nrest", "1.60"},             // LF
      {"#version=1.60\rrest", "1.60"},             // CR
      {"#version= \t1.60 \t\r\n", "1.60"},         // blanks would turn it into text
      {"x #version=1.60\n", "1.60"},               // mid-line
      {"#version=1.60\n#version=1.70\n", "1.60"},  // the first one counts
      {"#version =1.60\n", ""},                    // name and "=" belong together
      {"#version=\n", ""},
      {"version=1.60\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SingleLineTag(c.text, "version"), c.version) << c.text;
  }
}

TEST(UpdateInfo, AddressesInTheirNumberingOrder) {
  struct Case {
    const char* text;
    Addresses addresses;
  } const cases[] = {
      {"#url=A\n", {"A"}},
      {"#url0=A\n", {"A"}},
      {"#url0=B\n#url=A\n", {"A", "B"}},            // "#url" first whatever the file's order
      {"#url1=A\n#url2=B\n#url4=D\n", {"A", "B"}},  // stops at the first gap
      // The numbers continue from one above the count found so far.
      {"#url=A\n#url0=B\n#url3=C\n#url4=D\n#url6=F\n", {"A", "B", "C", "D"}},
      {"#url=A\n#url1=B\n#url2=C\n", {"A", "C"}},
      {"#url=A\n#url1=B\n", {"A"}},
      {"#url10=J\n", {}},
      {"#url=\n#url0=B\n", {"B"}},  // an empty value counts as missing
      {"#url2=C\n#url1=A\n", {"A", "C"}},
      {"#version=1.60\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseUpdateInfo(c.text).Addresses, c.addresses) << c.text;
  }
}

TEST(UpdateInfo, MessageWithBracesAndLineBreaks) {
  struct Case {
    const char* text;
    const char* message;
  } const cases[] = {
      {"#message={One line}", "One line"},
      {"#message={Line one\r\nLine two\r\n}\r\n#method=2\r\n", "Line one\r\nLine two\r\n"},
      {"#message={Use {curly} braces {a{b}c}}\n#url=A\n", "Use {curly} braces {a{b}c}"},
      {"#Message={}\n", ""},
      {"#message= {not a message}\n", ""},  // "={" belongs together
      // Never closed: the rest of the file.
      {"#message={Unfinished\n#method=2\n", "Unfinished\n#method=2\n"},
      {"#message={a {b}\n", "a {b}\n"},
      {"#method=2\n", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MultiLineTag(c.text, "message"), c.message) << c.text;
  }
  // Tags after a message are still found.
  const UpdateInfo info = ParseUpdateInfo("#message={a\n}\n#url=A\n#method=1\n");
  EXPECT_EQ(info.Addresses, Addresses{"A"});
  EXPECT_EQ(info.Method, "1");
}

TEST(UpdateInfo, MissingTagsAreEmpty) {
  for (const char* text : {"", "<html><body>Not Found</body></html>", "#\n#=\n#version\n"}) {
    const UpdateInfo info = ParseUpdateInfo(text);
    EXPECT_EQ(info.Version, "") << text;
    EXPECT_EQ(info.Date, "") << text;
    EXPECT_TRUE(info.Addresses.empty()) << text;
    EXPECT_EQ(info.Message, "") << text;
    EXPECT_EQ(info.Method, "") << text;
  }
}

TEST(UpdateInfo, TextOfTheFile) {
  struct Case {
    std::string body;
    std::string text;
  } const cases[] = {
      {"#version=1.60\n", "#version=1.60\n"},
      {"\xEF\xBB\xBF#version=1.60\n", "#version=1.60\n"},                  // byte-order mark
      {"#message={Caf\xC3\xA9 \xE2\x82\xAC}", "#message={Caf\xE9 \x80}"},  // UTF-8
      {"#message={Caf\xE9 \x80}", "#message={Caf\xE9 \x80}"},              // Windows-1252 already
      {"#message={\xC3\xA9\xE9}", "#message={\xC3\xA9\xE9}"},              // mixed: not UTF-8
      {"#message={\xC0\xAF}", "#message={\xC0\xAF}"},                      // overlong form
      {"\xED\xA0\x80", "\xED\xA0\x80"},                                    // a surrogate
      {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},                            // past U+10FFFF
      {"ends in \xE2\x82", "ends in \xE2\x82"},                            // cut-off sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpdateInfoText(c.body), c.text) << c.body;
  }
}

}  // namespace
}  // namespace nimbalo
