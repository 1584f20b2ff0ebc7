// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/fault_injection.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using test::FileExists;
using test::ReadFile;
using test::WriteFile;

// Key path shared by most tests, with backslashes between its parts as in regedit.
constexpr const char* kMainKey = "Software\\Corvane\\Nimbalo";

// Runs the action and returns the message of the RegistryError it throws, or "no error" when
// nothing is thrown. Exceptions of other types pass through and fail the test.
template <class F>
std::string ErrorOf(F action) {
  try {
    action();
  } catch (const RegistryError& e) {
    return e.what();
  }
  return "no error";
}

// Splits text at each '\n'; a final newline adds no empty element, and any '\r' stays in its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Lists the full paths of the files in the registry folder whose names start with
// "hkcu.reg.corrupt-", which is where an unreadable current-user hive file is set aside.
// directory_iterator throws if the folder does not exist.
std::vector<std::string> CorruptCopies() {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(RegistryFolder())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("hkcu.reg.corrupt-")) found.push_back(entry.path().string());
  }
  return found;
}

class RegistryTest : public testing::Test {
 protected:
  // Opens the main key with creation allowed and dereferences the result. Each call returns a
  // separate RegKey, which matters where two keys hold different snapshots.
  RegKey MainKey() { return *RegKey::Open(Hive::CurrentUser, kMainKey, true); }
  std::string HiveText() { return ReadFile(HiveFile(Hive::CurrentUser)); }

  test::TestHome home_;
};

// Names and data with quotes, backslashes, line breaks, NUL bytes, tabs, bytes above 0x7F, an
// empty name, a name of just "@", a DWORD of only two bytes, and the types 7 and 11 must all come
// back byte for byte, with their types and in the order they were written.
TEST_F(RegistryTest, TrickyNamesAndDataRoundTrip) {
  // Every byte value from 0 to 255, once each, as binary data.
  std::string all_bytes;
  for (int i = 0; i < 256; ++i)
    all_bytes += static_cast<char>(i);
  const std::vector<std::pair<std::string, RegValue>> table = {
      {"Plain", {RegType::Sz, "Currently in"}},
      {"", {RegType::Sz, "the default value"}},
      {"@", {RegType::Sz, "a name that is just an at sign"}},
      {"Quote\"d \"name\"", {RegType::Sz, "say \"hi\""}},
      {"back\\slash\\", {RegType::Sz, "C:\\Data\\"}},
      {"line\nbreak\r\nname", {RegType::Sz, "line 1\r\nline 2\n"}},
      {"Empty", {RegType::Sz, ""}},
      {"Zeros", {RegType::Sz, "enc\0ip\0"s}},
      {"Tab\tName", {RegType::Sz, "tab\there"}},
      {"semi;colon = [x]", {RegType::Sz, "a ; b = \"c\" ]"}},
      {"Caf\xe9 \x80\x9f\xff", {RegType::Sz, "\x80\x81\x8d\x8f\x90\x9d\xa0\xff"}},
      {"Expand", {RegType::ExpandSz, "%HOME%\\sigs \xe9"}},
      {"ExpandEmpty", {RegType::ExpandSz, ""}},
      {"Dword0", {RegType::Dword, "\0\0\0\0"s}},
      {"DwordMax", {RegType::Dword, "\xff\xff\xff\xff"}},
      {"AllBytes", {RegType::Binary, all_bytes}},
      {"BinaryEmpty", {RegType::Binary, ""}},
      {"ShortDword", {RegType::Dword, "\x01\x02"}},
      {"MultiSz", {static_cast<RegType>(7), "a\0\0\0b\0\0\0\0\0"s}},
      {"Qword", {static_cast<RegType>(11), "\x01\x02\x03\x04\x05\x06\x07\x08"}},
  };
  RegKey key = MainKey();
  for (const auto& [name, value] : table)
    key.Write(name, value);

  // A second key, opened without creating, must see everything the first key stored.
  const auto reopened = RegKey::Open(Hive::CurrentUser, kMainKey, false);
  ASSERT_TRUE(reopened);
  std::vector<std::string> names;
  for (const auto& entry : table)
    names.push_back(entry.first);
  EXPECT_EQ(reopened->ValueNames(), names);
  for (const auto& [name, value] : table) {
    const auto read = reopened->Read(name);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->Type, value.Type) << name;
    EXPECT_EQ(read->Data, value.Data) << name;
  }
  // No line of the file may pass 80 characters, so long hex data such as the 256 bytes of AllBytes
  // has to be wrapped across lines.
  for (const std::string& line : Lines(HiveText()))
    EXPECT_LE(line.size(), 80u) << line;
}

