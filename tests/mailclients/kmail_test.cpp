#include "mailclients/kmail.h"

#include <gtest/gtest.h>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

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

}  // namespace
}  // namespace nimbalo
