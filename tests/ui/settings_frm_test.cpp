// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_frm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/startup.h"
#include "base/paths.h"
#include "config/options.h"
#include "platform/autostart.h"
#include "platform/registry.h"
#include "signature/weather_line.h"
#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"
#include "ui/main_frm.h"
#include "ui/qt_text.h"
#include "ui/run_entry.h"
#include "ui/settings_page_city.h"
#include "ui/settings_page_connection.h"
#include "ui/settings_page_email.h"
#include "ui/settings_page_misc.h"
#include "ui/settings_page_signature.h"
#include "ui/tray_icon.h"
#include "update/update_url.h"
#include "weather/last_report.h"
#include "weather/weather.h"

namespace nimbalo {

namespace {
// Opens the program's main settings key under the current user, creating it if it does not exist.
RegKey MainKey() {
  return *RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
}

// The opener's part: what OK and Apply do in the main window, with the real run entry.
class Opener : public SettingsHost {
 public:
  // Does what the main window does: saves the dialog's controls, updating the run entry through
  // DesktopRunEntry, then reloads them into Options. Tests can therefore check both the stored
  // values and Options.
  void SaveAndApply(const SettingsControls& controls) override {
    SaveSettings(controls, run_entry_);
    LoadSettings();
    // Counts saves, so tests can tell Apply apart from Cancel.
    ++Applied;
  }
  // Only counts requests; nothing is saved. makeSigNowOnlyAsksForSignatures relies on this.
  void MakeSigNow() override { ++SigsRequested; }

  int Applied = 0;
  int SigsRequested = 0;

 private:
  DesktopRunEntry run_entry_;
};

// Returns an empty string when the list has no current item, for example when it was left empty
// because a catalogue is missing.
QString CurrentText(const QListWidget* box) {
  return box->currentItem() != nullptr ? box->currentItem()->text() : QString();
}
}  // namespace

// Each test starts from a fresh home with the station catalogue copied in and a ScriptedPrompt
// installed. Message boxes therefore never block, and each one is recorded for checking.
class SettingsFrmTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void frameAndPages();
  void fitsTheScreen_data();
  void fitsTheScreen();
  void roomForAPanelTheScreenDoesNotTellOf();
  void measureIsShownAndSaved_data();
  void measureIsShownAndSaved();
  void windUnitIsShownAndSaved_data();
  void windUnitIsShownAndSaved();
  void trayTemperatureIsShownAndSaved_data();
  void trayTemperatureIsShownAndSaved();
  void firstRunCloseWaitsForAMailProgram();
  void applyThenCancelKeepsWhatApplySaved();
  void runEntryFollowsOnlyChangesOfTheBox();
  void savedSelectionComesBackOnReopening();
  void switchingFilesRestoresOrResets();
  void missingCatalogueFileShowsTheMessageAndLeavesTheLists();
  void htmlWarningEachTimeTheBoxIsEntered_data();
  void htmlWarningEachTimeTheBoxIsEntered();
  void htmlWarningAfterAClick();
  void findSelectsStationsAndStaysInTheDialog();
  void previewFollowsEveryKeystroke();
  void folderAndCookieDialogs();
  void keyboardEnterIsOkEscapeIsCancel();
  void makeSigNowOnlyAsksForSignatures();
  void copySigFilenameToTheClipboard();
  void mainWindowOpensTheRealDialog();
  void applyShowsTheWeatherInNewUnitsAtOnce();
  void autoUpdateIsOffWithoutUpdateAddress();

 private:
  // A new dialog, shown and active, as the opener makes it.
  TSettingsFrm& Open();
  void Close();

  // The fixture object lives across all tests, so every member is reset in init and cleanup rather
  // than rebuilt.
  std::unique_ptr<test::TestHome> home_;
  test::ScriptedPrompt prompt_;
  Opener opener_;
  // Owned here so that Open can replace the previous dialog and cleanup can destroy the last one.
  std::unique_ptr<TSettingsFrm> frm_;
};

void SettingsFrmTest::init() {
  home_ = std::make_unique<test::TestHome>();
  FixFolders();
  // Clears the global weather and report, so no earlier test's weather appears in the previews.
  CurrentWeather = TWeather{};
  CurrentReport.reset();
  test::CopyStationCatalogue(NIMBALO_DATA_DIR);
  // An installed program unless a test says otherwise.
  MainKey().WriteString("CityState", "Alabaster, Alabama");
  // Reads the registry into Options after the CityState write, so the dialog opens as it would for
  // an installed program.
  LoadSettings();
  // The prompt and the opener are reset by assignment, which drops the calls, answers and counters
  // of the previous test.
  prompt_ = {};
  opener_ = {};
  // Sends every prompt of the code under test to the scripted prompt; cleanup undoes this.
  SetUiPrompt(&prompt_);
}

void SettingsFrmTest::cleanup() {
  // The dialog is destroyed before the prompt is unset and the home removed, so nothing it does
  // while closing reaches a missing prompt.
  frm_.reset();
  SetUiPrompt(nullptr);
  home_.reset();
}

TSettingsFrm& SettingsFrmTest::Open() {
  // The old dialog goes before the new one is made, so the global SettingsFrm never sees two
  // dialogs.
  frm_.reset();
  frm_ = std::make_unique<TSettingsFrm>(opener_);
  frm_->show();
  frm_->activateWindow();
  // QVERIFY returns from its enclosing function on failure, so it is wrapped in a void lambda
  // here, because Open returns a reference.
  [&] { QVERIFY(QTest::qWaitForWindowActive(frm_.get())); }();
  return *frm_;
}

void SettingsFrmTest::Close() {
  frm_.reset();
}

