// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/mutt.h"

#include <gtest/gtest.h>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// Each case writes empty files into a fresh home and expects the paths returned in the order
// listed: a NeoMutt file first, then a mutt file. In the cases that pair .neomuttrc with
// .mutt/muttrc or .config/mutt/muttrc, only the mutt path is returned.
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
    // A new TestHome per case, so no file from an earlier case is present.
    test::TestHome home;
    for (const char* file : c.present)
      test::WriteFile(home.Root() + "/" + file, "");
    std::vector<std::string> expected;
    for (const char* file : c.expected)
      expected.push_back(home.Root() + "/" + file);
    // The first file present names the failing case.
    EXPECT_EQ(MuttConfigFiles(), expected) << (c.present.empty() ? "none" : c.present[0]);
  }
}

TEST(MuttSignatureLine, QuotedAsMuttReadsIt) {
  EXPECT_EQ(MuttSignatureLine("/home/u/.local/share/Nimbalo/sigs/SIG_nb_default.utf8.txt"),
            "set signature=\"/home/u/.local/share/Nimbalo/sigs/SIG_nb_default.utf8.txt\"");
  EXPECT_EQ(MuttSignatureLine("/a \"b\"/$HOME/`x`/c\\d/S.txt"),
            "set signature=\"/a \\\"b\\\"/\\$HOME/\\`x\\`/c\\\\d/S.txt\"");
}

// Only the value of a signature assignment in a top-level set is replaced: indentation, tabs,
// trailing comments, other variables on the same set, commands after ";" and the line end all
// stay. A value built from quotes, backticks, ${...} and escaped spaces counts as one value, and a
// value continued with "\" ends where its token ends, so "\\\n  x=1" is kept. A commented-out set,
// an unset, signature_on_top or an empty file leads to the line being appended instead.
TEST(SetMuttSignature, OnlyTheAssignmentOfATopLevelSet) {
  const std::string line = MuttSignatureLine("/s");
  const std::string set = "signature=\"/s\"";
  struct Case {
    const char* before;
    std::string after;
  };
  const Case cases[] = {
      {"set signature=~/.sig\n", line + "\n"},
      {"  set\tsignature  =  \"~/.sig\" # mine\n", "  set\t" + set + " # mine\n"},
      {"set signature=a\nset signature=b\n", line + "\n" + line + "\n"},
      {"set sig_dashes signature=~/.sig\n", "set sig_dashes " + set + "\n"},
      {"set signature=~/.sig sig_dashes=no\n", "set " + set + " sig_dashes=no\n"},
      {"set signature=x; set sig_on_top=yes\r\n", "set " + set + "; set sig_on_top=yes\r\n"},
      {"set signature='a b;c'\"d e\"f\\ g`h i`${j k} x=1\n", "set " + set + " x=1\n"},
      {"set signature=\\\n  ~/.sig \\\n  x=1\n", "set " + set + " \\\n  x=1\n"},
      {"set \\\nsignature=a\n", "set \\\n" + set + "\n"},
      {"set signature=\n", line + "\n"},
      {"set signature=~/.sig#note\n", line + "#note\n"},
      {"# set signature=~/.sig\n", "# set signature=~/.sig\n" + line + "\n"},
      {"set signature_on_top=yes\nunset signature\n",
       "set signature_on_top=yes\nunset signature\n" + line + "\n"},
      {"", line + "\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetMuttSignature(c.before, "/s"), c.after) << c.before;
}

// mutt ends a line at LF only: after a comment ended by a lone CR, a line added with that end
// would be part of the comment.
TEST(SetMuttSignature, AddedOnALineOfItsOwn) {
  // The end written follows the file: a plain "\n" after the lone CR, but "\r\n" when the file
  // already uses CRLF.
  const std::string line = MuttSignatureLine("/s");
  EXPECT_EQ(SetMuttSignature("x\r# note", "/s"), "x\r# note\n" + line + "\n");
  EXPECT_EQ(SetMuttSignature("a\r\nb\r# note", "/s"), "a\r\nb\r# note\r\n" + line + "\r\n");
}

// A hook's command runs later, for some folders or messages only: it stays, and the global
// signature is still set.
TEST(SetMuttSignature, HooksLeftAlone) {
  // Each hook line is kept byte for byte and the line is appended. In the last case the top-level
  // set is rewritten in place, and the hook after it is not a later change, so nothing is
  // appended.
  const std::string line = MuttSignatureLine("/s");
  for (const std::string hook : {
           "folder-hook work \\\n  set signature=~/.sig-work\n",
           "folder-hook work 'set signature=~/.sig-work'\n",
           "send-hook . \"set signature=~/.sig; set sig_dashes=no\"\n",
           "account-hook imap://x set signature=~/.sig-x\n",
       }) {
    EXPECT_EQ(SetMuttSignature(hook, "/s"), hook + line + "\n") << hook;
  }
  EXPECT_EQ(SetMuttSignature("set signature=a\nfolder-hook . set signature=b\n", "/s"),
            line + "\nfolder-hook . set signature=b\n");
}

// A later top-level change would undo the assignment: the signature is set again at the end.
// Added after a line continued with "\\", it would belong to that line.
TEST(SetMuttSignature, SetAgainAtTheEnd) {
  // unset, set nosignature, reset and += after the assignment each lead to a second line at the
  // end; an unset before the only set does not. A trailing continuation, with LF, with none or
  // with a lone CR, first gets a line end and an empty line. A lone CR is kept and LF is added
  // after it, and a CRLF file gets "\r\n" for both.
  const std::string line = MuttSignatureLine("/s");
  const std::string set = "signature=\"/s\"";
  struct Case {
    const char* before;
    std::string after;
  };
  const Case cases[] = {
      {"set signature=a\nunset signature\n", line + "\nunset signature\n" + line + "\n"},
      {"set signature=a\nset nosignature\n", line + "\nset nosignature\n" + line + "\n"},
      {"set signature=a; reset signature\n", "set " + set + "; reset signature\n" + line + "\n"},
      {"set signature=a\nset signature+=b\n", line + "\nset signature+=b\n" + line + "\n"},
      {"unset signature\nset signature=a\n", "unset signature\n" + line + "\n"},
      {"macro index x \\\n", "macro index x \\\n\n" + line + "\n"},
      {"macro index x \\", "macro index x \\\n\n" + line + "\n"},
      {"macro index x \\\r", "macro index x \\\r\n\n" + line + "\n"},
      {"a\r\nmacro index x \\\r\n", "a\r\nmacro index x \\\r\n\r\n" + line + "\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetMuttSignature(c.before, "/s"), c.after) << c.before;
}

}  // namespace
}  // namespace nimbalo
