// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " Email Tools " page driven as a user does, with every message box
// answered through the prompt interface, in a private home with fixtures of the mail
// programs' own files.
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/startup.h"
#include "base/myutil.h"
#include "base/paths.h"
#include "config/options.h"
#include "mailclients/claws_mail.h"
#include "mailclients/mail_page.h"
#include "mailclients/mutt.h"
#include "mailclients/registry_signatures.h"
#include "mailclients/thunderbird.h"
#include "mailclients/thunderbird_profile.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "signature/utf8_signature.h"
#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"
#include "ui/qt_text.h"
#include "ui/settings_frm.h"
#include "ui/settings_page_city.h"
#include "ui/settings_page_email.h"
#include "ui/settings_page_signature.h"

namespace nimbalo {

namespace {

// Opens the program's main key under the current user, creating it when absent, so a test can
// store settings such as CityState, MailProgram or SigFolder before LoadSettings reads them.
RegKey MainKey() {
  return *RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
}

// Opens without creating, so checking a value never brings a key into being; an absent key or
// value gives "<missing>", which fails a comparison with a readable value instead of stopping the
// test.
std::string RegText(const std::string& key, const std::string& name) {
  const auto open = RegKey::Open(Hive::CurrentUser, key, /*create=*/false);
  const auto value = open ? open->Read(name) : std::nullopt;
  return value ? value->Data : "<missing>";
}

// An absent key or value reads as 0xFFFFFFFF, which differs from the 2 and 3 the record checks
// expect, so a missing DWORD fails the comparison.
std::uint32_t RegDword(const std::string& key, const std::string& name) {
  const auto open = RegKey::Open(Hive::CurrentUser, key, /*create=*/false);
  const auto value = open ? open->Read(name) : std::nullopt;
  return value ? value->AsDword() : 0xFFFFFFFF;
}

// Stands in for the form's host: SaveAndApply writes the form's controls through SaveSettings and
// reloads them, and MakeSigNow does nothing, so choosing a program never generates a signature
// here.
class Opener : public SettingsHost {
 public:
  void SaveAndApply(const SettingsControls& controls) override {
    // Saving comes before loading so that Options afterwards holds what was just stored; the tests
    // read Options.SigFolder and Options.MailProgram right after this call.
    SaveSettings(controls, run_entry_);
    LoadSettings();
  }
  void MakeSigNow() override {}

 private:
  // Both calls are ignored, so saving settings leaves no run entry anywhere.
  class NoRunEntry : public RunEntry {
   public:
    void AddRunEntry(const std::string&, const std::string&) override {}
    void RemoveRunEntry(const std::string&) override {}
  } run_entry_;
};

// The one-second wait for a mail program's windows passes in a few turns of the event loop.
std::uint32_t fake_ticks = 0;
// Each read moves the clock 50 forward, so a wait measured against this source ends after a
// bounded number of reads rather than after real time; twenty reads cover 1000.
std::uint32_t FastTicks() {
  return fake_ticks += 50;
}

// A Thunderbird that holds its profile as the real one does: the "lock" link to
// "address:+pid" and a lock on ".parentlock" (an open-file-description lock, which the
// running check sees even from this process).
class RunningThunderbird {
 public:
  // Writes an empty .parentlock, opens it, takes the write lock and makes the dangling "lock"
  // link; any failing step throws, so no test runs against a half-made lock.
  explicit RunningThunderbird(const std::string& profile) : link_(profile + "/lock") {
    test::WriteFile(profile + "/.parentlock", "");
    fd_ = ::open((profile + "/.parentlock").c_str(), O_RDWR | O_CLOEXEC);
    // The braces zero l_start and l_len, and an l_len of 0 locks from offset 0 to the end of the
    // file and beyond, so the whole file is held.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // The link's target does not exist; only the link's text matters, so symlink succeeds without
    // it.
    if (fd_ < 0 || ::fcntl(fd_, F_OFD_SETLK, &lock) != 0 ||
        ::symlink("127.0.1.1:+4242", link_.c_str()) != 0)
      throw std::runtime_error("cannot make the running Thunderbird's lock");
  }
  // Closing the descriptor drops the open-file-description lock; the link goes too, while the
  // empty .parentlock file stays in the profile.
  ~RunningThunderbird() {
    ::close(fd_);
    ::unlink(link_.c_str());
  }
  // A copy would close the same descriptor and unlink the same link a second time, so copying is
  // not allowed.
  RunningThunderbird(const RunningThunderbird&) = delete;
  RunningThunderbird& operator=(const RunningThunderbird&) = delete;

