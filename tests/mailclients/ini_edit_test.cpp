#include "mailclients/ini_edit.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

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
       "[A]\nname=J\xFCrgen \xE2\x82\xAC\r\rk=v\rSignature File=/s\r"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetIniValues(c.before, "A", set).value_or("<none>"), c.after) << c.name;
}

TEST(SetIniValues, NoSectionNoEdit) {
  EXPECT_FALSE(SetIniValues("[B]\nk=1\n", "A", {{"k", "v"}}));
  EXPECT_FALSE(SetIniValues("", "A", {{"k", "v"}}));
  EXPECT_FALSE(SetIniValues("[A\nk=1\n", "A", {{"k", "v"}}));
}

TEST(IniSectionNames, InFileOrder) {
  EXPECT_EQ(IniSectionNames("x=1\n[Data Source]\r\na=b\n [Mail Identity] \n[broken\n"),
            (std::vector<std::string>{"Data Source", "Mail Identity"}));
}

}  // namespace
}  // namespace nimbalo
