// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

class AutostartTest : public ::testing::Test {
 protected:
  test::TestHome home_;
  // Builds the path where the entry is expected: a file named nimbalo.desktop in the autostart
  // folder under the test home's config folder, so a program name of "Nimbalo" must map to this
  // lower-case file name.
  std::string EntryPath() const { return home_.ConfigFolder() + "/autostart/nimbalo.desktop"; }
};

// Only characters that need it change: a space or a single quote just wraps the argument in double
// quotes, while $, backslash, double quote and backtick are also escaped with a backslash inside
// those quotes. A percent sign is doubled even when nothing else forces quoting, and an empty
// argument becomes a pair of quotes so it still counts as an argument.
TEST(DesktopExecArgumentTest, QuotesAndEscapesWhatTheLauncherWouldSplitOrExpand) {
  struct Case {
    std::string argument;
    std::string expected;
  };
  const Case cases[] = {
      {"/usr/lib/nimbalo/nimbalo", "/usr/lib/nimbalo/nimbalo"},
      {"/home/ann smith/nimbalo", "\"/home/ann smith/nimbalo\""},
      {"/opt/100%/nimbalo", "/opt/100%%/nimbalo"},
      {"/opt/$HOME/nimbalo", "\"/opt/\\$HOME/nimbalo\""},
      {"/opt/a\\b/nimbalo", "\"/opt/a\\\\b/nimbalo\""},
      {"/opt/say \"hi\"/nimbalo", "\"/opt/say \\\"hi\\\"/nimbalo\""},
      {"/opt/`x`/nimbalo", "\"/opt/\\`x\\`/nimbalo\""},
      {"/opt/it's/nimbalo", "\"/opt/it's/nimbalo\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    // The raw argument is streamed after the check so a failing case names itself.
    EXPECT_EQ(DesktopExecArgument(c.argument), c.expected) << c.argument;
  }
}

TEST_F(AutostartTest, EntryStartsTheProgramMinimizedAndCreatesTheFolder) {
  EXPECT_EQ(AutostartEntryPath("Nimbalo"), EntryPath());
  ASSERT_TRUE(WriteAutostartEntry("Nimbalo", "/home/ann smith/bin/nimbalo"));
  const std::string entry = test::ReadFile(EntryPath());
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nName=Nimbalo\n"), std::string::npos);
  // Exec carries the quoted program plus the /minimized argument, while TryExec holds the bare
  // path with no quoting.
  EXPECT_NE(entry.find("\nExec=\"/home/ann smith/bin/nimbalo\" /minimized\n"), std::string::npos);
  EXPECT_NE(entry.find("\nTryExec=/home/ann smith/bin/nimbalo\n"), std::string::npos);
}

TEST_F(AutostartTest, BackslashIsEscapedOnceForTheArgumentAndOnceForTheValue) {
  ASSERT_TRUE(WriteAutostartEntry("Nimbalo", "/opt/a\\b/nimbalo"));
  const std::string entry = test::ReadFile(EntryPath());
  // Two layers of escaping stack up. "a\b" becomes a\\b as a quoted argument, and the desktop
  // value escaping then doubles each backslash again, giving four. TryExec gets only the value
  // layer, giving two.
  EXPECT_NE(entry.find("\nExec=\"/opt/a\\\\\\\\b/nimbalo\" /minimized\n"), std::string::npos);
  EXPECT_NE(entry.find("\nTryExec=/opt/a\\\\b/nimbalo\n"), std::string::npos);
}

TEST_F(AutostartTest, WritingAgainReplacesTheEntry) {
  ASSERT_TRUE(WriteAutostartEntry("Nimbalo", "/old/nimbalo"));
  ASSERT_TRUE(WriteAutostartEntry("Nimbalo", "/new/nimbalo"));
  const std::string entry = test::ReadFile(EntryPath());
  // No trace of the first path may remain, so the second write replaces the file rather than
  // adding to it.
  EXPECT_EQ(entry.find("/old/"), std::string::npos);
  EXPECT_NE(entry.find("Exec=/new/nimbalo /minimized"), std::string::npos);
}

TEST_F(AutostartTest, ProgramIsReadBackFromTheEntry) {
  for (const std::string program :
       {"/usr/lib/nimbalo/nimbalo", "/home/ann smith/bin/nimbalo", "/opt/100%/nimbalo",
        "/opt/a\\b/$HOME/`x`/say \"hi\"/nimbalo"}) {
    ASSERT_TRUE(WriteAutostartEntry("Nimbalo", program));
    EXPECT_EQ(AutostartEntryProgram("Nimbalo"), program);
  }
  // A hand-written entry uses the value escape \s for the space, so reading must undo value
  // escaping before it splits off the first argument.
  test::WriteFile(EntryPath(), "[Desktop Entry]\nExec=/usr/bin/nimbalo\\s/minimized\n");
  EXPECT_EQ(AutostartEntryProgram("Nimbalo"), "/usr/bin/nimbalo");
  test::WriteFile(EntryPath(), "[Desktop Entry]\nName=Nimbalo\n");
  // An entry with no Exec line, and later no entry at all, reads as no program.
  EXPECT_EQ(AutostartEntryProgram("Nimbalo"), std::nullopt);
  ASSERT_TRUE(RemoveAutostartEntry("Nimbalo"));
  EXPECT_EQ(AutostartEntryProgram("Nimbalo"), std::nullopt);
}

TEST_F(AutostartTest, RemoveDeletesOnlyAnExistingEntry) {
  ASSERT_TRUE(WriteAutostartEntry("Nimbalo", "/usr/bin/nimbalo"));
  EXPECT_TRUE(RemoveAutostartEntry("Nimbalo"));
  EXPECT_FALSE(test::FileExists(EntryPath()));
  // The second removal finds nothing to delete and reports false.
  EXPECT_FALSE(RemoveAutostartEntry("Nimbalo"));
}

TEST_F(AutostartTest, UnwritableConfigFolderFailsWithoutThrowing) {
  // A regular file stands where the config folder should be, so the autostart folder cannot be
  // made beneath it, and the write must report false.
  const std::string blocker = home_.Root() + "/not-a-folder";
  test::WriteFile(blocker, "x");
  ::setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  EXPECT_FALSE(WriteAutostartEntry("Nimbalo", "/usr/bin/nimbalo"));
}

}  // namespace
}  // namespace nimbalo
