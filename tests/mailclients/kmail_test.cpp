// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/kmail.h"

#include <gtest/gtest.h>

#include "tests/mailclients/mail_fixture.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

using KMailImportTest = test::MailTest;

TEST(KMailIdentitiesFile, InTheConfigurationFolder) {
  test::TestHome home;
  EXPECT_EQ(KMailIdentitiesFile(), home.ConfigFolder() + "/emailidentities");
}

TEST(DefaultKMailIdentity, TheOneGeneralNamesElseTheFirst) {
  struct Case {
    const char* identities;
    const char* expected;
  };
  const Case cases[] = {
      {"[General]\nDefault Identity=9\n[Identity #0]\nuoid=8\n[Identity #1]\nuoid=9\n",
       "Identity #1"},
      {"[Identity #0]\nuoid=8\n[Identity #1]\nuoid=9\n", "Identity #0"},
      {"[General]\nDefault Identity=5\n[Identity #3]\nuoid=8\n[Identity #1]\nuoid=9\n",
       "Identity #3"},
      {"[General]\nDefault Identity=9\n[Identity #x]\nuoid=9\n[Identity #2]\n", "Identity #2"},
      {"[General]\nDefault Identity=9\n", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultKMailIdentity(c.identities), c.expected) << c.identities;
}

// KDE writes a path with $HOME as "Signature File[$e]="; the escapes of its files keep
// backslashes and blanks at the ends.
TEST(SetKMailSignature, PathEntryAndEscapes) {
  EXPECT_EQ(SetKMailSignature("[Identity #0]\nSignature Type=file\n"
                              "Signature File[$e]=$HOME/.signature\n",
                              " /a\\b/SIG.txt ")
                .value_or("<none>"),
            "[Identity #0]\nSignature Type=file\nSignature File=\\s/a\\\\b/SIG.txt\\s\n"
            "Signature Enabled=true\n");
  EXPECT_FALSE(SetKMailSignature("[General]\n", "/s"));
}

// KDE reads a path entry with $NAME expanded, and "$$" as one "$".
TEST(SetKMailSignature, DollarDoubled) {
  EXPECT_EQ(SetKMailSignature("[Identity #0]\n", "/home/u/$HOME$/S.txt").value_or("<none>"),
            "[Identity #0]\nSignature Type=file\nSignature File=/home/u/$$HOME$$/S.txt\n"
            "Signature Enabled=true\n");
}

// Headers that KDE writes or accepts: the default identity found is the one edited, every
// other byte kept.
TEST(SetKMailSignature, TheIdentityFoundIsTheOneEdited) {
  const std::string set = "Signature Type=file\nSignature File=/s\nSignature Enabled=true\n";
  struct Case {
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF[Identity #0]\nuoid=1\n", "\xEF\xBB\xBF[Identity #0]\nuoid=1\n" + set},
      {"[General]\nDefault Identity=2\n[Identity #0]\nuoid=1\n[Identity #1][$i]\nuoid=2\n",
       "[General]\nDefault Identity=2\n[Identity #0]\nuoid=1\n[Identity #1][$i]\nuoid=2\n" + set},
      {"[Identity #0] \t# old\nuoid=1\n", "[Identity #0] \t# old\nuoid=1\n" + set},
      {"[Identity #0][Extra]\nuoid=1\n[Identity #3]\n",
       "[Identity #0][Extra]\nuoid=1\n[Identity #3]\n" + set},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetKMailSignature(c.before, "/s").value_or("<none>"), c.after) << c.before;
}

// The set-up on such a file edits it and keeps the user's file as the backup; the file is
// never replaced by anything less.
TEST_F(KMailImportTest, ImmutableIdentityAfterAByteOrderMark) {
  const std::string before = "\xEF\xBB\xBF[Identity #0][$i]\r\nuoid=1\r\n";
  test::WriteFile(KMailIdentitiesFile(), before);
  test::WriteFile(DataFolder + "sigs/SIG_nb_text.txt", "w\r\n");
  ASSERT_EQ(ImportKMail(page_, prompt_), ImportResult::Written);
  EXPECT_EQ(test::ReadFile(KMailIdentitiesFile()),
            before + "Signature Type=file\r\nSignature File=" + DataFolder +
                "sigs/SIG_nb_default.utf8.txt\r\nSignature Enabled=true\r\n");
  EXPECT_EQ(test::ReadFile(KMailIdentitiesFile() + ".nimbalo-backup"), before);
}

}  // namespace
}  // namespace nimbalo
