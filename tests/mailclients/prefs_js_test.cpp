// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/prefs_js.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

// kRel is what RelativeDescriptor gives for a profile two levels below /home/u, for example
// /home/u/.thunderbird/ab.default-esr: "../../" climbs to /home/u.
constexpr const char* kSig = "/home/u/.local/share/Nimbalo/sigs/SIG_nb_default.htm";
constexpr const char* kRel = "[ProfD]../../.local/share/Nimbalo/sigs/SIG_nb_default.htm";
const std::string kAttachOn = kAttachSignatureOn;
// The exact lines expected for identity id1; neither path holds a character that needs escaping.
const std::string kSigLine =
    "user_pref(\"mail.identity.id1.sig_file\", "
    "\"/home/u/.local/share/Nimbalo/sigs/SIG_nb_default.htm\");";
const std::string kRelLine =
    "user_pref(\"mail.identity.id1.sig_file-rel\", "
    "\"[ProfD]../../.local/share/Nimbalo/sigs/SIG_nb_default.htm\");";

std::string Edit(const std::string& prefs) {
  return SetSignaturePrefs(prefs, kSig, kRel).value_or("<none>");
}

// Backslashes are doubled, quotes and CR/LF are escaped, and non-ASCII bytes such as "é" pass
// through unchanged.
TEST(PrefsString, EscapesLikeThunderbird) {
  EXPECT_EQ(PrefsString("C:\\Users\\User\\Sigs\\SIG_nb_default.htm"),
            "C:\\\\Users\\\\User\\\\Sigs\\\\SIG_nb_default.htm");
  EXPECT_EQ(PrefsString("/a \"b\"/\n\r/é"), "/a \\\"b\\\"/\\n\\r/é");
  EXPECT_EQ(SigFileLine("/x/\"q\"/SIG_nb_default.txt"),
            "user_pref(\"mail.identity.id1.sig_file\", \"/x/\\\"q\\\"/SIG_nb_default.txt\");");
}

// A trailing slash, a doubled slash, "." and "x/.." in the profile path all give the same
// descriptor. A file inside the profile needs no "..", and a file on another branch climbs once
// per profile component: /srv/profiles/tb has three, hence "../../../".
TEST(RelativeDescriptor, WorksOnTheNamesFromTheProfileFolder) {
  struct Case {
    const char* profile;
    const char* file;
    const char* expected;
  };
  for (const Case& c : {
           Case{"/home/u/.thunderbird/ab.default-esr", kSig, kRel},
           Case{"/home/u/.thunderbird/ab.default-esr/", kSig, kRel},
           Case{"/home/u//.thunderbird/./x/../ab.default-esr", kSig, kRel},
           Case{"/home/u/.thunderbird/ab", "/home/u/.thunderbird/ab/sigs/S.htm",
                "[ProfD]sigs/S.htm"},
           Case{"/srv/profiles/tb", "/home/u/sigs/S.txt", "[ProfD]../../../home/u/sigs/S.txt"},
       }) {
    EXPECT_EQ(RelativeDescriptor(c.profile, c.file), c.expected) << c.profile;
  }
}

// With none of the three present, they are appended after all existing text in the order attach
// flag, sig_file, sig_file-rel.
TEST(SetSignaturePrefs, AppendsTheThreeLinesWhenNoSignatureFileIsSet) {
  EXPECT_EQ(Edit("// Mozilla User Preferences\n\nuser_pref(\"a\", 1);\n"),
            "// Mozilla User Preferences\n\nuser_pref(\"a\", 1);\n" + kAttachOn + "\n" + kSigLine +
                "\n" + kRelLine + "\n");
}

// id1's lines are replaced where they stand, and the attach flag set to false becomes the "on"
// line. The id10 line belongs to another identity and is untouched, as are the lines around it.
TEST(SetSignaturePrefs, RewritesExistingLinesInPlace) {
  const std::string before =
      "user_pref(\"a\", 1);\n"
      "user_pref(\"mail.identity.id1.attach_signature\", false);\n"
      "user_pref(\"mail.identity.id1.sig_file\", \"/old/sig.txt\");\n"
      "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]../old/sig.txt\");\n"
      "user_pref(\"mail.identity.id10.sig_file\", \"/other/identity.txt\");\n"
      "user_pref(\"z\", 2);\n";
  const std::string after = "user_pref(\"a\", 1);\n" + kAttachOn + "\n" + kSigLine + "\n" +
                            kRelLine +
                            "\n"
                            "user_pref(\"mail.identity.id10.sig_file\", \"/other/identity.txt\");\n"
                            "user_pref(\"z\", 2);\n";
  EXPECT_EQ(Edit(before), after);
  // The result is stable: editing it again returns the same text.
  EXPECT_EQ(Edit(after), after);  // a second run adds nothing
}

