// SPDX-License-Identifier: GPL-3.0-or-later
// What the four Linux mail programs' set-ups share, run on a fixture of each program's real
// settings file: the first set-up, a second one, the program running, no settings.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "mailclients/claws_mail.h"
#include "mailclients/config_write.h"
#include "mailclients/evolution.h"
#include "mailclients/kmail.h"
#include "mailclients/mutt.h"
#include "platform/folders.h"
#include "tests/mailclients/mail_fixture.h"
#include "tests/support/fake_program.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

namespace fs = std::filesystem;

// One parameter of the suite: how to run a program's set-up, where its settings file is, the file
// the user had, and what the file must hold after the first set-up.
struct LinuxMailProgram {
  const char* name;
  std::function<ImportResult(MailPageView&, Prompt&)> import;
  std::function<std::string()> file;  // the settings file the set-up edits
  // The user's file, with unusual line ends and text that is not ASCII.
  std::string fixture;
  // Maps the written signature's path to the exact bytes expected after the first set-up; one
  // entry ignores the path because its file names the signature by an id.
  std::function<std::string(const std::string& sig)> edited;
  // The executable name FakeProgram starts, so the set-up sees the program running.
  const char* process;
  const char* running;  // the refusal while it runs; nullptr: never refused
  // The warning expected when no settings file exists.
  const char* missing;
};

// Lets gtest print a parameter by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const LinuxMailProgram& program) {
  return out << program.name;
}

const LinuxMailProgram kPrograms[] = {
    {"Claws Mail", ImportClawsMail, [] { return ClawsMailFolder() + "accountrc"; },
     "[Account: 1]\r\naccount_name=J\xC3\xBCrgen\r\nis_default=1\r\nsignature_type=1\r\n"
     "signature_path=~/.sig\r\nauto_signature=0\r\nsignature_separator=-- \r\n\r\n"
     "[Account: 2]\r\nsignature_type=1\r\nsignature_path=/other\r\n",
     [](const std::string& sig) {
       // Account 1 is the one with is_default=1, so its three signature keys are rewritten in
       // place with CR LF kept, and account 2 stays as it was.
       return "[Account: 1]\r\naccount_name=J\xC3\xBCrgen\r\nis_default=1\r\nsignature_type=0\r\n"
              "signature_path=" +
              sig +
              "\r\nauto_signature=1\r\nsignature_separator=-- \r\n\r\n"
              "[Account: 2]\r\nsignature_type=1\r\nsignature_path=/other\r\n";
     },
     "claws-mail", kClawsMailRunning, kClawsMailNoAccount},
    {"KMail", ImportKMail, KMailIdentitiesFile,
     "[General]\nDefault Identity=222\n\n[Identity #0]\nName=Zo\xC3\xAB\nuoid=111\n\n"
     "[Identity #1]\rName=J\xC3\xBCrgen\rSignature Type=inline\rInline Signature=Gr\xC3\xBC\xC3\x9F"
     "e\ruoid=222\r",
     [](const std::string& sig) {
       // Default Identity=222 selects Identity #1: its Signature Type is rewritten in place with
       // its lone CR, while the two missing keys are appended with LF ends.
       return "[General]\nDefault Identity=222\n\n[Identity #0]\nName=Zo\xC3\xAB\nuoid=111\n\n"
              "[Identity #1]\rName=J\xC3\xBCrgen\rSignature Type=file\rInline Signature=Gr\xC3\xBC"
              "\xC3\x9F"
              "e\ruoid=222\rSignature File=" +
              sig + "\nSignature Enabled=true\n";
     },
     "kmail", kKMailRunning, kKMailNoIdentity},
    {"Evolution", ImportEvolution, [] { return EvolutionFolder() + "sources/1a2b3c.source"; },
     "[Data Source]\r\nDisplayName=J\xC3\xBCrgen <j@example.org>\r\nEnabled=true\r\nParent=\r\n"
     "\r\n[Mail Identity]\r\nAddress=j@example.org\r\nName=J\xC3\xBCrgen\r\nSignatureUid=none",
     [](const std::string&) {
       // Only SignatureUid changes, to a fixed id, and the last line still has no line end.
       return "[Data Source]\r\nDisplayName=J\xC3\xBCrgen <j@example.org>\r\nEnabled=true\r\n"
              "Parent=\r\n\r\n[Mail Identity]\r\nAddress=j@example.org\r\nName=J\xC3\xBCrgen\r\n"
              "SignatureUid=nimbalo-weather-signature";
     },
     "evolution", kEvolutionRunning, kEvolutionNoAccount},
    {"mutt", ImportMutt, [] { return HomeFolder() + "/.muttrc"; },
     "# mutt \xE2\x80\x93 J\xC3\xBCrgen's settings\r\nset signature = ~/.signature  # old\r\n"
     "set from=\"J\xC3\xBCrgen <j@example.org>\"\r\nsource ~/.mutt/colors",
     [](const std::string& sig) {
       // The set line gets the quoted path and loses the blanks around "=", while the comment
       // after it, with its two blanks, stays.
       return "# mutt \xE2\x80\x93 J\xC3\xBCrgen's settings\r\nset signature=\"" + sig +
              "\"  # old\r\nset from=\"J\xC3\xBCrgen <j@example.org>\"\r\nsource ~/.mutt/colors";
     },
     "neomutt", nullptr, kMuttNoConfiguration},
};