void SettingsFrmTest::frameAndPages() {
  TSettingsFrm& frm = Open();
  // Constructing the dialog registers it as the global SettingsFrm, and destroying it clears that
  // global, as the check after Close shows.
  QCOMPARE(SettingsFrm, &frm);
  QCOMPARE(frm.windowTitle(), QStringLiteral("Nimbalo Settings"));
  const QStringList captions = {" City Selection ", " Signature Settings ", " Signature Creator",
                                " Miscellaneous",   "Internet Connection ", " Email Tools "};
  // Six pages, whose captions keep their leading and trailing spaces exactly as shown.
  QCOMPARE(frm.PageControl->count(), captions.size());
  for (int i = 0; i < captions.size(); ++i)
    QCOMPARE(frm.PageControl->tabText(i), captions[i]);
  // The dialog opens on the email page, not on the first tab.
  QCOMPARE(frm.PageControl->currentWidget(), frm.EmailPage);
  QCOMPARE(frm.acBitBtn1->text(), QStringLiteral("OK"));
  QCOMPARE(frm.acBitBtn2->text(), QStringLiteral("Cancel"));
  QCOMPARE(frm.acBitBtn3->text(), QStringLiteral("Apply"));
  QVERIFY(frm.acBitBtn1->isDefault());
  // Not resizable.
  QCOMPARE(frm.minimumSize(), frm.maximumSize());
  // Fixed size, yet the window still offers a minimize button.
  QVERIFY(frm.windowFlags() & Qt::WindowMinimizeButtonHint);
  // With HTML on by default, the signature file shown is the .htm one under DataFolder's sigs
  // folder.
  QCOMPARE(frm.EmailPage->SigFileName->text(), FromPath(DataFolder + "sigs/SIG_nb_default.htm"));
  // Opening an installed program's settings shows no message.
  QVERIFY(prompt_.Calls.empty());
  Close();
  QCOMPARE(SettingsFrm, nullptr);
}

// The free room of a screen with a panel, in device-independent pixels. With the fonts
// here the whole dialog fits a 1366x768 laptop at 125%, but not smaller screens.
void SettingsFrmTest::fitsTheScreen_data() {
  QTest::addColumn<QSize>("room");
  QTest::addColumn<bool>("scrolls");
  // Each size is the screen divided by its scale, less a panel; for example, 1366 / 1.25 gives the
  // 1093 width.
  QTest::newRow("1920x1080 at 100%") << QSize(1920, 1040) << false;
  QTest::newRow("1366x768 at 125%") << QSize(1093, 576) << false;
  QTest::newRow("1280x800 at 150%") << QSize(853, 501) << true;
  QTest::newRow("1024x600 at 150%") << QSize(683, 368) << true;
}

void SettingsFrmTest::fitsTheScreen() {
  QFETCH(QSize, room);
  QFETCH(bool, scrolls);
  TSettingsFrm& frm = Open();
  frm.FitInto(room);
  // full is the size the dialog would take without scrolling. The pages and the button row are
  // stacked, the wider of the two sets the width, and the layout's margins and spacing are added.
  const QSize pages = frm.PageControl->sizeHint();
  const QMargins margins = frm.layout()->contentsMargins();
  const QSize full(
      std::max(pages.width(), frm.Buttons->sizeHint().width()) + margins.left() + margins.right(),
      pages.height() + frm.layout()->spacing() + frm.Buttons->sizeHint().height() + margins.top() +
          margins.bottom());
  const QScrollArea& scroller = *frm.PageScroller;
  const QScrollBar& down = *scroller.verticalScrollBar();
  const QScrollBar& across = *scroller.horizontalScrollBar();
  if (!scrolls) {
    // As without scrolling: the whole pages, no scroll bar, the same size.
    QTRY_COMPARE(frm.size(), full);
    QCOMPARE(scroller.viewport()->size(), pages);
    QVERIFY(!down.isVisible() && !across.isVisible());
  } else {
    // The same 40 pixels of height are allowed here as in the check below, so each scrolling row
    // is one that really cannot fit.
    QVERIFY2(full.height() + 40 > room.height(), "the dialog would have fitted anyway");
    QTRY_VERIFY(down.isVisible());
    // With 16 pixels added across and 40 down, the dialog still stays within the given room.
    QVERIFY(frm.width() + 16 <= room.width());
    QVERIFY(frm.height() + 40 <= room.height());
    // Every part of the pages can be scrolled into view.
    QTRY_VERIFY(scroller.viewport()->height() + down.maximum() >= pages.height());
    QVERIFY(scroller.viewport()->width() + across.maximum() >= pages.width());
  }
  // The buttons stay in the dialog, below the scrolled part.
  for (QPushButton* button : {frm.acBitBtn1, frm.acBitBtn2, frm.acBitBtn3}) {
    QVERIFY(!scroller.isAncestorOf(button));
    QVERIFY(button->isVisible());
    const QRect at(button->mapTo(&frm, QPoint(0, 0)), button->size());
    QVERIFY2(frm.rect().contains(at), qPrintable(button->text()));
    // Each button lies at or below the scroller's bottom edge, outside the scrolled area.
    QVERIFY(at.top() >= scroller.geometry().bottom());
  }
  Close();
}

// The offscreen screen, as a Wayland one, gives its whole area as available.
void SettingsFrmTest::roomForAPanelTheScreenDoesNotTellOf() {
  const QScreen& screen = *QGuiApplication::primaryScreen();
  QCOMPARE(screen.availableGeometry(), screen.geometry());
  // FreeRoom keeps 48 pixels of height for a panel when the screen reports none. For example, a
  // screen whose available area equals its geometry yields its height minus 48.
  QCOMPARE(FreeRoom(screen), screen.geometry().size() - QSize(0, 48));
}

// Stored Measure values outside 1 to 3, such as 0 and 7, show Both checked and are saved back as
// 3.
void SettingsFrmTest::measureIsShownAndSaved_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("checked");
  QTest::addColumn<int>("saved");
  QTest::newRow("US") << 1 << "USRadio" << 1;
  QTest::newRow("metric") << 2 << "MetricRadio" << 2;
  QTest::newRow("both") << 3 << "BothRadio" << 3;
  QTest::newRow("0") << 0 << "BothRadio" << 3;
  QTest::newRow("7") << 7 << "BothRadio" << 3;
}