// The file matches regedit's export form exactly. The header is followed by one bracketed section
// per key, including the root and each implied parent, and a blank line ends each section. Values
// appear in creation order, with @ for the empty name and dword as eight hex digits (10 becomes
// 0000000a). Quote and backslash are escaped in strings, and the byte 0xE9 is written as the UTF-8
// pair C3 A9. A string holding a line break goes out as hex(1) and an expand string as hex(2),
// both UTF-16LE with a terminator: "a\nb" becomes 61,00,0a,00,62,00,00,00.
TEST_F(RegistryTest, FileIsARegeditExport) {
  RegKey key = MainKey();
  key.WriteDword("UpdateInterval", 10);
  key.WriteString("", "x");
  key.WriteString("PreText", "Caf\xe9 \\\"q\"");
  key.WriteString("Lines", "a\nb");
  key.WriteExpandString("Path", "%A%");
  key.WriteBinary("Font", "\x01\xfe");
  // A key created with no values still gets its own empty section.
  ASSERT_TRUE(RegKey::Open(Hive::CurrentUser, "Software\\Corvane\\Nimbalo\\Sigs", true));

  EXPECT_EQ(HiveText(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]\n"
            "\"UpdateInterval\"=dword:0000000a\n"
            "@=\"x\"\n"
            "\"PreText\"=\"Caf\xc3\xa9 \\\\\\\"q\\\"\"\n"
            "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
            "\"Path\"=hex(2):25,00,41,00,25,00,00,00\n"
            "\"Font\"=hex:01,fe\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo\\Sigs]\n"
            "\n");
}

// Each hive has its own file in the nimbalo folder under the config folder, and its own root name
// inside the brackets; 42 is written as dword:0000002a. A key written in one hive must not appear
// in either of the other two.
TEST_F(RegistryTest, EachHiveHasItsOwnFile) {
  struct Case {
    Hive hive;
    const char* file;
    const char* root;
  };
  for (const Case c : {Case{Hive::CurrentUser, "hkcu.reg", "HKEY_CURRENT_USER"},
                       {Hive::ClassesRoot, "hkcr.reg", "HKEY_CLASSES_ROOT"},
                       {Hive::LocalMachine, "hklm.reg", "HKEY_LOCAL_MACHINE"}}) {
    test::TestHome home;
    const std::string file = home.ConfigFolder() + "/nimbalo/" + c.file;
    EXPECT_EQ(HiveFile(c.hive), file);
    RegKey::Open(c.hive, "DuzOnlyOne", true)->WriteDword("Nimbalo", 42);
    EXPECT_NE(ReadFile(file).find("["s + c.root + "\\DuzOnlyOne]\n\"Nimbalo\"=dword:0000002a\n"),
              std::string::npos);
    for (const Hive other : {Hive::CurrentUser, Hive::ClassesRoot, Hive::LocalMachine}) {
      if (other != c.hive) {
        EXPECT_FALSE(RegKey::Open(other, "DuzOnlyOne", false)) << c.file;
      }
    }
  }
}

// The folder is worked out again on each call: it follows XDG_CONFIG_HOME while that is set and
// falls back to .config under the home root once it is unset.
TEST_F(RegistryTest, FolderFollowsXdgConfigHome) {
  EXPECT_EQ(RegistryFolder(), home_.ConfigFolder() + "/nimbalo");
  ::setenv("XDG_CONFIG_HOME", (home_.Root() + "/elsewhere").c_str(), 1);
  EXPECT_EQ(HiveFile(Hive::CurrentUser), home_.Root() + "/elsewhere/nimbalo/hkcu.reg");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(RegistryFolder(), home_.Root() + "/.config/nimbalo");
}

