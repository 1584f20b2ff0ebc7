#include "mailclients/mutt.h"

#include <gtest/gtest.h>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

TEST(MuttConfigFiles, FirstOfNeoMuttsAndOfMuttsOrder) {
  struct Case {
    std::vector<const char*> present;  // relative to the home
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{".muttrc"}, {".muttrc"}},
      {{".muttrc", ".config/neomutt/neomuttrc"}, {".config/neomutt/neomuttrc", ".muttrc"}},
      {{".mutt/muttrc", ".neomuttrc"}, {".mutt/muttrc"}},
      {{".config/mutt/muttrc", ".neomutt/muttrc"}, {".config/mutt/muttrc"}},
      {{".neomuttrc", ".config/mutt/muttrc"}, {".config/mutt/muttrc"}},
      {{".neomuttrc"}, {".neomuttrc"}},
      {{".muttrc", ".mutt/neomuttrc"}, {".mutt/neomuttrc", ".muttrc"}},
  };
  for (const Case& c : cases) {
    test::TestHome home;
    for (const char* file : c.present)
      test::WriteFile(home.Root() + "/" + file, "");
    std::vector<std::string> expected;
    for (const char* file : c.expected)
      expected.push_back(home.Root() + "/" + file);
    EXPECT_EQ(MuttConfigFiles(), expected) << (c.present.empty() ? "none" : c.present[0]);
  }
}

TEST(MuttSignatureLine, QuotedAsMuttReadsIt) {
  EXPECT_EQ(MuttSignatureLine("/home/u/.local/share/Nimbalo/sigs/SIG_nb_default.utf8.txt"),
            "set signature=\"/home/u/.local/share/Nimbalo/sigs/SIG_nb_default.utf8.txt\"");
  EXPECT_EQ(MuttSignatureLine("/a \"b\"/$HOME/`x`/c\\d/S.txt"),
            "set signature=\"/a \\\"b\\\"/\\$HOME/\\`x\\`/c\\\\d/S.txt\"");
}

TEST(SetMuttSignature, OnlyLinesThatSetTheSignatureAlone) {
  const std::string line = MuttSignatureLine("/s");
  struct Case {
    const char* before;
    std::string after;
  };
  const Case cases[] = {
      {"set signature=~/.sig\n", line + "\n"},
      {"  set\tsignature  =  \"~/.sig\" # mine\n", line + "\n"},
      {"set signature=a\nset signature=b\n", line + "\n" + line + "\n"},
      {"set sig_dashes signature=~/.sig\n", "set sig_dashes signature=~/.sig\n" + line + "\n"},
      {"# set signature=~/.sig\n", "# set signature=~/.sig\n" + line + "\n"},
      {"set signature_on_top=yes\nunset signature\n",
       "set signature_on_top=yes\nunset signature\n" + line + "\n"},
      {"", line + "\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetMuttSignature(c.before, "/s"), c.after) << c.before;
}

}  // namespace
}  // namespace nimbalo