void SettingsFrmTest::measureIsShownAndSaved() {
  QFETCH(int, stored);
  QFETCH(QString, checked);
  QFETCH(int, saved);
  MainKey().WriteDword("Measure", static_cast<std::uint32_t>(stored));
  LoadSettings();
  TSettingsFrm& frm = Open();
  for (const char* name : {"USRadio", "MetricRadio", "BothRadio"}) {
    QCOMPARE(frm.findChild<QRadioButton*>(QLatin1String(name))->isChecked(),
             checked == QLatin1String(name));
  }
  QTest::mouseClick(frm.acBitBtn1, Qt::LeftButton);
  QCOMPARE(frm.result(), int(QDialog::Accepted));
  // The test acts as the opener here: it saves what the closed dialog's controls read and checks
  // the registry.
  opener_.SaveAndApply(frm.ReadControls());
  QCOMPARE(MainKey().Read("Measure")->AsDword(), std::uint32_t(saved));
}

// Each row stores a unit, checks which unit is shown, then chooses another. An unknown stored
// value such as 9 shows knots, at index 0.
void SettingsFrmTest::windUnitIsShownAndSaved_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("chosen");
  QTest::newRow("knots to km/h") << 0 << "knots" << 1;
  QTest::newRow("km/h to m/s") << 1 << "km/h" << 2;
  QTest::newRow("m/s to knots") << 2 << "m/s" << 0;
  QTest::newRow("unknown to m/s") << 9 << "knots" << 2;
}

void SettingsFrmTest::windUnitIsShownAndSaved() {
  QFETCH(int, stored);
  QFETCH(QString, shown);
  QFETCH(int, chosen);
  // Measure 3 (both) leaves the metric radio unchecked, so the wind box starts disabled.
  MainKey().WriteDword("Measure", 3);
  MainKey().WriteDword("WindUnit", static_cast<std::uint32_t>(stored));
  LoadSettings();
  TSettingsFrm& frm = Open();
  TSignaturePage& sig = *frm.SignaturePage;
  QCOMPARE(sig.WindUnitLabel->text(), QStringLiteral("Metric wind speeds in:"));
  QCOMPARE(sig.WindUnitBox->currentText(), shown);
  // Only the metric mode uses it.
  QVERIFY(!sig.WindUnitBox->isEnabled());
  sig.MetricRadio->setChecked(true);
  QVERIFY(sig.WindUnitBox->isEnabled());
  sig.WindUnitBox->setCurrentIndex(chosen);
  QTest::mouseClick(frm.acBitBtn1, Qt::LeftButton);
  QCOMPARE(frm.result(), int(QDialog::Accepted));
  opener_.SaveAndApply(frm.ReadControls());
  QCOMPARE(MainKey().Read("WindUnit")->AsDword(), std::uint32_t(chosen));
  // Options follows the saved index because SaveAndApply reloads the settings after saving them.
  QCOMPARE(Options.WindUnit, chosen);
}

void SettingsFrmTest::trayTemperatureIsShownAndSaved_data() {
  QTest::addColumn<int>("stored");  // -1: none stored
  QTest::addColumn<bool>("shown");
  // No stored value shows the box ticked, as a stored 1 does.
  QTest::newRow("never stored") << -1 << true;
  QTest::newRow("off") << 0 << false;
  QTest::newRow("on") << 1 << true;
}

void SettingsFrmTest::trayTemperatureIsShownAndSaved() {
  QFETCH(int, stored);
  QFETCH(bool, shown);
  if (stored >= 0) MainKey().WriteDword("TrayTemperature", static_cast<std::uint32_t>(stored));
  LoadSettings();
  TSettingsFrm& frm = Open();
  QCheckBox* box = frm.MiscPage->TrayTemperatureChk;
  QCOMPARE(box->text(), QStringLiteral("Show the temperature in the notification area icon"));
  QCOMPARE(box->isChecked(), shown);
  // The click flips the tick, so the saved value is the opposite of the shown one. For example,
  // "never stored" shows ticked, the click unticks it, and 0 is saved.
  box->click();
  QTest::mouseClick(frm.acBitBtn1, Qt::LeftButton);
  QCOMPARE(frm.result(), int(QDialog::Accepted));
  opener_.SaveAndApply(frm.ReadControls());
  QCOMPARE(MainKey().Read("TrayTemperature")->AsDword(), std::uint32_t(shown ? 0 : 1));
  QCOMPARE(Options.TrayTemperature, !shown);
}

