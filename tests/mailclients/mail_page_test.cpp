// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/mail_page.h"

#include "mailclients/claws_mail.h"
#include "mailclients/evolution.h"
#include "mailclients/kmail.h"
#include "mailclients/mutt.h"
#include "mailclients/registry_signatures.h"
#include "mailclients/thunderbird.h"
#include "mailclients/thunderbird_profile.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "tests/mailclients/mail_fixture.h"

namespace nimbalo {
namespace {

using test::MailTest;

// Builds the two entries FakePage logs when a program's row texts are shown, the box caption and
// then the label, from MailProgramRow, so the expectations follow the table instead of copying its
// strings.
std::vector<std::string> Texts(int index) {
  return {std::string("box ") + MailProgramRow(index).sigClientBoxCaption,
          std::string("label ") + MailProgramRow(index).emailClientCaption};
}

// Ties each row's item text to its index, so reordering or inserting a row in the program table
// fails here.
TEST_F(MailTest, ItemsKeepTheirStoredIndexes) {
  const char* items[] = {"Windows Live Mail (Win7)",
                         "Microsoft Mail (Vista)",
                         "Outlook Express",
                         "Mozilla Thunderbird",
                         "Microsoft Outlook",
                         "Other",
                         "Evolution",
                         "KMail",
                         "Claws Mail",
                         "mutt / NeoMutt"};
  // The list length must equal kMailProgramCount at compile time, so a row added to the table
  // without being added here stops the build.
  static_assert(std::size(items) == kMailProgramCount);
  for (int i = 0; i < kMailProgramCount; ++i)
    EXPECT_STREQ(MailProgramRow(i).item, items[i]);
}

// Thunderbird: the folder goes back to the data folder's sigs before prefs.js is written.
TEST_F(MailTest, ThunderbirdResetsTheFolderThenImports) {
  // profiles.ini marks profile "p" as the default by a relative path, and prefs.js exists there so
  // the import has a file to edit.
  const std::string tb = ThunderbirdFolder();
  test::WriteFile(tb + "profiles.ini", "[Profile0]\nDefault=1\nPath=p\n");
  test::WriteFile(tb + "p/prefs.js", "// prefs\n");
  // Option and edit both start outside the data folder's sigs, so the reset checked below can be
  // seen.
  Options.SigFolder = "/d/Sigs/";
  page_.folder = "/d/Sigs/";
  // The prompt has no scripted answers, so the shutdown question gets Ok.
  EXPECT_TRUE(MailProgBoxChange(kMozillaThunderbird, page_, prompt_, closer_));

  EXPECT_EQ(Options.SigFolder, DataFolder + "sigs/");
  // Unlike Outlook, the texts come before the folder; the confirmation keeps "\n\r" exactly as the
  // routine writes it, and "configured" is logged again after the import.
  std::vector<std::string> expected{"configured"};
  for (const auto& text : Texts(kMozillaThunderbird))
    expected.push_back(text);
  expected.push_back("folder " + DataFolder + "sigs/");
  expected.push_back("Confirm: " + std::string(kThunderbirdShutdownQuestion));
  expected.push_back("Nimbalo: Signature imported to Thunderbird..\n\rThunderbird profile: " + tb +
                     "p");
  expected.push_back("configured");
  EXPECT_EQ(log_, expected);
  // page_.html is true by default, so the .htm signature is the one expected in prefs.js.
  EXPECT_NE(test::ReadFile(tb + "p/prefs.js").find(DataFolder + "sigs/SIG_nb_default.htm"),
            std::string::npos);
}

// Here the folder entry comes before the texts, and the Outlook signatures folder goes only into
// the edit, not into Options.
TEST_F(MailTest, OutlookOnlyChangesTheFolderEdit) {
  const std::string stored = Options.SigFolder;
  MailProgBoxChange(kMicrosoftOutlook, page_, prompt_, closer_);
  std::vector<std::string> expected{"configured",
                                    "folder " + AppDataFolder() + "/Microsoft/Signatures/"};
  for (const auto& text : Texts(kMicrosoftOutlook))
    expected.push_back(text);
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(Options.SigFolder, stored);
}

// Each case starts the edit at "/unsaved/edit/", and the folder entry expected is
// Options.SigFolder, so the unsaved edit is overwritten with the stored option.
TEST_F(MailTest, OtherAndTheRegistryProgramsFollowTheirRows) {
  struct Case {
    int index;
    std::vector<std::string> after;  // what follows the texts and the folder
  };
  // Other logs nothing after the folder; each registry program asks for the window to close,
  // confirms its import with no caption but "Nimbalo", and marks the page configured again.
  const Case cases[] = {
      {kOtherMailProgram, {}},
      {kWindowsLiveMail,
       {"close outlook express browser class", std::string("Nimbalo: ") + kLiveMailImported,
        "configured"}},
      {kMicrosoftMail,
       {"close outlook express browser class", std::string("Nimbalo: ") + kWindowsMailImported,
        "configured"}},
      {kOutlookExpress,
       {"close outlook express browser class", std::string("Nimbalo: ") + kOutlookExpressImported,
        "configured"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Log and edit are reset per case; the registry written by earlier cases stays for the check
    // after the loop.
    log_.clear();
    page_.folder = "/unsaved/edit/";
    EXPECT_TRUE(MailProgBoxChange(c.index, page_, prompt_, closer_));
    std::vector<std::string> expected{"configured"};
    for (const auto& text : Texts(c.index))
      expected.push_back(text);
    expected.push_back("folder " + Options.SigFolder);
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(log_, expected);
  }
  // The import used the folder just put into the edit.
  const auto record = RegKey::Open(
      Hive::CurrentUser, "Software\\Microsoft\\Windows Live Mail\\signatures\\00000000", false);
  // No Default Signature existed in the fresh registry, so the record is the first id, 00000000.
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Read("file")->Data, Options.SigFolder + "SIG_nb_default.htm");
}

// The Linux mail programs follow the page's order: texts, the folder, then the set-up, which
// tells when the program's settings are missing.
TEST_F(MailTest, LinuxProgramsShowTheirTextsThenSetUp) {
  // The test home holds no settings for any of the four programs, so each one warns with its own
  // message.
  struct Case {
    int index;
    const char* warning;
  };
  for (const Case& c :
       {Case{kEvolution, kEvolutionNoAccount}, Case{kKMail, kKMailNoIdentity},
        Case{kClawsMail, kClawsMailNoAccount}, Case{kMuttNeoMutt, kMuttNoConfiguration}}) {
    SCOPED_TRACE(c.index);
    log_.clear();
    page_.folder = "/unsaved/edit/";
    // A missing configuration makes the change return false, though the page is still marked
    // configured first.
    EXPECT_FALSE(MailProgBoxChange(c.index, page_, prompt_, closer_));
    std::vector<std::string> expected{"configured"};
    for (const auto& text : Texts(c.index))
      expected.push_back(text);
    expected.push_back("folder " + Options.SigFolder);
    expected.push_back("Warning: " + std::string(c.warning));
    EXPECT_EQ(log_, expected);
  }
  // A single account section in accountrc is enough for Claws Mail to succeed and end with
  // "configured".
  test::WriteFile(ClawsMailFolder() + "accountrc", "[Account: 1]\nname=A\n");
  log_.clear();
  EXPECT_TRUE(MailProgBoxChange(kClawsMail, page_, prompt_, closer_));
  EXPECT_EQ(log_.back(), "configured");
}

// Index -1 means no item chosen: false, no texts, no folder, no prompt.
TEST_F(MailTest, NoItemOnlyMarksTheChoice) {
  EXPECT_FALSE(MailProgBoxChange(-1, page_, prompt_, closer_));
  EXPECT_EQ(log_, std::vector<std::string>{"configured"});
}

// Showing the page logs only the row texts, never "configured" or the folder; -1 and
// kMailProgramCount are out of range and log nothing, and on a new installation the combo gets its
// hint text instead.
TEST_F(MailTest, ShowingThePageNeverConfiguresAgain) {
  AdvTabSheet5Show(kOutlookExpress, page_);
  EXPECT_EQ(log_, Texts(kOutlookExpress));
  log_.clear();
  AdvTabSheet5Show(-1, page_);
  AdvTabSheet5Show(kMailProgramCount, page_);
  EXPECT_TRUE(log_.empty());
  NewInstallation = true;
  AdvTabSheet5Show(kOutlookExpress, page_);
  EXPECT_EQ(log_, std::vector<std::string>{"combo Select your mail client here"});
  // Showing the page must not create the registry hive file.
  EXPECT_FALSE(test::FileExists(HiveFile(Hive::CurrentUser)));
}

// The name goes to the clipboard function given, then an Information box confirms; an empty name
// is copied and confirmed the same way.
TEST_F(MailTest, CopySigFilenameCopiesThenConfirms) {
  for (const std::string& name : {DataFolder + "sigs/SIG_nb_default.htm", std::string()}) {
    log_.clear();
    HIGButton5Click(
        name, [&](const std::string& text) { log_.push_back("clipboard " + text); }, prompt_);
    EXPECT_EQ(log_, (std::vector<std::string>{"clipboard " + name,
                                              "Information: Sig File Copied to Clipboard .."}));
    // icons is never cleared, so back() is the box from this iteration.
    EXPECT_EQ(prompt_.icons.back(), PromptIcon::Information);
  }
}

}  // namespace
}  // namespace nimbalo