 private:
  // Kept so the destructor can unlink the same path the constructor made.
  std::string link_;
  // Stays -1 when open fails, and the constructor throws in that case.
  int fd_ = -1;
};

// A profile as Thunderbird 68 and later leave it: the [Install] section names the profile
// in use, the legacy default is an empty one.
constexpr const char* kProfilesIni =
    "[Install4F96D1932A9F858E]\r\nDefault=abcd.default-release\r\nLocked=1\r\n\r\n"
    "[Profile1]\r\nName=default\r\nIsRelative=1\r\nPath=efgh.default\r\nDefault=1\r\n\r\n"
    "[Profile0]\r\nName=default-release\r\nIsRelative=1\r\nPath=abcd.default-release\r\n\r\n"
    "[General]\r\nStartWithLastProfile=1\r\nVersion=2\r\n";
// The prefs.js of the profile in use, with a single identity, id1: the untouched cases expect
// exactly this text back, and the written cases expect it unchanged with three lines appended.
constexpr const char* kPrefsJs =
    "// Mozilla User Preferences\n\n"
    "user_pref(\"mail.identity.id1.fullName\", \"J\xC3\xBCrgen\");\n"
    "user_pref(\"mail.identity.id1.useremail\", \"j@example.org\");\n";

// The label's text as the user reads it: the texts' CR LF pairs are line breaks.
QString Shown(const char* text) {
  // Each CR LF pair becomes one LF, so "a\r\nb" is shown as "a\nb"; a "\n\r" pair contains no CR
  // LF and is left as it stands.
  return FromCp1252(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

// Each slot with a _data twin runs once per data row, and init and cleanup run around every run,
// so each test starts in a new private home with no form open.
class EmailPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void listsEveryMailProgram();
  void reopeningShowsTheStoredChoiceWithoutConfiguring_data();
  void reopeningShowsTheStoredChoiceWithoutConfiguring();
  void firstRunAsksForAChoiceAndKeepsIt();
  void thunderbird_data();
  void thunderbird();
  void thunderbirdChosenAgainAfterItWasClosed();
  void linuxMailPrograms_data();
  void linuxMailPrograms();
  void windowsMailProgramsWriteTheirRecords_data();
  void windowsMailProgramsWriteTheirRecords();
  void outlookChangesOnlyTheFolderUntilOk();
  void otherPutsTheStoredFolderBack();
  void setUpErrorReachesTheErrorReportAfterTheTexts();

 private:
  // Destroys any form still open before building a new one, then waits until the window is active;
  // QVERIFY returns from the function it is in, so it sits in a lambda, and a failure is recorded
  // while the form is still returned.
  TSettingsFrm& Open();
  // Chooses item `index` in the list's pop-up, as a user does with the mouse or the keys.
  void Choose(int index);
  // Valid only after Open has built a form; both accessors go through frm_.
  TEmailPage& Page() { return *frm_->EmailPage; }
  TSignaturePage& Sig() { return *frm_->SignaturePage; }
  void ExpectTexts(const QString& caption, const QString& label);

  // Made anew by init and dropped last by cleanup, so every file and registry value a test writes
  // lives only for that test.
  std::unique_ptr<test::TestHome> home_;
  // Records every message box as a call and answers from Answers; init resets it so calls and
  // answers never carry over between tests.
  test::ScriptedPrompt prompt_;
  // Declared before frm_, so when the test object is destroyed the form built on this host goes
  // first.
  Opener opener_;
  std::unique_ptr<TSettingsFrm> frm_;
};

// The private home comes first so the folders and the stored settings that follow are made inside
// it; CityState is stored before LoadSettings, and the Linux test's signature text names the same
// city.
void EmailPageTest::init() {
  home_ = std::make_unique<test::TestHome>();
  FixFolders();
  test::CopyStationCatalogue(NIMBALO_DATA_DIR);
  test::MakeFolders(DataFolder + "sigs");
  MainKey().WriteString("CityState", "Alabaster, Alabama");
  LoadSettings();
  prompt_ = {};
  SetUiPrompt(&prompt_);
  SetTickSource(&FastTicks);
}

// The form goes first, while the scripted prompt and the fast clock are still installed, so
// anything it does while closing still reaches them; the home is removed last, after nothing uses
// it.
void EmailPageTest::cleanup() {
  frm_.reset();
  SetTickSource(nullptr);
  SetUiPrompt(nullptr);
  home_.reset();
}

TSettingsFrm& EmailPageTest::Open() {
  frm_.reset();
  frm_ = std::make_unique<TSettingsFrm>(opener_);
  frm_->show();
  frm_->activateWindow();
  [&] { QVERIFY(QTest::qWaitForWindowActive(frm_.get())); }();
  return *frm_;
}

// Going through the pop-up and Return makes the box emit activated, which it emits even when the
// chosen item is already current; setting the index directly would not.
void EmailPageTest::Choose(int index) {
  QComboBox* box = Page().MailProgBox;
  box->showPopup();
  QAbstractItemView* list = box->view();
  list->setCurrentIndex(list->model()->index(index, 0));
  QTest::keyClick(list, Qt::Key_Return);
  // A failure here returns from Choose only; the calling test goes on and reports its own
  // mismatches as well.
  QCOMPARE(box->currentIndex(), index);
  QVERIFY(!list->isVisible());
}

// The group box's title and the label under it are the two texts a choice changes.
void EmailPageTest::ExpectTexts(const QString& caption, const QString& label) {
  QCOMPARE(Page().SigClientBox->title(), caption);
  QCOMPARE(Page().EmailClientCaption->text(), label);
}

// The item order fixes the indices the other tests use: 2 is Outlook Express, 3 Thunderbird, 4
// Microsoft Outlook, 5 Other and 8 Claws Mail, as the stored values in the reopening rows show.
void EmailPageTest::listsEveryMailProgram() {
  Open();
  QComboBox* box = Page().MailProgBox;
  QCOMPARE(box->count(), kMailProgramCount);
  const QStringList items = {"Windows Live Mail (Win7)",
                             "Microsoft Mail (Vista)",
                             "Outlook Express",
                             "Mozilla Thunderbird",
                             "Microsoft Outlook",
                             "Other",
                             "Evolution",
                             "KMail",
                             "Claws Mail",
                             "mutt / NeoMutt"};
  for (int i = 0; i < kMailProgramCount; ++i)
    QCOMPARE(box->itemText(i), items[i]);
  // Not editable, so typing cannot add an item or leave text that matches none.
  QVERIFY(!box->isEditable());
  // Every step through a closed list sets a program up: the list never has the focus before
  // the user puts it there, so an arrow key meant for another control changes nothing.
  QVERIFY(QApplication::focusWidget() != box);
  QCOMPARE(Page().CGroupBox7->title(), QStringLiteral("Import Signature Tools"));
  QCOMPARE(Page().Label13->text(), QStringLiteral("Choose your email program"));
  QCOMPARE(box->toolTip(), QStringLiteral("Selecting your default mail program allows you to "
                                          "switch active signatures from the notification area"));
  QCOMPARE(Page().HIGButton5->text(), QStringLiteral("Copy Sig Filename to Clipboard"));
}

// Each row stores an index in the registry before the form opens, together with the texts the page
// must show for it.
void EmailPageTest::reopeningShowsTheStoredChoiceWithoutConfiguring_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("label");
  QTest::newRow("Outlook Express")
      << 2 << "Outlook Express client selected"
      << " Outlook Express settings have been imported\n If you create a new message now in "
         "Outlook Express, you should see your new signature.";
  QTest::newRow("Thunderbird")
      << 3 << "Mozilla Thunderbird client selected"
      << " Mozilla Thunderbird settings have been imported\n If you create a new message now in "
         "Mozilla Thunderbird, you should see your new signature.\n However, if you see no "
         "signature, please close Thunderbird and choose Mozilla Thunderbird above again..";
  QTest::newRow("Claws Mail") << 8 << "Claws Mail client selected"
                              << " Claws Mail settings have been imported\n If you create a new "
                                 "message now in Claws Mail, you should see your new signature.\n "
                                 "However, if you see no signature, please close Claws Mail and "
                                 "choose Claws Mail above again..";
  // An index no item has (a first run saved without a choice) leaves the first texts.
  QTest::newRow("none") << -1 << " PLEASE SELECT YOUR EMAIL CLIENT ABOVE "
                        << " \n\n                PLEASE SELECT YOUR EMAIL PROGRAM FOR PROPER "
                           "NIMBALO OPERATION!";
}

// The accountrc written first lets the last check prove that reopening with Claws Mail (8) stored
// leaves its file untouched; LoadSettings runs after the DWORD is written so Options has it before
// the form reads it.
void EmailPageTest::reopeningShowsTheStoredChoiceWithoutConfiguring() {
  QFETCH(int, stored);
  QFETCH(QString, caption);
  QFETCH(QString, label);
  test::WriteFile(ClawsMailFolder() + "accountrc", "[Account: 1]\nis_default=1\n");
  MainKey().WriteDword("MailProgram", static_cast<std::uint32_t>(stored));
  LoadSettings();
  TSettingsFrm& frm = Open();
  QCOMPARE(Page().MailProgBox->currentIndex(), stored);
  ExpectTexts(caption, label);
  // Showing the page again neither configures nor changes anything.
  frm.PageControl->setCurrentWidget(frm.CityPage);
  frm.PageControl->setCurrentWidget(frm.EmailPage);
  ExpectTexts(caption, label);
  // No prompt, no configured flag and no Identities key together show that no program was set up,
  // Outlook Express included.
  QVERIFY(prompt_.Calls.empty());
  QVERIFY(!frm.MailClientConfigured);
  QVERIFY(!RegKey::Open(Hive::CurrentUser, "Identities", false));
  QCOMPARE(test::ReadFile(ClawsMailFolder() + "accountrc"),
           std::string("[Account: 1]\nis_default=1\n"));
}

// Deleting the main key makes LoadSettings report a new installation, even though MailProgram 3 is
// written into the recreated key; the box still starts at -1 with its placeholder.
void EmailPageTest::firstRunAsksForAChoiceAndKeepsIt() {
  RegKey::DeleteKey(Hive::CurrentUser, kMainKey);
  MainKey().WriteDword("MailProgram", 3);  // left from an earlier installation
  LoadSettings();
  QVERIFY(NewInstallation);
  TSettingsFrm& frm = Open();
  QComboBox* box = Page().MailProgBox;
  QCOMPARE(box->currentIndex(), -1);
  QCOMPARE(box->placeholderText(), QStringLiteral("Select your mail client here"));
  const QString caption = QStringLiteral(" PLEASE SELECT YOUR EMAIL CLIENT ABOVE ");
  const QString label = QStringLiteral(
      " \n\n                PLEASE SELECT YOUR EMAIL PROGRAM FOR PROPER NIMBALO OPERATION!");
  ExpectTexts(caption, label);
  frm.PageControl->setCurrentWidget(frm.CityPage);
  frm.PageControl->setCurrentWidget(frm.EmailPage);
  QCOMPARE(box->currentIndex(), -1);
  ExpectTexts(caption, label);
  QVERIFY(!frm.MailClientConfigured);

  // Other (5) is set up without any message box, and the configured flag is set at once.
  Choose(kOtherMailProgram);
  QVERIFY(frm.MailClientConfigured);
  QVERIFY(prompt_.Calls.empty());
  const QString otherCaption = QStringLiteral("Other email clients selected");
  const QString otherLabel = QStringLiteral(
      " You have selected the other email clients option\n Please see the instruction box "
      "below for further help in configuring your client.");
  ExpectTexts(otherCaption, otherLabel);
  // Showing the page again keeps the choice and what it said.
  frm.PageControl->setCurrentWidget(frm.SignaturePage);
  frm.PageControl->setCurrentWidget(frm.EmailPage);
  QCOMPARE(box->currentIndex(), int(kOtherMailProgram));
  ExpectTexts(otherCaption, otherLabel);
  // The click closes the form without a prompt; the test then stores the form's controls itself,
  // and Options.MailProgram comes back as 5.
  frm.acBitBtn1->click();
  QVERIFY(!frm.isVisible());
  QVERIFY(prompt_.Calls.empty());
  opener_.SaveAndApply(frm.ReadControls());
  QCOMPARE(Options.MailProgram, int(kOtherMailProgram));
}

// Four rows: HTML and text write the matching default file, running ends in the still-running
// warning, and cancelled shows no second box and writes nothing.
void EmailPageTest::thunderbird_data() {
  QTest::addColumn<bool>("answerOk");
  QTest::addColumn<bool>("running");
  QTest::addColumn<bool>("html");
  QTest::addColumn<QString>("afterQuestion");  // the next box's "caption: text", if any
  QTest::addColumn<QString>("signatureFile");  // in the sigs folder; empty: prefs.js untouched
  const QString imported = QStringLiteral("Nimbalo: Signature imported to Thunderbird..");
  QTest::newRow("HTML") << true << false << true << imported << "SIG_nb_default.htm";
  QTest::newRow("text") << true << false << false << imported << "SIG_nb_default.txt";
  QTest::newRow("running") << true << true << true
                           << QStringLiteral("Warning: ") + kThunderbirdStillRunning << "";
  QTest::newRow("cancelled") << false << false << true << ""
                             << "";
}

void EmailPageTest::thunderbird() {
  QFETCH(bool, answerOk);
  QFETCH(bool, running);
  QFETCH(bool, html);
  QFETCH(QString, afterQuestion);
  QFETCH(QString, signatureFile);
  // The folders follow kProfilesIni: abcd.default-release holds prefs.js, and efgh.default exists
  // only as a folder, so the last check shows the writer followed the Install section.
  const std::string tb = ThunderbirdFolder();
  const std::string profile = tb + "abcd.default-release";
  test::WriteFile(tb + "profiles.ini", kProfilesIni);
  test::WriteFile(profile + "/prefs.js", kPrefsJs);
  test::MakeFolders(tb + "efgh.default");
  std::unique_ptr<RunningThunderbird> lock;
  // Made only for the running row and held until the function returns, including the early return
  // for untouched prefs.
  if (running) lock = std::make_unique<RunningThunderbird>(profile);

  // A stored folder elsewhere and an unsaved edit both differ from the data folder, so the checks
  // below can show that choosing Thunderbird replaces both, whatever the answer.
  const std::string elsewhere = home_->Root() + "/elsewhere/";
  test::MakeFolders(elsewhere);
  MainKey().WriteString("SigFolder", elsewhere);
  LoadSettings();
  TSettingsFrm& frm = Open();
  Sig().HtmlCheckbox->setChecked(html);
  Sig().SigFolderEdit->setText(QStringLiteral("/edited/but/unsaved/"));
  // One answer is scripted, the one for the confirmation that comes before any profile is read.
  prompt_.Answers = {answerOk ? PromptResult::Ok : PromptResult::Cancel};
  Choose(kMozillaThunderbird);

  // The question comes first, as Thunderbird must not be running.
  QVERIFY(!prompt_.Calls.empty());
  // The text keeps its "\n\r" pair in that order, so the comparison is byte for byte.
  QCOMPARE(prompt_.Calls[0].Text, std::string("ThunderBird should be shutdown before \n\r"
                                              "proceeding!"));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Confirm"));
  QCOMPARE(prompt_.Calls[0].Icon, PromptIcon::Warning);
  QCOMPARE(prompt_.Calls[0].Buttons, PromptButtons::OkCancel);
  // Every box after the confirmation becomes one "caption: text" string, converted from
  // Windows-1252 the way the page's texts are.
  QStringList after;
  for (std::size_t i = 1; i < prompt_.Calls.size(); ++i)
    after << FromCp1252(prompt_.Calls[i].Caption + ": " + prompt_.Calls[i].Text);
  // A written profile is named below the confirmation.
  if (!signatureFile.isEmpty())
    afterQuestion += FromCp1252("\n\r" + std::string(kThunderbirdProfileLine) + profile);
  QCOMPARE(after, afterQuestion.isEmpty() ? QStringList() : QStringList{afterQuestion});

  // Whatever the outcome, the folder is the data folder's again and the page says what to do.
  const std::string sigs = DataFolder + "sigs/";
  QCOMPARE(Options.SigFolder, sigs);
  QCOMPARE(Sig().SigFolderEdit->text(), FromPath(sigs));
  QVERIFY(frm.MailClientConfigured);
  ExpectTexts(QStringLiteral("Mozilla Thunderbird client selected"),
              Shown(MailProgramRow(kMozillaThunderbird).emailClientCaption));

  const std::string prefs = test::ReadFile(profile + "/prefs.js");
  // Running and cancelled leave prefs.js as it was, make no backup and put no copy into the data
  // folder.
  if (signatureFile.isEmpty()) {
    QCOMPARE(prefs, std::string(kPrefsJs));
    QVERIFY(!test::FileExists(profile + "/prefs.js.nimbalo-backup"));
    QVERIFY(!test::FileExists(DataFolder + "prefs.js"));
    return;
  }
  // The profile gets three lines: attach_signature, the absolute sig_file, and sig_file-rel as
  // "[ProfD]" plus the file's path relative to the profile folder, computed here with
  // lexically_relative.
  const std::string file = sigs + ToPath(signatureFile);
  const std::string expected =
      std::string(kPrefsJs) + "user_pref(\"mail.identity.id1.attach_signature\", true);\n" +
      "user_pref(\"mail.identity.id1.sig_file\", \"" + file + "\");\n" +
      "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]" +
      std::filesystem::path(file).lexically_relative(profile).string() + "\");\n";
  QCOMPARE(prefs, expected);
  // The backup keeps the text from before, and the data folder keeps a copy of the text as
  // written.
  QCOMPARE(test::ReadFile(profile + "/prefs.js.nimbalo-backup"), std::string(kPrefsJs));
  QCOMPARE(test::ReadFile(DataFolder + "prefs.js"), expected);
  // The legacy default profile is not the one Thunderbird uses.
  QVERIFY(!test::FileExists(tb + "efgh.default/prefs.js"));
}

// The page tells the user to close Thunderbird and choose it again: choosing the same entry
// once more is enough, without a detour through another program.
void EmailPageTest::thunderbirdChosenAgainAfterItWasClosed() {
  const std::string profile = ThunderbirdFolder() + "abcd.default-release";
  test::WriteFile(ThunderbirdFolder() + "profiles.ini", kProfilesIni);
  test::WriteFile(profile + "/prefs.js", kPrefsJs);
  Open();
  {
    // The lock lives only in this block, so Thunderbird counts as closed again before the second
    // choice.
    RunningThunderbird lock(profile);
    prompt_.Answers = {PromptResult::Ok};
    Choose(kMozillaThunderbird);
  }
  // The last box of the first attempt is the still-running warning, and prefs.js is unchanged.
  QCOMPARE(prompt_.Calls.back().Text, std::string(kThunderbirdStillRunning));
  QCOMPARE(test::ReadFile(profile + "/prefs.js"), std::string(kPrefsJs));
  // The box already shows index 3, so only a signal emitted on choosing the same item again can
  // start the second set-up.
  prompt_.Calls.clear();
  prompt_.Answers = {PromptResult::Ok};
  Choose(kMozillaThunderbird);
  // Two boxes: the confirmation, then the success text naming the profile.
  QCOMPARE(prompt_.Calls.size(), std::size_t{2});
  QCOMPARE(prompt_.Calls[1].Text, "Signature imported to Thunderbird..\n\r" +
                                      std::string(kThunderbirdProfileLine) + profile);
  QVERIFY(test::ReadFile(profile + "/prefs.js").find("sig_file-rel") != std::string::npos);
}

// Each row writes a file under HOME; "%SIG%" in after is replaced by the path of the UTF-8
// signature before comparing, and an empty file name means nothing is written.
void EmailPageTest::linuxMailPrograms_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("file");  // under HOME
  QTest::addColumn<QByteArray>("before");
  QTest::addColumn<QByteArray>("after");  // "%SIG%" stands for the UTF-8 signature file
  QTest::addColumn<QString>("message");   // the box's "caption: text"
  // Claws Mail keeps its other lines, changes signature_type from 1 to 0, and adds signature_path
  // and auto_signature.
  QTest::newRow("Claws Mail")
      << int(kClawsMail) << ".claws-mail/accountrc"
      << QByteArray("[Account: 1]\nname=J\xC3\xBCrgen\nis_default=1\nsignature_type=1\n")
      << QByteArray(
             "[Account: 1]\nname=J\xC3\xBCrgen\nis_default=1\nsignature_type=0\n"
             "signature_path=%SIG%\nauto_signature=1\n")
      << "Nimbalo: Signature imported to Claws Mail..";
  // mutt keeps its CR LF line ends and replaces only the signature line with the quoted path.
  QTest::newRow("mutt") << int(kMuttNeoMutt) << ".muttrc"
                        << QByteArray("set from=\"j@example.org\"\r\nset signature=~/.sig\r\n")
                        << QByteArray("set from=\"j@example.org\"\r\nset signature=\"%SIG%\"\r\n")
                        << "Nimbalo: Signature imported to mutt / NeoMutt..";
  QTest::newRow("Claws Mail without an account")
      << int(kClawsMail) << "" << QByteArray() << QByteArray()
      << QStringLiteral("Warning: ") + kClawsMailNoAccount;
}

void EmailPageTest::linuxMailPrograms() {
  QFETCH(int, index);
  QFETCH(QString, file);
  QFETCH(QByteArray, before);
  QFETCH(QByteArray, after);
  QFETCH(QString, message);
  const std::string path = home_->Root() + "/" + ToPath(file);
  if (!file.isEmpty()) test::WriteFile(path, before.toStdString());
  // The text signature as the generator writes it, in Windows-1252.
  const std::string sigs = DataFolder + "sigs/";
  // The expected UTF-8 copy below turns the one byte above 0x7F into its two-byte UTF-8 form and
  // the CR LF into a single LF.
  test::WriteFile(sigs + "SIG_nb_text.txt",
                  "Currently in Alabaster, Alabama 44\xB0"
                  "F\r\n");

  TSettingsFrm& frm = Open();
  // An unsaved edit that the set-up must replace with the data folder's sigs folder.
  Sig().SigFolderEdit->setText(QStringLiteral("/edited/but/unsaved/"));
  Choose(index);
  // Exactly one box per row: the success text or the warning.
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(FromCp1252(prompt_.Calls[0].Caption + ": " + prompt_.Calls[0].Text), message);
  QVERIFY(frm.MailClientConfigured);
  QCOMPARE(Sig().SigFolderEdit->text(), FromPath(sigs));
  ExpectTexts(FromCp1252(MailProgramRow(index).sigClientBoxCaption),
              Shown(MailProgramRow(index).emailClientCaption));
  // Without an accountrc the Claws Mail folder is not even created.
  if (file.isEmpty()) {
    QVERIFY(!test::FileExists(ClawsMailFolder()));
    return;
  }
  const std::string sig = sigs + kUtf8SignatureName;
  QCOMPARE(test::ReadFile(path),
           after.replace("%SIG%", QByteArray::fromStdString(sig)).toStdString());
  QCOMPARE(test::ReadFile(sig), std::string("Currently in Alabaster, Alabama 44\xC2\xB0"
                                            "F\n"));
}

// Every row expects a record under its program's key; the Outlook Express key takes the identity
// {A1B2} that the test stores under Identities.
void EmailPageTest::windowsMailProgramsWriteTheirRecords_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<bool>("html");
  QTest::addColumn<QString>("programKey");
  QTest::addColumn<QString>("confirmation");
  QTest::addColumn<QString>("signatureFile");
  QTest::newRow("Windows Live Mail")
      << int(kWindowsLiveMail) << true << "Software\\Microsoft\\Windows Live Mail\\"
      << "Signature imported to Windows Live Mail.."
      << "SIG_nb_default.htm";
  QTest::newRow("Microsoft Mail, text")
      << int(kMicrosoftMail) << false << "Software\\Microsoft\\Windows Mail\\"
      << "Signature imported to Microsoft Mail.."
      << "SIG_nb_default.txt";
  QTest::newRow("Outlook Express")
      << int(kOutlookExpress) << true
      << "Identities\\{A1B2}\\Software\\Microsoft\\Outlook Express\\5.0\\"
      << "Signature imported to Outlook Express.."
      << "SIG_nb_default.htm";
}