void SettingsFrmTest::firstRunCloseWaitsForAMailProgram() {
  // Deleting the main key makes LoadSettings treat this as a new installation.
  RegKey::DeleteKey(Hive::CurrentUser, kMainKey);
  LoadSettings();
  QVERIFY(NewInstallation);

  // Refused by OK, Cancel and Esc alike, each time with the message and page 6 in front.
  TSettingsFrm& frm = Open();
  QComboBox* mail = frm.EmailPage->MailProgBox;
  // With no mail program chosen, the index is -1 and only the placeholder is shown.
  QCOMPARE(mail->currentIndex(), -1);
  QCOMPARE(mail->placeholderText(), QStringLiteral("Select your mail client here"));
  const auto tries = {std::function<void()>([&] { frm.acBitBtn1->click(); }),
                      std::function<void()>([&] { frm.acBitBtn2->click(); }),
                      std::function<void()>([&] { QTest::keyClick(&frm, Qt::Key_Escape); })};
  for (const auto& attempt : tries) {
    // Each attempt starts on another page, so the check can see that the refusal turns to the
    // email page.
    frm.PageControl->setCurrentWidget(frm.CityPage);
    prompt_.Calls.clear();
    attempt();
    QVERIFY(frm.isVisible());
    // Each refused attempt shows exactly one message.
    QCOMPARE(prompt_.Calls.size(), std::size_t{1});
    QCOMPARE(prompt_.Calls[0].Text,
             std::string("Your mail client has not been configured, please \n\rselect your "
                         "email client on the next screen to import settings.."));
    QCOMPARE(prompt_.Calls[0].Caption, std::string("Confirm"));
    QCOMPARE(prompt_.Calls[0].Icon, PromptIcon::Information);
    QCOMPARE(frm.PageControl->currentWidget(), frm.EmailPage);
  }

  // Choosing a mail program lets it close; the choice is what is saved.
  mail->setFocus();
  QTest::keyClick(mail, Qt::Key_End);  // the Linux programs follow "Other"
  // Four entries follow "Other", so four Up presses from the last entry land on it, at index 5.
  for (int i = 0; i < 4; ++i)
    QTest::keyClick(mail, Qt::Key_Up);
  QCOMPARE(mail->currentText(), QStringLiteral("Other"));
  // Choosing a program sets MailClientConfigured at once, which lets the close check pass.
  QVERIFY(frm.MailClientConfigured);
  // Showing the page again keeps the choice.
  frm.PageControl->setCurrentWidget(frm.CityPage);
  frm.PageControl->setCurrentWidget(frm.EmailPage);
  QCOMPARE(mail->currentIndex(), 5);
  prompt_.Calls.clear();
  frm.acBitBtn1->click();
  // With a program chosen, OK closes the dialog without any message.
  QVERIFY(!frm.isVisible());
  QCOMPARE(frm.result(), int(QDialog::Accepted));
  QVERIFY(prompt_.Calls.empty());
  opener_.SaveAndApply(frm.ReadControls());
  QCOMPARE(Options.MailProgram, 5);

  // Apply stores the settings, and then the first run may close without a choice.
  RegKey::DeleteKey(Hive::CurrentUser, kMainKey);
  LoadSettings();
  TSettingsFrm& second = Open();
  // Apply saves the settings, which ends NewInstallation, so the Cancel that follows is accepted
  // without a choice.
  second.acBitBtn3->click();
  QVERIFY(!NewInstallation);
  prompt_.Calls.clear();
  second.acBitBtn2->click();
  QVERIFY(!second.isVisible());
  QVERIFY(prompt_.Calls.empty());
}

void SettingsFrmTest::applyThenCancelKeepsWhatApplySaved() {
  TSettingsFrm& frm = Open();
  frm.MiscPage->PreText->setText(QStringLiteral("Right now in"));
  // Apply saves through the opener and reports "Settings Saved" in an Ok-only box, leaving the
  // dialog open.
  frm.acBitBtn3->click();
  QCOMPARE(opener_.Applied, 1);
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("Settings Saved"));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Information"));
  QCOMPARE(prompt_.Calls[0].Icon, PromptIcon::Information);
  QCOMPARE(prompt_.Calls[0].Buttons, PromptButtons::Ok);
  QVERIFY(frm.isVisible());
  QCOMPARE(Options.PreText, std::string("Right now in"));

  // A change after Apply is dropped by Cancel; what Apply saved stays.
  frm.MiscPage->PreText->setText(QStringLiteral("Never saved"));
  frm.acBitBtn2->click();
  QCOMPARE(frm.result(), int(QDialog::Rejected));
  QCOMPARE(opener_.Applied, 1);
  // Reloading from storage shows that Cancel wrote nothing.
  LoadSettings();
  QCOMPARE(Options.PreText, std::string("Right now in"));
}

void SettingsFrmTest::runEntryFollowsOnlyChangesOfTheBox() {
  const std::string autostart = AutostartEntryPath("Nimbalo");
  // A missing Run key counts as no value.
  const auto runValue = [] {
    const auto run = RegKey::Open(Hive::CurrentUser, kRunKey, false);
    return run && run->ValueExists("Nimbalo");
  };
  // The installed defaults have launch at start-up turned on.
  QVERIFY(Options.LaunchStartUp);
  struct Step {
    bool check;
    bool entry;  // whether the run value and the autostart file exist afterwards
  };
  // Left checked: nothing written; unchecked: both removed; checked again: both written.
  for (const Step step : {Step{true, false}, Step{false, false}, Step{true, true}}) {
    // Before the unchecked step, both entries are planted with stale content, so their removal can
    // be seen.
    if (!step.check) {
      test::WriteFile(autostart, "[Desktop Entry]\n");
      RegKey::Open(Hive::CurrentUser, kRunKey, true)->WriteString("Nimbalo", "old");
    }
    // Each step reopens the dialog, so a change is judged against what the previous step saved.
    TSettingsFrm& frm = Open();
    frm.MiscPage->LaunchAtStartChk->setChecked(step.check);
    frm.acBitBtn1->click();
    opener_.SaveAndApply(frm.ReadControls());
    QCOMPARE(test::FileExists(autostart), step.entry);
    QCOMPARE(runValue(), step.entry);
    QCOMPARE(Options.LaunchStartUp, step.check);
  }
  // The value written in the last step names the program file in ProgramFolder, replacing the
  // planted "old".
  QCOMPARE(RegKey::Open(Hive::CurrentUser, kRunKey, false)->Read("Nimbalo")->Data,
           ProgramFolder + "nimbalo");
}