class LinuxMailTest : public test::MailTest,
                      public ::testing::WithParamInterface<LinuxMailProgram> {
 protected:
  // The first test checks that this file comes back at Sig() as UTF-8 with LF ends.
  void SetUp() override {
    MailTest::SetUp();
    // The text signature the generator wrote last, in Windows-1252.
    test::WriteFile(DataFolder + "sigs/SIG_nb_text.txt",
                    "Alabaster 44\xB0"
                    "F\r\n");
  }
  ImportResult Import() { return GetParam().import(page_, prompt_); }
  std::string File() const { return GetParam().file(); }
  std::string Sig() const { return DataFolder + "sigs/SIG_nb_default.utf8.txt"; }
  // The entry with no refusal text is confirmed under its shared name, the others by their own.
  std::string Confirmation() const {
    return std::string("Nimbalo: Signature imported to ") +
           (GetParam().running == nullptr ? "mutt / NeoMutt" : GetParam().name) + "..";
  }
};

// The backup must hold the fixture itself and both files keep mode 0640. In the signature CR LF
// becomes LF and the one byte above 127 becomes two bytes; the log is the confirmation and then
// "configured", shown once without an icon.
TEST_P(LinuxMailTest, FirstSetUpKeepsEveryOtherByteAndTheOriginal) {
  test::WriteFile(File(), GetParam().fixture);
  ::chmod(File().c_str(), 0640);
  ASSERT_EQ(Import(), ImportResult::Written);
  EXPECT_EQ(test::ReadFile(File()), GetParam().edited(Sig()));
  EXPECT_EQ(test::ReadFile(File() + ".nimbalo-backup"), GetParam().fixture);
  EXPECT_EQ(fs::status(File()).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(File() + ".nimbalo-backup").permissions(), fs::perms(0640));
  EXPECT_EQ(test::ReadFile(Sig()),
            "Alabaster 44\xC2\xB0"
            "F\n");
  EXPECT_EQ(log_, (std::vector<std::string>{Confirmation(), "configured"}));
  EXPECT_EQ(prompt_.icons, std::vector<PromptIcon>{PromptIcon::None});
}

// Again on the edited file: not a byte changes. Again after the program put its own values
// back: the same edit, and the backup still holds the user's first file.
TEST_P(LinuxMailTest, SetUpAgain) {
  test::WriteFile(File(), GetParam().fixture);
  ASSERT_EQ(Import(), ImportResult::Written);
  const std::string once = test::ReadFile(File());
  ASSERT_EQ(Import(), ImportResult::Written);
  EXPECT_EQ(test::ReadFile(File()), once);

  // Writing the fixture again stands for the program putting its own values back; the backup
  // written here must survive this later run untouched.
  test::WriteFile(File(), GetParam().fixture);
  test::WriteFile(File() + ".nimbalo-backup", "the user's first file");
  ASSERT_EQ(Import(), ImportResult::Written);
  EXPECT_EQ(test::ReadFile(File()), once);
  EXPECT_EQ(test::ReadFile(File() + ".nimbalo-backup"), "the user's first file");
}