void EmailPageTest::windowsMailProgramsWriteTheirRecords() {
  QFETCH(int, index);
  QFETCH(bool, html);
  QFETCH(QString, programKey);
  QFETCH(QString, confirmation);
  QFETCH(QString, signatureFile);
  // Only the Outlook Express row's key contains this identity; the other rows write under their
  // own program keys.
  RegKey::Open(Hive::CurrentUser, "Identities", true)->WriteString("Default User ID", "{A1B2}");
  TSettingsFrm& frm = Open();
  Sig().HtmlCheckbox->setChecked(html);
  // The record must use the stored folder, not this unsaved edit.
  Sig().SigFolderEdit->setText(QStringLiteral("/edited/but/unsaved/"));
  Choose(index);

  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(FromCp1252(prompt_.Calls[0].Text), confirmation);
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Nimbalo"));
  QVERIFY(frm.MailClientConfigured);
  ExpectTexts(FromCp1252(MailProgramRow(index).sigClientBoxCaption),
              Shown(MailProgramRow(index).emailClientCaption));
  // The record names the default file of the stored folder, put back into the edit first.
  const std::string p = ToPath(programKey);
  // Default Signature names the subkey 00000000; that subkey holds the file in Options.SigFolder,
  // the name, type 2, and the program key gets Signature Flags 3.
  QCOMPARE(RegText(p + "signatures", "Default Signature"), std::string("00000000"));
  const std::string record = p + "signatures\\00000000";
  QCOMPARE(RegText(record, "file"), Options.SigFolder + ToPath(signatureFile));
  QCOMPARE(RegText(record, "name"), std::string("Nimbalo v1.5"));
  QCOMPARE(RegDword(record, "type"), std::uint32_t{2});
  QCOMPARE(RegDword(p, "Signature Flags"), std::uint32_t{3});
  // The edit shows the stored folder again after the set-up.
  QCOMPARE(Sig().SigFolderEdit->text(), FromPath(Options.SigFolder));
}