void SettingsFrmTest::savedSelectionComesBackOnReopening() {
  TSettingsFrm& frm = Open();
  TCityPage& page = *frm.CityPage;
  // Alaska, its second station, a name of one's own.
  page.CityBox1->setCurrentRow(1);
  page.CityBox2->setCurrentRow(1);
  const QString entry = CurrentText(page.CityBox2);
  // StationID is the four characters after "(" in the entry; for example, "Alabaster (KEET)" gives
  // KEET.
  QCOMPARE(page.StationID->text(), entry.mid(entry.indexOf(QLatin1Char('(')) + 1, 4));
  // CityState is the name before " (" plus ", " and the region; for example, "Alabaster (KEET)" in
  // Alabama gives "Alabaster, Alabama".
  QCOMPARE(page.CityState->text(), entry.left(entry.indexOf(QLatin1Char('(')) - 1) + ", Alaska");
  QTest::keyClicks(page.CityState, QStringLiteral(" (home)"));
  const QString name = page.CityState->text();
  frm.acBitBtn1->click();
  opener_.SaveAndApply(frm.ReadControls());
  // Both list indexes are saved; here they are region 1 and station 1.
  QCOMPARE(Options.StateIdx, 1);
  QCOMPARE(Options.CityIdx, 1);
  // Options keeps CityState as Windows-1252 bytes, so it is converted back before comparing.
  QCOMPARE(FromCp1252(Options.CityState), name);

  // Reopening rebuilds the page from the saved Options, including the edited name.
  TSettingsFrm& again = Open();
  QCOMPARE(CurrentText(again.CityPage->CityBox1), QStringLiteral("Alaska"));
  QCOMPARE(CurrentText(again.CityPage->CityBox2), entry);
  QCOMPARE(again.CityPage->CityState->text(), name);
  // Another station and back: the own name returns only on the saved station.
  again.CityPage->CityBox2->setCurrentRow(0);
  QVERIFY(again.CityPage->CityState->text().endsWith(QStringLiteral(", Alaska")));
  QVERIFY(again.CityPage->CityState->text() != name);
  again.CityPage->CityBox2->setCurrentRow(1);
  QCOMPARE(again.CityPage->CityState->text(), name);
}

void SettingsFrmTest::switchingFilesRestoresOrResets() {
  TSettingsFrm& frm = Open();
  TCityPage& page = *frm.CityPage;
  frm.PageControl->setCurrentWidget(&page);
  // Clicking the international button loads the other catalogue and selects its first region and
  // first station.
  QTest::mouseClick(page.IntRadioBut, Qt::LeftButton);
  QVERIFY(page.IntRadioBut->isChecked());
  QCOMPARE(page.CityLabel->text(), QStringLiteral("Country and City"));
  QCOMPARE(page.CityBox1->currentRow(), 0);
  QCOMPARE(page.CityBox2->currentRow(), 0);
  const QString first = CurrentText(page.CityBox2);
  // The first station of the other file gets its own name, not the saved one.
  QCOMPARE(page.CityState->text(),
           first.left(first.indexOf(QLatin1Char('(')) - 1) + ", " + CurrentText(page.CityBox1));
  // More than a hundred regions shows that the international catalogue, not the US one, is loaded.
  QVERIFY(page.CityBox1->count() > 100);

  // Switching back to the US restores the saved selection from Options rather than the first
  // entries.
  QTest::mouseClick(page.USCountryRadioBut, Qt::LeftButton);
  QCOMPARE(page.CityLabel->text(), QStringLiteral("State and City"));
  QCOMPARE(CurrentText(page.CityBox1), QStringLiteral("Alabama"));
  QCOMPARE(CurrentText(page.CityBox2), QStringLiteral("Alabaster (KEET)"));
  QCOMPARE(page.CityState->text(), QStringLiteral("Alabaster, Alabama"));
  QCOMPARE(page.StationID->text(), QStringLiteral("KEET"));
  QVERIFY(prompt_.Calls.empty());
}

void SettingsFrmTest::missingCatalogueFileShowsTheMessageAndLeavesTheLists() {
  TSettingsFrm& frm = Open();
  TCityPage& page = *frm.CityPage;
  frm.PageControl->setCurrentWidget(&page);
  const int regions = page.CityBox1->count();
  const int stations = page.CityBox2->count();
  // Deletes the international catalogue only after the dialog has loaded its lists.
  std::remove((DataFolder + "nws_int.txt").c_str());

  QTest::mouseClick(page.IntRadioBut, Qt::LeftButton);
  page.CityBox1->setCurrentRow(3);
  // The radio click and the row change each try to load the file, and each shows the message.
  QCOMPARE(prompt_.Calls.size(), std::size_t{2});  // one per click
  for (const test::PromptCall& call : prompt_.Calls) {
    QCOMPARE(call.Text, std::string("City Files are Missing, re-install Nimbalo v1.5"));
    QCOMPARE(call.Caption, std::string("Nimbalo"));
  }
  // The page stays on the US lists with the saved station.
  QCOMPARE(page.CityLabel->text(), QStringLiteral("State and City"));
  QCOMPARE(page.CityBox1->count(), regions);
  QCOMPARE(page.CityBox2->count(), stations);
  QCOMPARE(CurrentText(page.CityBox2), QStringLiteral("Alabaster (KEET)"));
  QCOMPARE(page.StationID->text(), QStringLiteral("KEET"));
  QCOMPARE(page.CityState->text(), QStringLiteral("Alabaster, Alabama"));

  // Opening without it: one message, empty lists, the saved name and identifier.
  prompt_.Calls.clear();
  TSettingsFrm& again = Open();
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(again.CityPage->CityBox1->count(), 0);
  QCOMPARE(again.CityPage->CityState->text(), QStringLiteral("Alabaster, Alabama"));
  QCOMPARE(again.CityPage->StationID->text(), QStringLiteral("KEET"));
}

// The columns give whether the box starts ticked, the answer given to the warning, and whether the
// box is ticked afterwards. Yes leaves it unticked and No leaves it ticked, from either starting
// state.
void SettingsFrmTest::htmlWarningEachTimeTheBoxIsEntered_data() {
  QTest::addColumn<bool>("checked");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("expected");
  QTest::newRow("on, yes") << true << int(PromptResult::Yes) << false;
  QTest::newRow("on, no") << true << int(PromptResult::No) << true;
  QTest::newRow("off, yes") << false << int(PromptResult::Yes) << false;
  QTest::newRow("off, no") << false << int(PromptResult::No) << true;
}