// A set-up run with sudo leaves the user's file, its backup and what it adds the user's.
TEST_P(LinuxMailTest, RunAsRootKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  constexpr uid_t kUser = 4242;
  constexpr gid_t kGroup = 4343;
  test::WriteFile(File(), GetParam().fixture);
  const std::string folder = fs::path(File()).parent_path().string();
  // The settings file, its folder and the folder above it go to the test uid and gid; every path
  // in made must then carry the same ids, including the three extra paths one program's set-up
  // adds.
  for (const std::string& path : {File(), folder, fs::path(folder).parent_path().string()})
    ASSERT_EQ(::chown(path.c_str(), kUser, kGroup), 0) << path;
  ASSERT_EQ(Import(), ImportResult::Written);
  std::vector<std::string> made = {File(), File() + ".nimbalo-backup"};
  if (GetParam().process == std::string("evolution")) {
    made.push_back(EvolutionFolder() + "signatures");
    made.push_back(EvolutionFolder() + "signatures/nimbalo-weather-signature");
    made.push_back(EvolutionFolder() + "sources/nimbalo-weather-signature.source");
  }
  for (const std::string& path : made) {
    // lstat checks the owner of a link itself, not of its target.
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_uid, kUser) << path;
    EXPECT_EQ(st.st_gid, kGroup) << path;
  }
}

TEST_P(LinuxMailTest, WhileTheProgramRuns) {
  test::WriteFile(File(), GetParam().fixture);
  // The fake process lives until the end of the test; a program with a refusal text must leave its
  // file as it was, make no backup and log only the warning.
  test::FakeProgram running(home_.Root() + "/bin", GetParam().process, home_.Root());
  if (GetParam().running == nullptr) {
    // mutt never writes its start-up files and reads them when it starts.
    EXPECT_EQ(Import(), ImportResult::Written);
    EXPECT_EQ(test::ReadFile(File()), GetParam().edited(Sig()));
    return;
  }
  EXPECT_EQ(Import(), ImportResult::Running);
  EXPECT_EQ(log_, std::vector<std::string>{"Warning: " + std::string(GetParam().running)});
  EXPECT_EQ(test::ReadFile(File()), GetParam().fixture);
  EXPECT_FALSE(test::FileExists(File() + ".nimbalo-backup"));
  EXPECT_FALSE(page_.configured);
}

// No settings file is written, so the set-up must stop with the missing-settings warning and not
// even create the signature file.
TEST_P(LinuxMailTest, MissingSettingsAreNamed) {
  EXPECT_EQ(Import(), ImportResult::NoConfiguration);
  EXPECT_EQ(log_, std::vector<std::string>{"Warning: " + std::string(GetParam().missing)});
  EXPECT_FALSE(page_.configured);
  EXPECT_FALSE(test::FileExists(Sig()));
}

// The programs keep their settings as UTF-8 lines: a folder name that is neither stops the
// set-up before anything is written.
TEST_P(LinuxMailTest, SignatureNameTheProgramCannotReadIsAnError) {
  test::WriteFile(File(), GetParam().fixture);
  // One folder name is not valid UTF-8 and the other would split a settings line in two; each must
  // throw with the settings file still the fixture.
  for (const std::string folder : {"/tmp/caf\xE9/", "/tmp/two\nlines/"}) {
    page_.folder = folder;
    EXPECT_THROW(Import(), std::runtime_error) << folder;
    EXPECT_EQ(test::ReadFile(File()), GetParam().fixture);
    EXPECT_FALSE(page_.configured);
  }
}

// gtest test names may hold only letters, digits and underscores, so blanks in program names are
// removed.
INSTANTIATE_TEST_SUITE_P(Programs, LinuxMailTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& program) {
                           std::string name = program.param.name;
                           std::erase(name, ' ');
                           return name;
                         });

// A settings file that cannot be read is named with the reader's reason: a folder leaves
// errno as it was, which once gave "Success".
TEST(ReadConfigFile, NamesTheReadersReason) {
  const test::TestHome home;
  const std::string folder = home.Root() + "/accountrc";
  // A folder stands where a settings file is expected.
  fs::create_directories(folder);
  const std::string expected = "Cannot open file \"" + folder + "\". not a regular file";
  for (const bool missingIsNone : {false, true}) {
    // errno is cleared before each call, so a message built from errno would not give the expected
    // reason; both readers must name the folder and say "not a regular file".
    errno = 0;
    try {
      if (missingIsNone) {
        ReadConfigFileIfAny(folder);
      } else {
        ReadConfigFile(folder);
      }
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
  }
  // A path that does not exist is no error for the IfAny reader: it returns nullopt.
  EXPECT_EQ(ReadConfigFileIfAny(home.Root() + "/missing"), std::nullopt);
}

}  // namespace
}  // namespace nimbalo