// Choosing Outlook puts its Signatures folder into the edit only, with no message box; Options
// keeps the stored folder until the form's controls are saved.
void EmailPageTest::outlookChangesOnlyTheFolderUntilOk() {
  const std::string outlook = AppDataFolder() + "/Microsoft/Signatures/";
  test::MakeFolders(outlook);
  const std::string stored = Options.SigFolder;
  TSettingsFrm& frm = Open();
  Choose(kMicrosoftOutlook);
  QVERIFY(prompt_.Calls.empty());
  QVERIFY(frm.MailClientConfigured);
  QCOMPARE(Sig().SigFolderEdit->text(), FromPath(outlook));
  QCOMPARE(Options.SigFolder, stored);
  ExpectTexts(QStringLiteral("Microsoft Outlook client selected"),
              FromCp1252(MailProgramRow(kMicrosoftOutlook).emailClientCaption));
  // This caption has no line breaks, so it is compared unconverted, not through Shown.
  QVERIFY(!Page().EmailClientCaption->text().contains(QLatin1Char('\n')));
  // Once saved, the folder becomes Outlook's and the program is stored as 4.
  frm.acBitBtn1->click();
  opener_.SaveAndApply(frm.ReadControls());
  QCOMPARE(Options.SigFolder, outlook);
  QCOMPARE(Options.MailProgram, int(kMicrosoftOutlook));
}