void SettingsFrmTest::htmlWarningEachTimeTheBoxIsEntered() {
  QFETCH(bool, checked);
  QFETCH(int, answer);
  QFETCH(bool, expected);
  TSettingsFrm& frm = Open();
  TSignaturePage& page = *frm.SignaturePage;
  frm.PageControl->setCurrentWidget(&page);
  page.HtmlCheckbox->setChecked(checked);
  // Focus starts on the widget before the HTML box, so one Tab enters it by keyboard.
  page.CreatedByChk->setFocus();
  prompt_.Answers = {static_cast<PromptResult>(answer)};
  QTest::keyClick(page.CreatedByChk, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), page.HtmlCheckbox);
  // Waits, because the warning may appear after the key event has been handled.
  QTRY_COMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text,
           std::string("Turning off Html disables all images and colors in \n\ryour "
                       "signatures!\n\r\n\rOnly disable this if your email client does not allow "
                       "\n\rhtml signatures..\n\r\n\rDo you still want to turn off Htrml "
                       "signatures?"));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Warning"));
  QCOMPARE(prompt_.Calls[0].Icon, PromptIcon::Warning);
  // No is the default, so pressing Enter at the warning keeps HTML on.
  QCOMPARE(prompt_.Calls[0].Buttons, PromptButtons::YesNoDefaultNo);
  QCOMPARE(page.HtmlCheckbox->isChecked(), expected);

  // The dialog coming back to the front is no new entry; tabbing back in is.
  QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  // A focus-in with ActiveWindowFocusReason, as when the window becomes active again, must not
  // warn.
  QApplication::sendEvent(page.HtmlCheckbox, &back);
  QTest::qWait(20);
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  // Backtab then Tab leaves the box and re-enters it by keyboard, which must warn again.
  QTest::keyClick(page.HtmlCheckbox, Qt::Key_Backtab);
  QTest::keyClick(page.CreatedByChk, Qt::Key_Tab);
  QTRY_COMPARE(prompt_.Calls.size(), std::size_t{2});
}

void SettingsFrmTest::htmlWarningAfterAClick() {
  TSettingsFrm& frm = Open();
  TSignaturePage& page = *frm.SignaturePage;
  frm.PageControl->setCurrentWidget(&page);
  page.SigOnStartChk->setFocus();
  QVERIFY(page.HtmlCheckbox->isChecked());
  // The click unticks the box; the answer No puts the tick back.
  prompt_.Answers = {PromptResult::No};
  // The click both gives the box focus and unticks it, and the warning follows.
  QTest::mouseClick(page.HtmlCheckbox, Qt::LeftButton);
  QTRY_COMPARE(prompt_.Calls.size(), std::size_t{1});
  QVERIFY(page.HtmlCheckbox->isChecked());
  // Ticking it while it has the focus is no entry.
  QTest::keyClick(page.HtmlCheckbox, Qt::Key_Space);
  // The short wait lets any deferred warning appear before the calls are counted.
  QTest::qWait(20);
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QVERIFY(!page.HtmlCheckbox->isChecked());
}

void SettingsFrmTest::findSelectsStationsAndStaysInTheDialog() {
  // The saved region is StateIdx 2, so the search has to move the lists to Alabama.
  MainKey().WriteDword("StateIdx", 2);
  MainKey().WriteDword("CityIdx", 0);
  LoadSettings();
  TSettingsFrm& frm = Open();
  TCityPage& page = *frm.CityPage;
  frm.PageControl->setCurrentWidget(&page);
  page.FindEdit->setFocus();
  QTest::keyClicks(page.FindEdit, QStringLiteral("alabas"));
  // Return in the find field searches; it does not trigger the default OK.
  QTest::keyClick(page.FindEdit, Qt::Key_Return);
  QVERIFY(frm.isVisible());  // Enter found; it did not press OK
  QCOMPARE(CurrentText(page.CityBox1), QStringLiteral("Alabama"));
  QCOMPARE(CurrentText(page.CityBox2), QStringLiteral("Alabaster (KEET)"));
  QCOMPARE(page.StationID->text(), QStringLiteral("KEET"));
  QCOMPARE(page.CityState->text(), QStringLiteral("Alabaster, Alabama"));
  // The status line stays empty after a match.
  QVERIFY(page.FindStatus->text().isEmpty());

  // A place abroad: the radio button follows, and "Find next" works like Enter.
  page.FindEdit->setText(QStringLiteral("zurich"));
  page.FindBtn->click();
  QVERIFY(page.IntRadioBut->isChecked());
  QCOMPARE(page.CityLabel->text(), QStringLiteral("Country and City"));
  QCOMPARE(CurrentText(page.CityBox1), QStringLiteral("Switzerland"));
  QVERIFY(CurrentText(page.CityBox2).startsWith(QStringLiteral("Zurich")));
  QCOMPARE(page.StationID->text(), QStringLiteral("LSMD"));

  page.FindEdit->setText(QStringLiteral("no such place"));
  page.FindBtn->click();
  // A miss is reported in FindStatus, not in a message box, and the selected station stays as it
  // was.
  QCOMPARE(page.FindStatus->text(),
           QString::fromUtf8("No place or station matches \u201Cno such place\u201D."));
  QCOMPARE(page.StationID->text(), QStringLiteral("LSMD"));
  QVERIFY(prompt_.Calls.empty());

  frm.acBitBtn1->click();
  opener_.SaveAndApply(frm.ReadControls());
  // The station found abroad is what gets saved, together with the international flag.
  QVERIFY(Options.International);
  QCOMPARE(Options.StationID, std::string("LSMD"));
}

void SettingsFrmTest::previewFollowsEveryKeystroke() {
  TSettingsFrm& frm = Open();
  TMiscPage& page = *frm.MiscPage;
  frm.PageControl->setCurrentWidget(&page);
  QCOMPARE(page.PreTextLabel->text(), FromCp1252(WeatherLine("Currently in")));
  page.PreText->clear();
  QVERIFY(page.PreTextLabel->text().startsWith(QStringLiteral(" Alabaster, Alabama")));
  QString typed;
  for (const QChar c : QStringLiteral("Now in")) {
    QTest::keyClick(page.PreText, c.toLatin1());
    typed += c;
    QCOMPARE(page.PreTextLabel->text(), FromCp1252(WeatherLine(ToCp1252(typed))));
  }
}

