// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/ini_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nimbalo {
namespace {

// Lines of a key are rewritten as key=value in place, dropping the blanks and any "[$...]" suffix.
// Missing keys go after the section's last entry, ahead of trailing comments and blank lines, with
// that section's line end, or LF where there is none or it is a lone CR. A longer name, a "[de]"
// variant or a "#" line is another key. With a repeated section, k is rewritten where found and
// only the missing key is added, to the first block.
TEST(SetIniValues, EditsOnlyTheNamedSection) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
  };
  const std::vector<IniValue> set{{"k", "v"}, {"Signature File", "/s"}};
  const Case cases[] = {
      {"in place, other sections untouched", "[A]\nk=1\nSignature File=/old\n[B]\nk=2\n",
       "[A]\nk=v\nSignature File=/s\n[B]\nk=2\n"},
      {"missing keys after the last entry, before blank lines", "[A]\na=1\n# note\n\n[B]\n",
       "[A]\na=1\nk=v\nSignature File=/s\n# note\n\n[B]\n"},
      {"blanks around the name and KDE's option suffix",
       "[A]\n  k = 1\nSignature File[$e]=$HOME/x\n", "[A]\nk=v\nSignature File=/s\n"},
      {"longer names, localised variants and comments are other keys",
       "[A]\nkk=1\nSignature File[de]=/de\n#k=1\n",
       "[A]\nkk=1\nSignature File[de]=/de\nk=v\nSignature File=/s\n#k=1\n"},
      {"a section without entries", "[A]\n[B]\nk=2\n", "[A]\nk=v\nSignature File=/s\n[B]\nk=2\n"},
      {"header with blanks", "  [ A ]  \nk=1\nSignature File=/s\n",
       "  [ A ]  \nk=v\nSignature File=/s\n"},
      {"a repeated section: rewritten in both, added to the first", "[A]\na=1\n[B]\n[A]\nk=1\n",
       "[A]\na=1\nSignature File=/s\n[B]\n[A]\nk=v\n"},
      {"Windows line ends", "[A]\r\na=1\r\n", "[A]\r\na=1\r\nk=v\r\nSignature File=/s\r\n"},
      {"no line end at the end", "[A]\na=1", "[A]\na=1\nk=v\nSignature File=/s\n"},
      {"bytes that are no text stay", "[A]\nname=J\xFCrgen \xE2\x82\xAC\r\rk=1",
       "[A]\nname=J\xFCrgen \xE2\x82\xAC\r\rk=v\nSignature File=/s\n"},
      {"a line added with a lone CR would join an empty line after it", "[A]\r\n\n\r",
       "[A]\r\nk=v\nSignature File=/s\n\n\r"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetIniValues(c.before, "A", set).value_or("<none>"), c.after) << c.name;
}

// Without a well-formed "[A]" header, including empty text and a header lacking "]", no edited
// copy is returned.
TEST(SetIniValues, NoSectionNoEdit) {
  EXPECT_FALSE(SetIniValues("[B]\nk=1\n", "A", {{"k", "v"}}));
  EXPECT_FALSE(SetIniValues("", "A", {{"k", "v"}}));
  EXPECT_FALSE(SetIniValues("[A\nk=1\n", "A", {{"k", "v"}}));
}

// Each name appears once, in first-seen order, with blanks around the header trimmed; entries
// before any header and a header without "]" are skipped, and CR LF ends are read too.
TEST(IniText, GroupsInFileOrderEachOnce) {
  EXPECT_EQ(
      IniText("x=1\n[Data Source]\r\na=b\n [Mail Identity] \n[broken\n[Data Source]\n").Groups(),
      (std::vector<std::string>{"Data Source", "Mail Identity"}));
}

// The headers the mail programs write besides "[Name]": each is found and edited as the same
// group, and every byte the edit does not set stays.
TEST(IniText, HeadersFoundAreHeadersEdited) {
  struct Case {
    const char* name;
    const char* before;
    const char* group;  // as found
    const char* after;
  };
  const Case cases[] = {
      {"byte order mark", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
      {"byte order mark before an entry", "\xEF\xBB\xBFk=1\n[A]\n", "A",
       "\xEF\xBB\xBFk=1\n[A]\nk=v\n"},
      {"KDE's immutable group", "[A][$i]\nk=1\n", "A", "[A][$i]\nk=v\n"},
      {"text after the bracket", "[A] # mine\nx=1\n", "A", "[A] # mine\nx=1\nk=v\n"},
      {"a subgroup is another group", "[A][B]\nk=1\n[A]\n", "A", "[A][B]\nk=1\n[A]\nk=v\n"},
  };
  // The name Groups reports must be one Set accepts, and Text must be the input with only the k
  // line changed or added.
  for (const Case& c : cases) {
    IniText ini(c.before);
    const auto groups = ini.Groups();
    EXPECT_NE(std::find(groups.begin(), groups.end(), c.group), groups.end()) << c.name;
    EXPECT_TRUE(ini.Set(c.group, {{"k", "v"}})) << c.name;
    EXPECT_EQ(ini.Text(), c.after) << c.name;
  }
  // "[A][B]" is one group named "A][B", which is why the plain "[A]" gets the new k in the case
  // above.
  EXPECT_EQ(IniText("[A][B]\n").Groups(), std::vector<std::string>{"A][B"});
}

// The programs read a later line of a key over an earlier one, in any block of the group.
TEST(IniText, ValueOfTheLastLine) {
  // Names and keys match case-sensitively ("a" finds nothing, "K" is its own key). A "[$e]" suffix
  // is the same key but "[de]" or a "#" line is not, and entries before the first header belong to
  // no group. The last line in either [A] block wins, so k is "4".
  const IniText ini("k=0\n[A]\nk = 1 \nK=2\n[B]\nk=3\n[A]\nk[$e]=4\nk[de]=5\n#k=6\n");
  EXPECT_EQ(ini.Value("A", "k"), "4");
  EXPECT_EQ(ini.Value("A", "K"), "2");
  EXPECT_EQ(ini.Value("B", "k"), "3");
  EXPECT_EQ(ini.Value("a", "k"), std::nullopt);
  EXPECT_EQ(ini.Value("", "k"), std::nullopt);
}

}  // namespace
}  // namespace nimbalo