// Other puts the stored folder back into the edit and writes nothing; the absent
// Software\Microsoft key shows that no Windows program was set up.
void EmailPageTest::otherPutsTheStoredFolderBack() {
  TSettingsFrm& frm = Open();
  Sig().SigFolderEdit->setText(QStringLiteral("/edited/but/unsaved/"));
  Choose(kOtherMailProgram);
  QVERIFY(prompt_.Calls.empty());
  QCOMPARE(Sig().SigFolderEdit->text(), FromPath(Options.SigFolder));
  QVERIFY(frm.MailClientConfigured);
  // Nothing was configured anywhere.
  QVERIFY(!RegKey::Open(Hive::CurrentUser, "Software\\Microsoft", false));
}

// An error of a set-up reaches the default error report, after the page has shown its texts.
void EmailPageTest::setUpErrorReachesTheErrorReportAfterTheTexts() {
  // The .muttrc uses LF line ends, and the stored folder's name holds a line break, which a
  // one-line mutt setting cannot take.
  test::WriteFile(home_->Root() + "/.muttrc", "set from=\"j@example.org\"\n");
  const std::string broken = home_->Root() + "/two\nlines/";
  test::MakeFolders(broken);
  MainKey().WriteString("SigFolder", broken);
  LoadSettings();
  Open();
  // The error box follows the texts: the title has already changed when the one error box is
  // shown, and .muttrc is left byte for byte as it was.
  Choose(kMuttNeoMutt);
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Nimbalo"));
  QCOMPARE(prompt_.Calls[0].Icon, PromptIcon::Error);
  QVERIFY(prompt_.Calls[0].Text.find("it is not UTF-8 text on one line") != std::string::npos);
  QCOMPARE(Page().SigClientBox->title(), QStringLiteral("mutt / NeoMutt client selected"));
  QCOMPARE(test::ReadFile(home_->Root() + "/.muttrc"), std::string("set from=\"j@example.org\"\n"));
}

}  // namespace nimbalo

// The test class with Q_OBJECT is declared in this .cpp, so the moc output is included after it.
NIMBALO_QTEST_MAIN(nimbalo::EmailPageTest)
#include "email_page_test.moc"