// Value and key names match without regard to case, but only ASCII letters fold, so names that
// differ in case beyond ASCII stay distinct.
TEST_F(RegistryTest, TypedReadsAndCaseInsensitiveNames) {
  RegKey key = MainKey();
  key.WriteDword("Html", 1);
  key.WriteString("CityState", "Alabaster, Alabama");
  key.WriteString("\xc9t\xe9", "upper");
  key.WriteString("\xe9t\xe9", "lower");

  const auto html = key.Read("HTML");
  ASSERT_TRUE(html);
  EXPECT_EQ(html->Type, RegType::Dword);
  EXPECT_EQ(html->AsDword(), 1u);
  EXPECT_EQ(key.Read("citystate")->Type, RegType::Sz);
  EXPECT_FALSE(key.Read("Missing"));
  EXPECT_FALSE(key.ValueExists("Missing"));
  // Only ASCII letters fold: these two are different names.
  EXPECT_EQ(key.Read("\xc9t\xe9")->Data, "upper");
  EXPECT_EQ(key.Read("\xe9t\xe9")->Data, "lower");

  // Writing "html" replaces the value "Html": the original spelling and position are kept while
  // the type and data change.
  key.WriteString("html", "now text");
  const auto reopened = RegKey::Open(Hive::CurrentUser, "SOFTWARE\\corvane\\NIMBALO", false);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->ValueNames().front(), "Html");
  EXPECT_EQ(reopened->Read("Html")->Type, RegType::Sz);
  EXPECT_EQ(reopened->Read("Html")->Data, "now text");
  // AsDword gives 0 when there are fewer than four bytes. With more, it reads the first four as
  // little-endian: 01 02 03 04 gives 0x04030201.
  EXPECT_EQ((RegValue{RegType::Binary, "\x01\x02\x03"}.AsDword()), 0u);
  EXPECT_EQ((RegValue{RegType::Binary, "\x01\x02\x03\x04\x05"}.AsDword()), 0x04030201u);
}

// Writing a name again keeps its place. A value that is deleted and written anew goes to the end,
// under the new spelling "A".
TEST_F(RegistryTest, ValuesEnumerateInCreationOrder) {
  RegKey key = MainKey();
  for (const char* name : {"c", "a", "b"})
    key.WriteDword(name, 1);
  key.WriteDword("a", 2);
  EXPECT_EQ(key.ValueNames(), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_TRUE(key.DeleteValue("a"));
  key.WriteDword("A", 3);
  const std::vector<std::string> expected{"c", "b", "A"};
  EXPECT_EQ(key.ValueNames(), expected);
  EXPECT_EQ(RegKey::Open(Hive::CurrentUser, kMainKey, false)->ValueNames(), expected);
}

// DeleteValue matches without regard to case and reports false once the value is gone.
TEST_F(RegistryTest, DeleteValueAndKey) {
  RegKey key = MainKey();
  key.WriteString("Keep", "1");
  key.WriteString("Gone", "2");
  EXPECT_TRUE(key.DeleteValue("GONE"));
  EXPECT_FALSE(key.DeleteValue("Gone"));
  EXPECT_FALSE(key.ValueExists("Gone"));
  EXPECT_EQ(RegKey::Open(Hive::CurrentUser, kMainKey, false)->ValueNames(),
            std::vector<std::string>{"Keep"});

  for (const char* path : {"Sigs", "Sigs\\Deep\\Deeper", "Sigs2", "Sigs Old", "Sigsa"}) {
    RegKey::Open(Hive::CurrentUser, kMainKey + "\\"s + path, true)->WriteString("v", path);
  }
  // DeleteKey removes the key together with its whole subtree (Sigs\Deep\Deeper). Siblings that
  // only share its prefix, such as Sigs2, "Sigs Old" and Sigsa, stay, and so do the parent's
  // values. A missing key reports false.
  EXPECT_TRUE(RegKey::DeleteKey(Hive::CurrentUser, "software\\CORVANE\\nimbalo\\sigs"));
  EXPECT_FALSE(RegKey::DeleteKey(Hive::CurrentUser, kMainKey + "\\Sigs"s));
  EXPECT_FALSE(RegKey::DeleteKey(Hive::CurrentUser, "No\\Such\\Key"));
  EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, kMainKey + "\\Sigs"s, false));
  EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, kMainKey + "\\Sigs\\Deep\\Deeper"s, false));
  for (const char* sibling : {"Sigs2", "Sigs Old", "Sigsa"}) {
    const auto kept = RegKey::Open(Hive::CurrentUser, kMainKey + "\\"s + sibling, false);
    ASSERT_TRUE(kept) << sibling;
    EXPECT_EQ(kept->Read("v")->Data, sibling);
  }
  EXPECT_EQ(RegKey::Open(Hive::CurrentUser, kMainKey, false)->ValueNames(),
            std::vector<std::string>{"Keep"});
}