void SettingsFrmTest::folderAndCookieDialogs() {
  // Creating the sigs folder makes the edit's folder exist, so it is offered as the dialog's
  // start.
  test::MakeFolders(DataFolder + "sigs");
  TSettingsFrm& frm = Open();
  TSignaturePage& page = *frm.SignaturePage;
  const QString folder = page.SigFolderEdit->text();

  // The folder answers, used in order: a cancel, the root, then /srv/sigs.
  prompt_.Choices = {std::nullopt, std::string("/"), std::string("/srv/sigs")};
  page.SigFolderEditButtonClick();
  QCOMPARE(page.SigFolderEdit->text(), folder);
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("Directory selection aborted"));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Nimbalo"));
  page.SigFolderEditButtonClick();
  QCOMPARE(page.SigFolderEdit->text(), QStringLiteral("//"));  // the root, and one more "/"
  // For a folder that does not exist, the dialog starts at the root.
  page.SigFolderEdit->setText(QStringLiteral("/no/such/folder/"));
  page.SigFolderEditButtonClick();
  // The chosen folder is given a trailing "/".
  QCOMPARE(page.SigFolderEdit->text(), QStringLiteral("/srv/sigs/"));
  // The folder in the edit is offered first when it exists, else the root.
  const std::string title = "Choose signature output location|";
  QCOMPARE(prompt_.Dialogs,
           (std::vector<std::string>{title + ToPath(folder), title + ToPath(folder), title + "/"}));

  prompt_.Dialogs.clear();
  const QString cookie = page.CookieFileEdit->text();
  prompt_.Choices = {std::nullopt, std::string("/srv/quotes.TXT")};
  page.CookieFileEditButtonClick();
  QCOMPARE(page.CookieFileEdit->text(), cookie);
  page.CookieFileEditButtonClick();
  QCOMPARE(page.CookieFileEdit->text(), QStringLiteral("/srv/quotes.TXT"));
  // The cookie dialog filters for text files and proposes the edit's current value.
  QCOMPARE(prompt_.Dialogs[0], "Select Cookie File|Text files (*.txt)|" + ToPath(cookie));
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});  // a cancelled file dialog says nothing
}

void SettingsFrmTest::keyboardEnterIsOkEscapeIsCancel() {
  struct Case {
    const char* widget;
    int key;
    int result;  // -1: still open
  };
  // Each case focuses a widget on its own page and presses a key. Return or Enter closes the
  // dialog as Accepted except in the find field, and Escape rejects it.
  const Case cases[] = {
      {"PreText", Qt::Key_Return, QDialog::Accepted},
      {"CityBox2", Qt::Key_Return, QDialog::Accepted},
      {"IntervalEdit", Qt::Key_Enter, QDialog::Accepted},
      {"UpdateBox", Qt::Key_Return, QDialog::Accepted},
      {"FindEdit", Qt::Key_Return, -1},
      {"PersonSig2Edit", Qt::Key_Escape, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    TSettingsFrm& frm = Open();
    auto* widget = frm.findChild<QWidget*>(QLatin1String(c.widget));
    QVERIFY2(widget != nullptr, c.widget);
    // Turns to the page that holds the widget, so the widget can take focus.
    for (int i = 0; i < frm.PageControl->count(); ++i) {
      if (frm.PageControl->widget(i)->isAncestorOf(widget)) frm.PageControl->setCurrentIndex(i);
    }
    widget->setFocus();
    // A number of minutes that is not in the list yet: Enter must not add it.
    if (widget == frm.ConnectionPage->UpdateBox)
      frm.ConnectionPage->UpdateBox->setEditText(QStringLiteral("17"));
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(c.key));
    QCOMPARE(frm.isVisible(), c.result < 0);
    if (c.result >= 0) QCOMPARE(frm.result(), c.result);
    // UpdateBox keeps its 15 entries in every case, so Enter never added "17".
    QCOMPARE(frm.ConnectionPage->UpdateBox->count(), 15);
  }
  // After turning the page from a drop-down list and a find, Enter still means OK.
  {
    TSettingsFrm& frm = Open();
    frm.EmailPage->MailProgBox->setFocus();
    QTest::keyClick(frm.EmailPage->MailProgBox, Qt::Key_End);
    // Ctrl+Tab from the last page wraps around to the first page, the city page.
    QTest::keyClick(frm.EmailPage->MailProgBox, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(frm.PageControl->currentWidget(), frm.CityPage);
    // Alt+F moves the focus to the find field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), frm.CityPage->FindEdit);
    QTest::keyClicks(frm.CityPage->FindEdit, QStringLiteral("zurich"));
    QTest::keyClick(frm.CityPage->FindEdit, Qt::Key_Return);
    QVERIFY(frm.isVisible());
    QVERIFY(frm.acBitBtn1->isDefault());
    QTest::keyClick(frm.CityPage->FindEdit, Qt::Key_Tab);
    // After tabbing out of the find field, Enter presses OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!frm.isVisible());
    QCOMPARE(frm.result(), int(QDialog::Accepted));
  }
}

void SettingsFrmTest::makeSigNowOnlyAsksForSignatures() {
  TSettingsFrm& frm = Open();
  frm.SignaturePage->PersonSig3Edit->setText(QStringLiteral("unsaved"));
  // HIGButton1 asks the opener for signatures without saving: Applied stays 0 and PersonSig3 is
  // never stored.
  frm.SignaturePage->HIGButton1->click();
  QCOMPARE(opener_.SigsRequested, 1);
  QCOMPARE(opener_.Applied, 0);
  QVERIFY(!MainKey().ValueExists("PersonSig3"));
}

void SettingsFrmTest::copySigFilenameToTheClipboard() {
  // With HTML off, the signature file is the .txt one.
  MainKey().WriteDword("Html", 0);
  LoadSettings();
  TSettingsFrm& frm = Open();
  const QString file = FromPath(DataFolder + "sigs/SIG_nb_default.txt");
  QCOMPARE(frm.EmailPage->SigFileName->text(), file);
  QGuiApplication::clipboard()->clear();
  // HIGButton5 puts the shown path on the clipboard and confirms it with one message.
  frm.EmailPage->HIGButton5->click();
  QCOMPARE(QGuiApplication::clipboard()->text(), file);
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("Sig File Copied to Clipboard .."));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Information"));
}