// Lines already there are rewritten, never added a second time.
TEST(SetSignaturePrefs, AddsOnlyTheMissingLines) {
  // Only the missing lines are appended, still in attach, sig_file, sig_file-rel order, after
  // whatever is already there.
  EXPECT_EQ(Edit(kAttachOn + "\n"), kAttachOn + "\n" + kSigLine + "\n" + kRelLine + "\n");
  EXPECT_EQ(Edit("user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]x\");\n"),
            kRelLine + "\n" + kAttachOn + "\n" + kSigLine + "\n");
  // A signature file set before, but never attached: the flag is added too.
  EXPECT_EQ(Edit("user_pref(\"mail.identity.id1.sig_file\", \"/old\");\n"),
            kSigLine + "\n" + kAttachOn + "\n" + kRelLine + "\n");
  EXPECT_EQ(Edit("user_pref(\"mail.identity.id1.sig_file\", \"/old\");\n" + kRelLine + "\n"),
            kSigLine + "\n" + kRelLine + "\n" + kAttachOn + "\n");
  EXPECT_EQ(Edit(kAttachOn + "\nuser_pref(\"mail.identity.id1.sig_file\", \"/old\");\n"),
            kAttachOn + "\n" + kSigLine + "\n" + kRelLine + "\n");
  // A line that held the flag and a signature-file line is now the signature-file line.
  EXPECT_EQ(Edit("user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]" + kAttachOn + "\n"),
            kRelLine + "\n" + kAttachOn + "\n" + kSigLine + "\n");
}

// Non-ASCII and stray bytes stay as they are. A last line without an end gets one, CRLF when the
// file uses CRLF. In the mixed case the rewritten line keeps its CRLF, the lone CR in "y\rlast"
// stays, and the added lines use LF.
TEST(SetSignaturePrefs, KeepsEveryOtherByteAndLineEnd) {
  const std::string non_ascii = "user_pref(\"mail.identity.id1.fullName\", \"Zoë Ångström ☀\");";
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  for (const Case& c : {
           Case{"crlf", "// head\r\n" + non_ascii + "\r\n",
                "// head\r\n" + non_ascii + "\r\n" + kAttachOn + "\r\n" + kSigLine + "\r\n" +
                    kRelLine + "\r\n"},
           Case{"no final line end", "// head\n" + non_ascii,
                "// head\n" + non_ascii + "\n" + kAttachOn + "\n" + kSigLine + "\n" + kRelLine +
                    "\n"},
           Case{"crlf without final end", "a\r\nb",
                "a\r\nb\r\n" + kAttachOn + "\r\n" + kSigLine + "\r\n" + kRelLine + "\r\n"},
           Case{"in place, mixed ends, stray bytes",
                "x\xE9\r\nuser_pref(\"mail.identity.id1.sig_file\", \"/o\");\r\n\ny\rlast",
                "x\xE9\r\n" + kSigLine + "\r\n\ny\rlast\n" + kAttachOn + "\n" + kRelLine + "\n"},
       }) {
    EXPECT_EQ(Edit(c.before), c.after) << c.name;
  }
}

// With a .txt signature the same path appears in both sig lines; a file holding only "\n" is still
// edited.
TEST(SetSignaturePrefs, TextSignatureAndEmptyFile) {
  const std::string txt = "/s/SIG_nb_default.txt";
  const auto edited = SetSignaturePrefs("\n", txt, "[ProfD]../s/SIG_nb_default.txt");
  ASSERT_TRUE(edited);
  EXPECT_NE(edited->find("SIG_nb_default.txt\");\nuser_pref(\"mail.identity.id1.sig_file-rel\", "
                         "\"[ProfD]../s/SIG_nb_default.txt\");\n"),
            std::string::npos);
  // An empty prefs text gives no result at all rather than three appended lines.
  EXPECT_FALSE(SetSignaturePrefs("", kSig, kRel));
}

}  // namespace
}  // namespace nimbalo
