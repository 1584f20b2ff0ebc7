// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/cookie.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// Fixture that writes the given bytes to cookies.txt in a fresh test home and returns the file's
// path.
class PickCookieTest : public ::testing::Test {
 protected:
  std::string File(const std::string& bytes) {
    const std::string path = home_.Root() + "/cookies.txt";
    test::WriteFile(path, bytes);
    return path;
  }
  test::TestHome home_;
};

TEST_F(PickCookieTest, SingleLineAlwaysChosen) {
  // The CRLF ending is not part of the picked cookie.
  const std::string path = File("Be kind.\r\n");
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(PickCookie(path), "Be kind.");
}

TEST_F(PickCookieTest, EveryLineCanBeChosen) {
  // Four lines split by \n, \r\n and a lone \r, where the empty third line lies between \r\n and
  // \r; 400 picks make it very unlikely that any one of the four is never seen.
  const std::string path = File("one\ntwo\r\n\rfour");
  std::set<std::string> seen;
  for (int i = 0; i < 400; ++i)
    seen.insert(PickCookie(path));
  EXPECT_EQ(seen, (std::set<std::string>{"one", "two", "", "four"}));
}

TEST_F(PickCookieTest, NothingToPickGivesEmptyCookie) {
  EXPECT_EQ(PickCookie(File("")), "");
  // A folder path: it exists but is not read as a cookie file.
  EXPECT_EQ(PickCookie(home_.Root()), "");  // exists but cannot be read as a file
  EXPECT_EQ(PickCookie(home_.Root() + "/missing.txt"), "");
}

}  // namespace
}  // namespace nimbalo