void SettingsFrmTest::mainWindowOpensTheRealDialog() {
  // The tray is reported available so the main window builds as it would with a tray; this is
  // reset at the end.
  TTrayIcon::SetTrayAvailability([] { return true; });
  MainKey().WriteDword("SigOnStart", 0);
  LoadSettings();
  TMainFrm frm({QStringLiteral("nimbalo")});
  frm.FormCreate();
  frm.show();

  bool wasGlobal = false;
  test::OnNextModal([&wasGlobal](QWidget* modal) {
    auto* settings = qobject_cast<TSettingsFrm*>(modal);
    QVERIFY(settings != nullptr);
    // Checked inside the callback, because SettingsFrm is cleared once the dialog is gone.
    wasGlobal = SettingsFrm == settings;
    settings->CityPage->FindEdit->setText(QStringLiteral("portland"));
    settings->CityPage->FindNextClick();
    settings->acBitBtn1->click();
  });
  // Blocks until the dialog closes; the callback above answers it.
  frm.ShowSettings();
  QVERIFY(wasGlobal);
  QCOMPARE(SettingsFrm, nullptr);
  // The Portland search picked KPWM in Maine, and OK in the real dialog saved it.
  QCOMPARE(Options.StationID, std::string("KPWM"));
  QCOMPARE(Options.CityState, std::string("Portland International Jetport, Maine"));
  // OK in the real dialog also requested a signature.
  QVERIFY(frm.Weather.SigRequested);
  TTrayIcon::SetTrayAvailability(nullptr);
}

// The units on " Signature Settings " change the weather line of the " Miscellaneous" preview
// and the main window with Apply, without waiting for a download.
void SettingsFrmTest::applyShowsTheWeatherInNewUnitsAtOnce() {
  TTrayIcon::SetTrayAvailability([] { return true; });
  MainKey().WriteDword("SigOnStart", 0);
  MainKey().WriteDword("Measure", 1);
  // Stores a report for KEET, so the weather line can be built without a download. The report
  // carries both unit forms: 44 F (7 C) and 5 MPH (4 KT).
  KeepReport("KEET",
             "Alabaster, Shelby County Airport, AL, United States (KEET) 33-11-00N 086-46-58W\n"
             "Dec 12, 2012 - 03:15 PM EST / 2012.12.12 2015 UTC\n"
             "Wind: from the NW (320 degrees) at 5 MPH (4 KT):0\n"
             "Sky conditions: mostly cloudy\n"
             "Temperature: 44 F (7 C)\n",
             1);
  CurrentWeather = TWeather{};
  CurrentReport.reset();
  TMainFrm frm({QStringLiteral("nimbalo")});
  frm.FormCreate();

  QString before;
  QString applied;
  test::OnNextModal([&](QWidget* modal) {
    auto* settings = qobject_cast<TSettingsFrm*>(modal);
    QVERIFY(settings != nullptr);
    before = settings->MiscPage->PreTextLabel->text();
    settings->SignaturePage->MetricRadio->setChecked(true);
    // Apply redraws the preview in metric units, giving 7°C and 4KT instead of 44°F and 5mph.
    settings->acBitBtn3->click();
    applied = settings->MiscPage->PreTextLabel->text();
    // The Cancel that follows does not undo what Apply already showed in the main window.
    settings->acBitBtn2->click();
  });
  frm.ShowSettings();
  QCOMPARE(before, QString::fromUtf8("Currently in Alabaster, Alabama Mostly Cloudy, 44°F "
                                     "Wind:NW-320° at 5mph"));
  QCOMPARE(applied, QString::fromUtf8(
                        "Currently in Alabaster, Alabama Mostly Cloudy, 7°C Wind:NW-320° at 4KT"));
  QCOMPARE(frm.TempLBL->text(), QString::fromUtf8("7°C"));
  TTrayIcon::SetTrayAvailability(nullptr);
}

// A build without update address never checks: the box is off and cannot be ticked, and the
// stored setting is kept as it was.
void SettingsFrmTest::autoUpdateIsOffWithoutUpdateAddress() {
  // Keeps the caller's value so it can be put back at the end.
  const QByteArray configured = qgetenv("NIMBALO_UPDATE_URL");
  for (const bool withAddress : {true, false}) {
    if (withAddress) {
      // Any address in the variable counts as configured.
      qputenv("NIMBALO_UPDATE_URL", QByteArrayLiteral("http://127.0.0.1:9/update.txt"));
    } else {
      qunsetenv("NIMBALO_UPDATE_URL");
    }
    // A build with an address compiled in cannot make the no-address case, so that case is
    // skipped.
    if (!withAddress && !UpdateInfoUrl().empty()) continue;  // this build names an address
    // The stored setting is on, so the check can see the box shown off when there is no address.
    Options.AutoUpdate = true;
    TSettingsFrm& frm = Open();
    QCheckBox* box = frm.MiscPage->AutoUpdateChk;
    QCOMPARE(box->isEnabled(), withAddress);
    QCOMPARE(box->isChecked(), withAddress);
    // ReadControls still reports the stored true even when the box shows unticked, so saving keeps
    // the setting.
    QVERIFY(frm.ReadControls().AutoUpdateChk);
    Close();
  }
  // Restores the variable saved at the start.
  qputenv("NIMBALO_UPDATE_URL", configured);
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::SettingsFrmTest)
#include "settings_frm_test.moc"