// Opening without creation neither finds the key nor makes the registry folder. Creating it strips
// leading and trailing backslashes, so Path() equals kMainKey, and makes the folder with mode
// 0700.
TEST_F(RegistryTest, OpenWithAndWithoutCreate) {
  EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, kMainKey, false));
  EXPECT_FALSE(FileExists(RegistryFolder()));  // reading alone creates nothing

  const auto created = RegKey::Open(Hive::CurrentUser, "\\Software\\Corvane\\Nimbalo\\", true);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->Path(), kMainKey);
  EXPECT_TRUE(created->ValueNames().empty());
  struct stat st {};
  ASSERT_EQ(::stat(RegistryFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // The empty key and its implied parents survive a reload.
  for (const char* path : {"Software", "Software\\Corvane", kMainKey, ""}) {
    EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, path, false)) << path;
  }
  // A prefix of a part's name, such as "Corv", is no key.
  EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, "Software\\Corv", false));

  // A path with an empty part or a line break is not found when reading, and trying to create it
  // throws the message checked below.
  for (const char* bad : {"Software\\\\Corvane", "Soft\nware"}) {
    EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, bad, false)) << bad;
    EXPECT_EQ(ErrorOf([&] { RegKey::Open(Hive::CurrentUser, bad, true); }),
              "Failed to create key '"s + bad + "'");
  }
}

// The batch lands in one write. The later write to PreText wins, "html" replaces Html in its
// place, and the "Other" value stored by a different key in the meantime survives. The stored
// order is therefore Html, Other, PreText, Font.
TEST_F(RegistryTest, BatchWritesEveryValueInOrderAndKeepsOthers) {
  RegKey key = MainKey();
  key.WriteDword("Html", 1);
  MainKey().WriteString("Other", "written meanwhile by another key");

  RegBatch batch;
  batch.WriteString("PreText", "In");
  batch.WriteDword("html", 0);  // replaces "Html" where it stands
  batch.WriteBinary("Font", "\x01");
  batch.WriteString("PreText", "Currently in");  // the later write wins
  key.WriteBatch(batch);
  key.WriteBatch(RegBatch{});  // nothing to write

  const auto stored = RegKey::Open(Hive::CurrentUser, kMainKey, false);
  EXPECT_EQ(stored->ValueNames(), (std::vector<std::string>{"Html", "Other", "PreText", "Font"}));
  EXPECT_EQ(stored->Read("Html")->AsDword(), 0u);
  EXPECT_EQ(stored->Read("PreText")->Data, "Currently in");
  EXPECT_EQ(stored->Read("Font")->Type, RegType::Binary);
  EXPECT_EQ(key.ValueNames(), stored->ValueNames());  // the key sees what it wrote
}

// A key reads the snapshot it opened with and does not see values another key writes later. When
// it writes, it merges with what is stored, so FromSecond comes before FromFirst.
TEST_F(RegistryTest, KeyReadsItsSnapshotUntilItWrites) {
  RegKey first = MainKey();
  RegKey second = MainKey();
  second.WriteString("FromSecond", "2");
  EXPECT_FALSE(first.ValueExists("FromSecond"));
  first.WriteString("FromFirst", "1");
  EXPECT_EQ(first.ValueNames(), (std::vector<std::string>{"FromSecond", "FromFirst"}));

  // A key deleted behind an open key's back comes back with the next write.
  ASSERT_TRUE(RegKey::DeleteKey(Hive::CurrentUser, kMainKey));
  first.WriteString("Again", "3");
  EXPECT_EQ(first.ValueNames(), std::vector<std::string>{"Again"});
  EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, kMainKey, false));
}

// The hand-edited file has a UTF-8 BOM, CRLF line ends, comments, a lower-case root, blanks after
// the bracket and around "=", and leading blanks. It also has hex data wrapped with a backslash
// and a comment between the wrapped lines, upper-case and short dword digits, and a trailing
// comment. Its key section appears twice, and both sections are merged into one key.
TEST_F(RegistryTest, HandEditedFileIsRead) {
  WriteFile(HiveFile(Hive::CurrentUser),
            "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
            "\r\n"
            "; settings typed by hand\r\n"
            "[hkey_current_user\\Software\\Corvane\\Nimbalo]   \r\n"
            "\"UpdateInterval\" = dword:0000001E\r\n"
            "  \"SigFolder\"=\"C:\\Temp\\\\sigs\\\\\"\r\n"
            "\"Font\"=hex:01,02,03,\\\r\n"
            "  04,05,\\\r\n"
            "; a comment inside the wrapped data\r\n"
            "  06\r\n"
            "\"Path\"=hex(2):25,00,41,00,25,00\r\n"
            "\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
            "\"Short\"=dword:1f ; note\r\n"
            "\r\n"
            "\r\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo\\Sigs]\n"
            "\"nb_html.htm\"=\"Default Signature\"\n"
            "[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]\n"
            "\"UPDATEINTERVAL\"=dword:00000005\n");

  auto key = RegKey::Open(Hive::CurrentUser, kMainKey, false);
  ASSERT_TRUE(key);
  // The repeated section adds no new name: "UPDATEINTERVAL" overrides the earlier value but keeps
  // the spelling and place of UpdateInterval.
  EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"UpdateInterval", "SigFolder", "Font",
                                                         "Path", "Multi", "Short"}));
  EXPECT_EQ(key->Read("UpdateInterval")->AsDword(), 5u);  // the later line wins
  // In the file, "\\" becomes one backslash while a lone backslash before T is kept as it stands.
  EXPECT_EQ(key->Read("SigFolder")->Data, "C:\\Temp\\sigs\\");
  EXPECT_EQ(key->Read("Font")->Data, "\x01\x02\x03\x04\x05\x06");
  EXPECT_EQ(key->Read("Path")->Type, RegType::ExpandSz);
  // The hex(2) data has no terminator here, and it still decodes from UTF-16LE to "%A%". The
  // hex(7) data is kept as raw bytes.
  EXPECT_EQ(key->Read("Path")->Data, "%A%");
  EXPECT_EQ(key->Read("Multi")->Type, static_cast<RegType>(7));
  EXPECT_EQ(key->Read("Multi")->Data, "a\0\0\0\0\0"s);
  EXPECT_EQ(key->Read("Short")->AsDword(), 0x1Fu);
  const auto sigs = RegKey::Open(Hive::CurrentUser, kMainKey + "\\Sigs"s, false);
  ASSERT_TRUE(sigs);
  EXPECT_EQ(sigs->Read("nb_html.htm")->Data, "Default Signature");
  EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, "Software", false));

  // Writing keeps everything that was there.
  key->WriteString("CityState", "Somewhere");
  const auto again = RegKey::Open(Hive::CurrentUser, kMainKey, false);
  // The six values read from the file plus CityState make seven.
  EXPECT_EQ(again->ValueNames().size(), 7u);
  EXPECT_EQ(again->Read("Font")->Data, "\x01\x02\x03\x04\x05\x06");
  EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, kMainKey + "\\Sigs"s, false));
}

// A trailing comment that ends in a backslash must not be taken as a line continuation. In the
// last case the text ends at the quote after an escaped backslash, and the semicolon inside the
// quotes starts no comment.
TEST(RegistryHandEdited, CommentEndingInBackslashDoesNotSwallowTheNextValue) {
  struct Case {
    const char* what;
    const char* lines;  // between the key line and "Next"
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"after a text", "\"SigFolder\"=\"/sigs/\" ; was C:\\Sigs\\\n", {"SigFolder", "Next"}},
      {"after a number", "\"Html\"=dword:1 ; see C:\\\n", {"Html", "Next"}},
      {"after wrapped data", "\"Font\"=hex:01,\\\n  02 ; end\\\n", {"Font", "Next"}},
      {"semicolon inside the text", "\"Q\"=\"a ; b\\\\\" ; c\\\n", {"Q", "Next"}},
  };
  for (const Case& c : cases) {
    test::TestHome home;
    WriteFile(HiveFile(Hive::CurrentUser),
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_CURRENT_USER\\A]\n"s +
                  c.lines + "\"Next\"=\"n\"\n");
    const auto key = RegKey::Open(Hive::CurrentUser, "A", false);
    ASSERT_TRUE(key) << c.what;
    EXPECT_EQ(key->ValueNames(), c.names) << c.what;
    // value_or gives empty data when Next is missing, so a failed case reports a mismatch instead
    // of dereferencing an empty result.
    EXPECT_EQ(key->Read("Next").value_or(RegValue{}).Data, "n") << c.what;
  }
}

// A missing file and an empty file both read as an empty hive, with nothing printed to stderr and
// no file set aside.
TEST_F(RegistryTest, MissingOrEmptyFileIsAnEmptyHiveSilently) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, kMainKey, false));
  test::MakeFolders(RegistryFolder());
  WriteFile(HiveFile(Hive::CurrentUser), "");
  EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, kMainKey, false));
  MainKey().WriteDword("x", 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(CorruptCopies().empty());
}

// The inputs cover a missing header, a value before any key, an unterminated string, a bad hex
// digit, a dword over eight digits, trailing text, the wrong hive's root, the key-deletion form, a
// junk line, a lone continuation, and UTF-16 text with the FF FE mark.
TEST(RegistryCorruptFile, IsSetAsideReportedOnceAndTheHiveStartsEmpty) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  const std::vector<std::string> contents = {
      "not a registry file\n",
      "[HKEY_CURRENT_USER\\A]\n\"x\"=\"y\"\n",
      header + "\"x\"=\"value before any key\"\n",
      header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"unterminated\n",
      header + "[HKEY_CURRENT_USER\\A]\n\"x\"=hex:0g\n",
      header + "[HKEY_CURRENT_USER\\A]\n\"x\"=dword:123456789\n",
      header + "[HKEY_CURRENT_USER\\A]\n\"x\"=\"y\" trailing\n",
      header + "[HKEY_LOCAL_MACHINE\\A]\n",
      header + "[-HKEY_CURRENT_USER\\A]\n",
      header + "[HKEY_CURRENT_USER\\A]\njunk\n",
      header + "[HKEY_CURRENT_USER\\A]\n\\\n\n",
      "\xff\xfeW\0i\0n\0d\0o\0w\0s\0"s,
  };
  for (const std::string& content : contents) {
    test::TestHome home;
    const std::string file = HiveFile(Hive::CurrentUser);
    WriteFile(file, content);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(RegKey::Open(Hive::CurrentUser, "A", false)) << content;
    const std::string report = testing::internal::GetCapturedStderr();
    const auto copies = CorruptCopies();
    // Each bad file is moved aside to exactly one corrupt copy holding the same bytes, and the
    // original is gone. One line on stderr names the copy.
    ASSERT_EQ(copies.size(), 1u) << content;
    EXPECT_EQ(ReadFile(copies[0]), content);
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(Lines(report).size(), 1u) << report;
    EXPECT_NE(report.find(copies[0]), std::string::npos) << report;

    testing::internal::CaptureStderr();
    // After that, writing starts a fresh hive silently and does not set aside another copy.
    RegKey::Open(Hive::CurrentUser, "A", true)->WriteString("x", "fresh");
    EXPECT_EQ(RegKey::Open(Hive::CurrentUser, "A", false)->Read("x")->Data, "fresh");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(CorruptCopies().size(), 1u);
  }
}

TEST(RegistryStaleTemporaries, SaveKilledBeforeItsRenameLeavesNothingBehind) {
  test::TestHome home;
  const std::string file = HiveFile(Hive::CurrentUser);
  WriteFile(file,
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"old\"\n");
  // A temporary with this program's prefix but a foreign suffix must be left alone.
  WriteFile(file + ".tmp-1", "not of our naming");
  const auto temporaries = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(RegistryFolder())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("hkcu.reg.tmp-")) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  // The limit is the current file size, and the write of a 100-byte value needs more than that, so
  // end.killed confirms the save process was killed.
  const auto end = test::RunWithFileSizeLimit(fs::file_size(file), test::SizeFault::Kill, [] {
    RegKey::Open(Hive::CurrentUser, "A", false)->WriteString("x", std::string(100, 'n'));
    return 0;
  });
  ASSERT_TRUE(end.killed);
  ASSERT_EQ(temporaries().size(), 2u);  // the half-written one is left by the kill

  // The original file still holds "old", and the next open removes only the half-written
  // temporary, leaving tmp-1.
  EXPECT_EQ(RegKey::Open(Hive::CurrentUser, "A", false)->Read("x")->Data, "old");
  EXPECT_EQ(temporaries(), std::vector<std::string>{"hkcu.reg.tmp-1"});
}

// Parent and child write 40 values each through their own keys at the same time. All 80 must be
// stored, so no save may overwrite the other's values, and no temporary file may remain.
TEST_F(RegistryTest, TwoProcessesWritingNeverLoseValues) {
  constexpr int kWrites = 40;
  // Creates the key, and with it the hive file, before the fork, so both processes start from the
  // same stored key.
  MainKey();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports an exception through its exit status and leaves by _exit, skipping the test
  // framework's teardown in the forked copy.
  if (child == 0) {
    int status = 0;
    try {
      RegKey key = MainKey();
      for (int i = 0; i < kWrites; ++i)
        key.WriteDword("child" + std::to_string(i), i);
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  RegKey key = MainKey();
  for (int i = 0; i < kWrites; ++i)
    key.WriteString("parent" + std::to_string(i), "p");
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const auto result = RegKey::Open(Hive::CurrentUser, kMainKey, false);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->ValueNames().size(), 2u * kWrites);
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_TRUE(result->ValueExists("parent" + std::to_string(i))) << i;
    const auto value = result->Read("child" + std::to_string(i));
    ASSERT_TRUE(value) << i;
    EXPECT_EQ(value->AsDword(), static_cast<std::uint32_t>(i));
  }
  for (const auto& entry : fs::directory_iterator(RegistryFolder())) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Once the folder is broken, writes throw a RegistryError whose message names the value or key. A
// failed batch names its first value and stores none of it, and the key's own view keeps its old
// data.
TEST(RegistryWriteFailure, RaisesTheProgramsMessage) {
  struct Case {
    const char* what;
    // Root ignores file permission bits, so a read-only folder would not stop a write made as
    // root.
    bool needs_permissions;  // a permission check means nothing to root
    void (*break_folder)(const std::string& folder);
  };
  const Case cases[] = {
      {"folder replaced by a file", false,
       [](const std::string& folder) {
         fs::rename(folder, folder + ".moved");
         WriteFile(folder, "not a folder");
       }},
      {"read-only folder", true,
       [](const std::string& folder) {
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       }},
  };
  for (const Case& c : cases) {
    if (c.needs_permissions && ::geteuid() == 0) continue;
    test::TestHome home;
    auto key = RegKey::Open(Hive::CurrentUser, kMainKey, true);
    key->WriteDword("Html", 1);
    c.break_folder(RegistryFolder());

    EXPECT_EQ(ErrorOf([&] { key->WriteDword("Html", 0); }), "Failed to set data for 'Html'")
        << c.what;
    EXPECT_EQ(ErrorOf([&] { key->WriteString("PreText", "x"); }),
              "Failed to set data for 'PreText'")
        << c.what;
    EXPECT_EQ(ErrorOf([&] { RegKey::Open(Hive::CurrentUser, "Software\\New", true); }),
              "Failed to create key 'Software\\New'")
        << c.what;
    RegBatch batch;
    batch.WriteDword("Html", 0);
    batch.WriteString("PreText", "x");
    EXPECT_EQ(ErrorOf([&] { key->WriteBatch(batch); }), "Failed to set data for 'Html'") << c.what;
    EXPECT_EQ(key->Read("Html")->AsDword(), 1u) << c.what;
    EXPECT_FALSE(key->ValueExists("PreText")) << c.what;
    // Only the read-only folder can fail a delete while leaving the file readable, so the stored
    // Html must still read 1. Owner access is then given back to the folder.
    if (c.needs_permissions) {
      EXPECT_EQ(ErrorOf([&] { key->DeleteValue("Html"); }), "Failed to delete value 'Html'");
      EXPECT_EQ(RegKey::Open(Hive::CurrentUser, kMainKey, false)->Read("Html")->AsDword(), 1u);
      fs::permissions(RegistryFolder(), fs::perms::owner_all);
    }
  }
}

}  // namespace
}  // namespace nimbalo
