// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_frm.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "app/startup.h"
#include "base/minute_timer.h"
#include "base/paths.h"
#include "config/options.h"
#include "platform/autostart.h"
#include "platform/registry.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"
#include "ui/about_box.h"
#include "ui/event_sound.h"
#include "ui/image_button.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"
#include "ui/sky_scene.h"
#include "ui/tray_icon.h"
#include "ui/tray_temperature_icon.h"
#include "weather/last_report.h"
#include "weather/weather.h"

namespace nimbalo {

namespace {
// A weather report in the text form the download hands to the parser; the tests look for its
// place, 44 F (7 C), the NW wind at 320 degrees and 5 MPH (4 KT), the mostly cloudy sky and the
// light rain in labels, signatures and icons.
constexpr const char* kReport =
    "Alabaster, Shelby County Airport, AL, United States (KEET) 33-11-00N 086-46-58W 173M\n"
    "Dec 12, 2012 - 03:15 PM EST / 2012.12.12 2015 UTC\n"
    "Wind: from the NW (320 degrees) at 5 MPH (4 KT):0\n"
    "Visibility: 10 mile(s):0\n"
    "Sky conditions: mostly cloudy\n"
    "Weather: light rain\n"
    "Temperature: 44 F (7 C)\n"
    "Dew Point: 35 F (2 C)\n"
    "Relative Humidity: 70%\n"
    "Pressure (altimeter): 30.12 in. Hg (1019 hPa)\n";

// Another parse of the same station: a clear night in the cold.
constexpr const char* kClearNightReport =
    "Alabaster, Shelby County Airport, AL, United States (KEET) 33-11-00N 086-46-58W 173M\n"
    "Dec 13, 2012 - 12:15 AM EST / 2012.12.13 0515 UTC\n"
    "Wind: Calm:0\n"
    "Visibility: 10 mile(s):0\n"
    "Sky conditions: clear\n"
    "Temperature: 12 F (-11 C)\n"
    "Dew Point: 5 F (-15 C)\n"
    "Relative Humidity: 72%\n"
    "Pressure (altimeter): 30.40 in. Hg (1029 hPa)\n";

// Time moves only when a test adds to Now; the TimerService made in init reads it, so Advance
// alone decides when timers fire.
class FakeClock : public TimerClock {
 public:
  std::int64_t Now = 0;
  std::int64_t NowMs() override { return Now; }
};

// Opens the main key with create set, so writing works even after a test deleted it; the optional
// is dereferenced, so opening must succeed.
RegKey MainKey() {
  return *RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
}

// What the notification area shows, at the smallest and a large size.
std::vector<QImage> Drawn(const QIcon& icon) {
  // Two sizes, 16 and 64, each converted to ARGB32, so two icons compare by their pixels and not
  // by the pixmap format.
  std::vector<QImage> images;
  for (const int side : {16, 64}) {
    images.push_back(
        icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32));
  }
  return images;
}
}  // namespace

// The fixture resets the shared state that TMainFrm reads in init, including the current weather,
// the current report, the options loaded from the test home, the prompt, the event sound hook and
// the tray availability hook, and uninstalls the hooks in cleanup.
class MainFrmTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void closeHidesIntoTheTrayAndTheIconStays();
  void closeWithoutNotificationAreaMinimizesAndTellsOnce();
  void closeIsAllowedOnceTheSessionEnds();
  void minimizedStartBeforeTheNotificationAreaDocksWhenItAppears();
  void windowBroughtBackBeforeTheNotificationAreaStaysShown();
  void windowMenuOffersExit();
  void windowMenuFromTheKeyboard_data();
  void windowMenuFromTheKeyboard();
  void autostartEntryAtStart_data();
  void autostartEntryAtStart();
  void windowHasMinimiseAndCloseButNoMaximise();
  void focusFrameOnlyAfterTheKeyboardMovesTheFocus();
  void trayMenuHasTheEntriesInOrder();
  void trayMenuEntriesReachTheirCommands();
  void exitEndsTheEventLoop();
  void requestIsServedByTheNextSuccessfulDownloadOnce();
  void updateWeatherNowDownloadsOnceThenMakesSignatures_data();
  void updateWeatherNowDownloadsOnceThenMakesSignatures();
  void statusTexts_data();
  void statusTexts();
  void clockRefreshesTheStatusEveryFifteenSeconds();
  void signatureTimerFollowsTheInterval_data();
  void signatureTimerFollowsTheInterval();
  void signaturesWaitForAReportOfTheChosenStation_data();
  void signaturesWaitForAReportOfTheChosenStation();
  void keptReportIsShownAtStartAndReadAgainInNewUnits();
  void pictureFollowsTheSkyOfTheParsedReport();
  void longTemperatureAndPlaceFitTheirLabels();
  void hiddenWindowDrawsWhenShown_data();
  void hiddenWindowDrawsWhenShown();
  void windowIconDrawsAsTheSetOfItsSizes();
  void trayIconFollowsEveryParseAndTheOption();
  void firstRunAsksToConfigureAndShowsTheWindow();
  void unwritableSigsFolderStopsTheCreation();
  void settingsOkSavesAndReloadsCancelOnlyRefreshes();
  void minimizedSwitchStartsHidden();
  void copyWithoutSignatureSaysSo();
  void documentWithoutOpenerSaysSo();
  void aboutBoxNamesTheLicenceAndTheAddressWhenThereIsOne();

 private:
  // The default arguments hold only the program name, so the window starts without the minimized
  // switch.
  TMainFrm& Create(const QStringList& arguments = {QStringLiteral("nimbalo")});
  void Advance(int ticks, int milliseconds);
  void WriteTemplates();
  // The report an earlier run kept for `stationID`.
  void KeepReportFromAnEarlierRun(const std::string& stationID);

  std::unique_ptr<test::TestHome> home_;
  test::ScriptedPrompt prompt_;
  test::RecordingNotices notices_;
  // Names of the event sounds asked for, recorded in place of playing them.
  std::vector<std::string> sounds_;
  // Declared before timers_, so it is destroyed after the service that holds a reference to it.
  FakeClock clock_;
  std::unique_ptr<TimerService> timers_;
  // The window is built with *timers_, so it must go first; cleanup resets it explicitly before
  // timers_.
  std::unique_ptr<TMainFrm> frm_;
  // Counts how often the fake settings dialog was opened.
  int settings_opened_ = 0;
};

void MainFrmTest::init() {
  home_ = std::make_unique<test::TestHome>();
  FixFolders();
  // A report parsed in an earlier slot would otherwise still be shown by the next window.
  CurrentWeather = TWeather{};
  CurrentReport.reset();
  // An installed program that does not download at start-up unless a test says so.
  MainKey().WriteString("CityState", "Alabaster, Alabama");
  MainKey().WriteDword("SigOnStart", 0);
  // Reads the values written above into Options before any window is made.
  LoadSettings();
  prompt_ = {};
  notices_ = {};
  sounds_.clear();
  settings_opened_ = 0;
  SetUiPrompt(&prompt_);
  SetEventSoundPlayer([this](const std::string& name) { sounds_.push_back(name); });
  // The notification area counts as present unless a slot installs its own check.
  TTrayIcon::SetTrayAvailability([] { return true; });
  // Every TMainFrm made by Create runs its timers on this service, which runs on the fake clock.
  timers_ = std::make_unique<TimerService>(clock_);
}

void MainFrmTest::cleanup() {
  // The window goes before the timer service it uses, and the hooks are removed before the test
  // home they write into.
  frm_.reset();
  timers_.reset();
  TTrayIcon::SetTrayAvailability(nullptr);
  SetEventSoundPlayer(nullptr);
  SetUiPrompt(nullptr);
  home_.reset();
}

TMainFrm& MainFrmTest::Create(const QStringList& arguments) {
  // Building the new window replaces and destroys any earlier one; each window reports notices to
  // notices_ and gets the counting settings dialog.
  frm_ = std::make_unique<TMainFrm>(arguments, *timers_);
  frm_->Notices = &notices_;
  // Returns false, as a cancelled dialog does; slots that need an OK install their own dialog.
  frm_->SettingsDialog = [this](QWidget*, SettingsControls&) {
    ++settings_opened_;
    return false;
  };
  return *frm_;
}

// Lets the shared timing service see `ticks` steps of `milliseconds` and delivers the ticks.
void MainFrmTest::Advance(int ticks, int milliseconds) {
  // Each step moves the clock, lets the service fire what is due and then processes events so
  // queued ticks arrive; for example Advance(14, 1000) is fourteen seconds, each tick delivered on
  // its own.
  for (int i = 0; i < ticks; ++i) {
    clock_.Now += milliseconds;
    timers_->Poll();
    QCoreApplication::processEvents();
  }
}

// Three templates each holding the %WEATHER% field, plus the sigs folder; a template named
// nb_text.txt gives the signature sigs/SIG_nb_text.txt, which later checks read.
void MainFrmTest::WriteTemplates() {
  test::WriteFile(TemplatesFolder() + "nb_text.txt", "Weather: %WEATHER%\r\n");
  test::WriteFile(TemplatesFolder() + "nb_html.htm", "<b>%WEATHER%</b>\r\n");
  test::WriteFile(TemplatesFolder() + "nb_rtf.rtf", "{\\rtf1 %WEATHER%}\r\n");
  test::MakeFolders(DataFolder + "sigs");
}

void MainFrmTest::KeepReportFromAnEarlierRun(const std::string& stationID) {
  // The in-memory report and weather are then cleared so the window has to load the stored copy
  // itself.
  KeepReport(stationID, kReport, 3);
  CurrentWeather = TWeather{};
  CurrentReport.reset();
}

// The tray icon is shown only from the first hide on and stays after the window comes back; hiding
// and restoring ask for the window-minimized and window-unminimized sounds.
void MainFrmTest::closeHidesIntoTheTrayAndTheIconStays() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  QVERIFY(!frm.acTrayIcon1->Icon().isVisible());  // no icon before the first hide

  frm.close();
  QVERIFY(!frm.isVisible());
  QVERIFY(frm.acTrayIcon1->AppHidden());
  QVERIFY(frm.acTrayIcon1->Icon().isVisible());
  QCOMPARE(sounds_, std::vector<std::string>{"window-minimized"});

  frm.acTrayIcon1->RestoreMainWindow();
  QVERIFY(frm.isVisible());
  QVERIFY(!frm.acTrayIcon1->AppHidden());
  QVERIFY(frm.acTrayIcon1->Icon().isVisible());
  QCOMPARE(sounds_.back(), std::string("window-unminimized"));
}

// Without a notification area a close minimizes the window, and the explaining prompt is shown
// only for the first such close.
void MainFrmTest::closeWithoutNotificationAreaMinimizesAndTellsOnce() {
  TTrayIcon::SetTrayAvailability([] { return false; });
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  frm.close();
  // Processing events lets work queued by the close run before the window state is checked.
  QCoreApplication::processEvents();
  QVERIFY(frm.isMinimized());
  QVERIFY(!frm.acTrayIcon1->AppHidden());
  QVERIFY(frm.acTrayIcon1->Icon().isVisible());  // asked for: it docks once a tray appears
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QVERIFY(prompt_.Calls[0].Text.find("no notification area") != std::string::npos);

  // A second close after restoring minimizes again, but the prompt count stays at one.
  frm.showNormal();
  frm.close();
  QCoreApplication::processEvents();
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
}

// The login case: the program starts hidden before the panel with the notification area.
void MainFrmTest::minimizedStartBeforeTheNotificationAreaDocksWhenItAppears() {
  // The availability check reads trayUp each time it is called, so flipping the flag plays the
  // panel appearing late.
  bool trayUp = false;
  TTrayIcon::SetTrayAvailability([&trayUp] { return trayUp; });
  TMainFrm& frm = Create({QStringLiteral("nimbalo"), QStringLiteral("/minimized")});
  frm.FormCreate();
  QCoreApplication::processEvents();
  QVERIFY(frm.isMinimized());
  QVERIFY(!frm.acTrayIcon1->AppHidden());
  QVERIFY(frm.acTrayIcon1->Icon().isVisible());
  QVERIFY(prompt_.Calls.empty());  // the panel is usually just late: nothing to explain yet

  // Three seconds without a notification area leave the window minimized; the first tick after the
  // flag flips hides it into the tray.
  Advance(3, 1000);
  QVERIFY(frm.isMinimized());
  trayUp = true;
  Advance(1, 1000);
  QVERIFY(!frm.isVisible());
  QVERIFY(frm.acTrayIcon1->AppHidden());
  QVERIFY(frm.acTrayIcon1->Icon().isVisible());
  QVERIFY(prompt_.Calls.empty());

  // Emitting Trigger acts as a click on the tray icon, which must bring the window back, not
  // minimized.
  emit frm.acTrayIcon1->Icon().activated(QSystemTrayIcon::Trigger);
  QVERIFY(frm.isVisible());
  QVERIFY(!frm.isMinimized());
  QVERIFY(!frm.acTrayIcon1->AppHidden());
}

// A window the user brought back before the notification area appeared must not be hidden into the
// tray when the area shows up later.
void MainFrmTest::windowBroughtBackBeforeTheNotificationAreaStaysShown() {
  bool trayUp = false;
  TTrayIcon::SetTrayAvailability([&trayUp] { return trayUp; });
  TMainFrm& frm = Create({QStringLiteral("nimbalo"), QStringLiteral("/minimized")});
  frm.FormCreate();
  QCoreApplication::processEvents();
  QVERIFY(frm.isMinimized());
  frm.acTrayIcon1->RestoreMainWindow();
  QCoreApplication::processEvents();
  trayUp = true;
  Advance(2, 1000);
  QVERIFY(frm.isVisible());
  QVERIFY(!frm.isMinimized());
  QVERIFY(!frm.acTrayIcon1->AppHidden());
}

void MainFrmTest::windowMenuOffersExit() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  QStringList entries;
  // Separators are written as "-" so order and grouping compare as one list.
  for (const QAction* action : frm.centralWidget()->actions())
    entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
  QCOMPARE(entries, (QStringList{"Update weather now", "-", "Readme", "History", "-", "About", "-",
                                 "Exit"}));
  QCOMPARE(frm.centralWidget()->contextMenuPolicy(), Qt::ActionsContextMenu);

  // The trigger is queued until exec's event loop runs; exec returning 0 shows Exit ended the loop
  // normally, and Ending reports that the program is closing.
  QTimer::singleShot(0, &frm, [&frm] {
    frm.centralWidget()->findChild<QAction*>(QStringLiteral("ExitItem"))->trigger();
  });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(frm.Ending());
}

void MainFrmTest::windowMenuFromTheKeyboard_data() {
  // True sends the Menu key, false Shift+F10; both must open the same window menu.
  QTest::addColumn<bool>("menuKey");
  QTest::newRow("Menu key") << true;
  QTest::newRow("Shift+F10") << false;
}

// The keyboard opens the window menu from a picture button as the right click does.
void MainFrmTest::windowMenuFromTheKeyboard() {
  QFETCH(bool, menuKey);
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  frm.activateWindow();
  // Key events reach the focused widget only once the window is active.
  QVERIFY(QTest::qWaitForWindowActive(&frm));
  frm.MainCreateSigBtn->setFocus(Qt::TabFocusReason);
  QStringList entries;
  // Collects the entries of the next popup and closes it, so the keyboard-opened menu does not
  // stay open.
  test::OnNextPopup([&entries](QWidget* menu) {
    for (const QAction* action : menu->actions())
      entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    menu->close();
  });
  test::KeyboardContextMenu(&frm, menuKey);
  QCOMPARE(entries, (QStringList{"Update weather now", "-", "Readme", "History", "-", "About", "-",
                                 "Exit"}));
}

// Rows: a first run writes the entry only for an installed program that is switched on; a later
// run never creates an entry; an entry naming a missing program is taken over when the option is
// on, while one naming an existing program such as /bin/sh is kept.
void MainFrmTest::autostartEntryAtStart_data() {
  QTest::addColumn<bool>("firstRun");
  QTest::addColumn<bool>("installed");
  QTest::addColumn<bool>("launchAtStart");
  QTest::addColumn<QString>("existing");  // the program of an entry there before; "" none
  QTest::addColumn<bool>("written");
  const QString gone = QStringLiteral("/nonexistent/build/bin/nimbalo");
  const QString there = QStringLiteral("/bin/sh");
  QTest::newRow("first run, installed") << true << true << true << "" << true;
  QTest::newRow("first run, build tree") << true << false << true << "" << false;
  QTest::newRow("first run, installed, switched off") << true << true << false << "" << false;
  QTest::newRow("later run, no entry") << false << true << true << "" << false;
  QTest::newRow("program gone") << false << false << true << gone << true;
  QTest::newRow("program gone, switched off") << false << true << false << gone << false;
  QTest::newRow("program there") << false << false << true << there << false;
}

// A first start creates the entry only for an installed program; an entry whose program is
// gone (a deleted build tree) is taken over by the program that starts now.
void MainFrmTest::autostartEntryAtStart() {
  QFETCH(bool, firstRun);
  QFETCH(bool, installed);
  QFETCH(bool, launchAtStart);
  QFETCH(QString, existing);
  QFETCH(bool, written);
  // Deleting the main key makes this start a first run.
  if (firstRun) RegKey::DeleteKey(Hive::CurrentUser, kMainKey);
  MainKey().WriteDword("LaunchStartUp", launchAtStart ? 1 : 0);
  if (!existing.isEmpty()) {
    QVERIFY(WriteAutostartEntry("Nimbalo", existing.toStdString()));
  }
  // Otherwise ProgramFolder keeps the value init left, and the program counts as one run from its
  // build tree.
  if (installed) ProgramFolder = std::string("/opt/test/") + NIMBALO_INSTALL_LIBDIR + "/";
  // The program path an entry written at this start must name.
  const std::string program = ProgramFolder + "nimbalo";

  Create().FormCreate();
  // Gives the program named by the entry, or nullopt when no entry exists.
  const auto entry = AutostartEntryProgram("Nimbalo");
  if (written) {
    QCOMPARE(entry, std::optional<std::string>(program));
  } else if (existing.isEmpty()) {
    QCOMPARE(entry, std::nullopt);
  } else {
    QCOMPARE(entry, std::optional<std::string>(existing.toStdString()));
  }
}

void MainFrmTest::windowHasMinimiseAndCloseButNoMaximise() {
  TMainFrm& frm = Create();
  const Qt::WindowFlags flags = frm.windowFlags();
  // CustomizeWindowHint makes the window take exactly the buttons listed in its flags; equal
  // minimum and maximum sizes fix the size.
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));  // exactly these buttons, no defaults
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QCOMPARE(frm.minimumSize(), frm.maximumSize());
}

// A focus given by activating the window shows no frame; Tab then moves focus to MainCreateSigBtn,
// which must show its frame.
void MainFrmTest::focusFrameOnlyAfterTheKeyboardMovesTheFocus() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  QVERIFY(QTest::qWaitForWindowExposed(&frm));
  frm.activateWindow();
  frm.IBtn1->setFocus(Qt::ActiveWindowFocusReason);
  QVERIFY(frm.IBtn1->hasFocus());
  QVERIFY(!frm.IBtn1->ShowsFocusFrame());
  QTest::keyClick(&frm, Qt::Key_Tab);
  QVERIFY(frm.MainCreateSigBtn->hasFocus());
  QVERIFY(frm.MainCreateSigBtn->ShowsFocusFrame());
}

// After SessionEnd a close is no longer turned into a hide: it succeeds, ends exec with 0 and
// leaves no tray icon.
void MainFrmTest::closeIsAllowedOnceTheSessionEnds() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  frm.SessionEnd();
  // The close is allowed and ends the program.
  bool closed = false;
  // The close runs inside the event loop, so exec has a loop for it to end.
  QTimer::singleShot(0, &frm, [&] { closed = frm.close(); });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(closed);
  QVERIFY(!frm.acTrayIcon1->AppHidden());
  QVERIFY(!frm.acTrayIcon1->Icon().isVisible());
}

void MainFrmTest::trayMenuHasTheEntriesInOrder() {
  TMainFrm& frm = Create();
  // Pairs of object name and caption in menu order; a null caption marks a separator. The names
  // are checked as they stand, so About1 carries the "Create Signature" caption.
  const std::pair<const char*, const char*> expected[] = {
      {"SelectActiveSignature1", "Change Mail Client Default Sig"},
      {"UpdateWeatherNow1", "Update weather now"},
      {"About1", "Create Signature"},
      {"CopySigtoClipboard1", "Copy Sig to Clipboard"},
      {"N1", nullptr},
      {"ShowWindow1", "Show Window"},
      {"MinimizeWindow1", "Minimize Window"},
      {"N2", nullptr},
      {"About2", "About"},
      {"Settings1", "Settings"},
      {"Checkforprogramupdates1", "Check for program updates"},
      {"N3", nullptr},
      {"Exit1", "Exit"},
  };
  const QList<QAction*> actions = frm.TrayPopupMenu->actions();
  // Checking the count first keeps the loop's indexing of expected in range.
  QCOMPARE(actions.size(), qsizetype(std::size(expected)));
  for (qsizetype i = 0; i < actions.size(); ++i) {
    const auto& [name, caption] = expected[i];
    QCOMPARE(actions[i]->objectName(), QLatin1String(name));
    QCOMPARE(actions[i]->isSeparator(), caption == nullptr);
    if (caption != nullptr) QCOMPARE(actions[i]->text(), QLatin1String(caption));
  }
  // The first entry opens the signature submenu, and the same tray menu serves as the tray icon's
  // context menu.
  QCOMPARE(actions[0]->menu(), frm.SelectActiveSignature1);
  QCOMPARE(frm.acTrayIcon1->Icon().contextMenu(), frm.TrayPopupMenu);
}

void MainFrmTest::trayMenuEntriesReachTheirCommands() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  // A failing QVERIFY2 returns only from this lambda, so a missing action is reported and not
  // triggered, and the slot goes on.
  const auto trigger = [&frm](const char* name) {
    QAction* action = frm.TrayPopupMenu->findChild<QAction*>(QLatin1String(name));
    QVERIFY2(action != nullptr, name);
    action->trigger();
  };

  trigger("MinimizeWindow1");
  QVERIFY(!frm.isVisible());
  trigger("ShowWindow1");
  QVERIFY(frm.isVisible());

  trigger("About1");
  QVERIFY(frm.Weather.SigRequested);

  // Cleared so that only the settings entry can set it again: even a cancelled settings dialog
  // must request signatures.
  frm.Weather.SigRequested = false;
  trigger("Settings1");
  QCOMPARE(settings_opened_, 1);
  QVERIFY(frm.Weather.SigRequested);

  // The copy entry copies the window's text as it is, then shows its notice.
  frm.WindowMemo->setPlainText(QStringLiteral("line one\nline two"));
  trigger("CopySigtoClipboard1");
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line one\nline two"));
  QCOMPARE(notices_.Shown, std::vector<std::string>{"Sig Copied to Clipboard .."});

  QString aboutTitle;
  test::OnNextModal([&aboutTitle](QWidget* modal) {
    aboutTitle = modal->objectName();
    static_cast<QDialog*>(modal)->accept();
  });
  trigger("About2");
  QCOMPARE(aboutTitle, QStringLiteral("AboutBox"));

  // The update check starts; nothing answers at the tests' update address, and the notice
  // says so.
  QVERIFY(frm.Checkforprogramupdates1->isEnabled());
  QString answer;
  test::OnNextModal([&answer](QWidget* modal) {
    answer = modal->findChild<QLabel*>("UpdateNoticeText")->text();
    static_cast<QDialog*>(modal)->accept();
  });
  trigger("Checkforprogramupdates1");
  // ManualUpdateCheck is set while the check runs and is cleared once its answer has been shown;
  // the failing request may take up to twenty seconds.
  QVERIFY(frm.ManualUpdateCheck);
  QVERIFY(frm.AutoUpgrader.Busy());
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  QTRY_VERIFY(!answer.isEmpty());
  QVERIFY(!frm.ManualUpdateCheck);
}

// With no signature the clipboard keeps the user's text, no notice appears and an Information
// prompt explains instead.
void MainFrmTest::copyWithoutSignatureSaysSo() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));
  frm.CopyBtnClick();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own"));
  QVERIFY(notices_.Shown.empty());
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("There is no signature to copy yet.\n\nPress "
                                              "\"Create Signature\" to make one first."));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Information"));
}

void MainFrmTest::documentWithoutOpenerSaysSo() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  const QByteArray path = qgetenv("PATH");
  // With PATH pointing at the empty test home no xdg-open can be found.
  qputenv("PATH", QByteArray::fromStdString(home_->Root()));  // no xdg-open there
  // A missing document: nothing happens.
  frm.OpenDocument(DataFolder + "NimbaloHelp.html");
  QVERIFY(prompt_.Calls.empty());
  // F1 opens the manual in the data folder.
  test::WriteFile(DataFolder + "NimbaloHelp.html", "<html></html>");
  QTest::keyClick(&frm, Qt::Key_F1);
  // PATH is restored before the checks, since a failing QCOMPARE returns at once and would leave
  // it changed.
  qputenv("PATH", path);
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text,
           std::string("No program to open NimbaloHelp.html was found.\n\nNimbalo opens "
                       "documents and web pages with xdg-open, of the package xdg-utils: please "
                       "install it."));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Error"));
}

void MainFrmTest::aboutBoxNamesTheLicenceAndTheAddressWhenThereIsOne() {
  // The first address is empty: then no address label exists, while the licence label is there
  // both times.
  for (const std::string address : {"", "https://nimbalo.test"}) {
    TAboutBox about(nullptr, address);
    auto* licence = about.findChild<QLabel*>("AboutLicence");
    QVERIFY(licence != nullptr);
    QCOMPARE(licence->text(), QStringLiteral("Nimbalo is free software under the GNU General "
                                             "Public License, version 3 or later."));
    auto* link = about.findChild<QLabel*>("AboutAddress");
    // The address label exists exactly when the address is not empty.
    QCOMPARE(link != nullptr, !address.empty());
    if (link != nullptr) {
      QCOMPARE(link->text(),
               QStringLiteral("<a href=\"https://nimbalo.test\">https://nimbalo.test</a>"));
    }
  }
}

// Exit from the tray menu ends exec with 0 too; AppHidden stays false, showing the close was not
// turned into a hide.
void MainFrmTest::exitEndsTheEventLoop() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  QTimer::singleShot(0, &frm, [&frm] {
    frm.TrayPopupMenu->findChild<QAction*>(QStringLiteral("Exit1"))->trigger();
  });
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(frm.Ending());
  // The window closed without its close check turning it into a hide.
  QVERIFY(!frm.acTrayIcon1->AppHidden());
}

// A click requests signatures; a failed download only reports its status and keeps the request;
// the next successful download makes the signatures, shows one notice and clears the request.
void MainFrmTest::requestIsServedByTheNextSuccessfulDownloadOnce() {
  WriteTemplates();
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.MainCreateSigBtnClick();
  QVERIFY(frm.Weather.SigRequested);

  // A failed download keeps the request.
  frm.Weather.acHTTP1HostUnreachable();
  QCOMPARE(frm.StatusPanel->text(), QStringLiteral("Host Unreachable"));
  QVERIFY(notices_.Shown.empty());
  QVERIFY(frm.Weather.SigRequested);

  const std::string body = kReport;
  // Called as a finished download would call it: content type, body length and body.
  frm.Weather.acHTTP1Done("text/plain", static_cast<int>(body.size()), body);
  QCOMPARE(notices_.Shown, std::vector<std::string>{"New Sig Created!"});
  QVERIFY(!frm.Weather.SigRequested);
  QCOMPARE(frm.LocationLBL->text(), QStringLiteral("Alabaster, Alabama"));
  QVERIFY(frm.TempLBL->text().startsWith(QStringLiteral("44")));
  QVERIFY(frm.WindowMemo->toPlainText().startsWith(
      QStringLiteral("Weather: Currently in Alabaster, Alabama")));
  // The tray hint ends with the place on its own line and holds no carriage return.
  QVERIFY(frm.acTrayIcon1->Hint().endsWith(QStringLiteral("\nAlabaster, Alabama")));
  QVERIFY(!frm.acTrayIcon1->Hint().contains(QLatin1Char('\r')));

  // The timer's download that follows asks for nothing.
  frm.Weather.acHTTP1Done("text/plain", static_cast<int>(body.size()), body);
  QCOMPARE(notices_.Shown.size(), std::size_t{1});
}

void MainFrmTest::updateWeatherNowDownloadsOnceThenMakesSignatures_data() {
  QTest::addColumn<bool>("fromTray");
  QTest::addColumn<bool>("timerFirst");
  QTest::newRow("tray menu") << true << false;
  QTest::newRow("window menu") << false << false;
  // The click joins the timer's download: its report makes the signatures.
  QTest::newRow("during the timer's download") << true << true;
}

void MainFrmTest::updateWeatherNowDownloadsOnceThenMakesSignatures() {
  QFETCH(bool, fromTray);
  QFETCH(bool, timerFirst);
  WriteTemplates();
  // The response is held before being sent until Release, so the download is still busy when the
  // second click comes.
  test::HttpTestServer server;
  auto held = test::HttpTestResponse::Text(200, kReport);
  held.hold = test::HoldPoint::BeforeResponse;
  server.Serve("/obs/KEET.TXT", held);
  const QByteArray unreachable = qgetenv("NIMBALO_OBSERVATION_URL");
  // Points the download at the local server; the scope guard restores the earlier value whenever
  // the slot returns, even on a failed check.
  qputenv("NIMBALO_OBSERVATION_URL", QByteArray::fromStdString(server.Url("/obs/")));
  const auto restore = qScopeGuard([&] { qputenv("NIMBALO_OBSERVATION_URL", unreachable); });

  TMainFrm& frm = Create();
  frm.FormCreate();
  // The tray menu and the window's context actions hold the entry under different object names.
  QObject* menu = fromTray ? static_cast<QObject*>(frm.TrayPopupMenu) : frm.centralWidget();
  auto* update = menu->findChild<QAction*>(
      QLatin1String(fromTray ? "UpdateWeatherNow1" : "UpdateWeatherNowItem"));
  QVERIFY(update != nullptr);
  QCOMPARE(update->text(), QStringLiteral("Update weather now"));

  // Starts the download as the timer would, and waits until the server has its request before the
  // click.
  if (timerFirst) {
    frm.Weather.StartDownload();
    QVERIFY(test::HttpTestServer::WaitUntil([&] { return server.RequestCount() == 1; }));
  }
  update->trigger();
  // In every row exactly one request reaches the server: a click during a running download joins
  // it instead of starting another.
  QVERIFY(test::HttpTestServer::WaitUntil([&] { return server.RequestCount() == 1; }));
  update->trigger();  // while the first is on its way
  QVERIFY(frm.Weather.acHTTP1.Busy());
  server.Release();
  // The held report is released; the signatures may take up to twenty seconds to appear.
  QTRY_VERIFY_WITH_TIMEOUT(test::FileExists(DataFolder + "sigs/SIG_nb_text.txt"), 20000);
  QVERIFY(frm.StatusPanel->text().startsWith(QStringLiteral("Weather Successfully downloaded")));
  QCOMPARE(test::ReadFile(DataFolder + "sigs/SIG_nb_text.txt").substr(0, 31),
           std::string("Weather: Currently in Alabaster"));
  QTRY_VERIFY(!frm.Weather.acHTTP1.Busy());
  // Even after both clicks and a possible timer download the server saw only one request.
  QCOMPARE(server.RequestCount(), std::size_t{1});
}

void MainFrmTest::statusTexts_data() {
  QTest::addColumn<int>("event");
  QTest::addColumn<QString>("expected");
  // Event codes are mapped in the switch below; row 0's "Interval:10 minute(s) Next update:10
  // minute(s)" comes from the UpdateInterval of 10 set there.
  QTest::newRow("auto weather on") << 0
                                   << "Auto Weather:True Interval:10 minute(s) Next update:10 "
                                      "minute(s)";
  QTest::newRow("auto weather off") << 1 << "Auto Weather:False";
  QTest::newRow("404") << 2 << "HTTP Error #404: Document not found";
  QTest::newRow("500") << 3 << "HTTP Error #500: CGI script failed";
  QTest::newRow("other status") << 4 << "HTTP Error #403";
  QTest::newRow("no status") << 5 << "Host Unreachable";
  QTest::newRow("short body") << 6 << "Connection Lost";
  QTest::newRow("no update") << 7 << "AutoUpdate: No Update available";
}

void MainFrmTest::statusTexts() {
  QFETCH(int, event);
  QFETCH(QString, expected);
  TMainFrm& frm = Create();
  Options.UpdateInterval = 10;
  // Automatic downloads are off only for event 1.
  Options.WeatherAutoUpdate = event != 1;
  switch (event) {
    case 0:
    case 1:
      frm.Weather.ShowWeatherStatus();
      break;
    case 2:
      frm.Weather.acHTTP1HTTPError(404);
      break;
    case 3:
      frm.Weather.acHTTP1HTTPError(500);
      break;
    case 4:
      frm.Weather.acHTTP1HTTPError(403);
      break;
    case 5:
      frm.Weather.acHTTP1HostUnreachable();
      break;
    case 6:
      frm.Weather.acHTTP1ConnLost();
      break;
    case 7:
      frm.AutoUpgraderNoUpdateAvailable();
      break;
  }
  QCOMPARE(frm.StatusPanel->text(), expected);
  // None of these events may raise a prompt; each only sets the status text.
  QVERIFY(prompt_.Calls.empty());
}

// The clock panel updates each second, while the status is rewritten only on the fifteenth: after
// fourteen ticks the placeholder is still there, after the fifteenth it holds the auto-weather
// text.
void MainFrmTest::clockRefreshesTheStatusEveryFifteenSeconds() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.SetStatusText("placeholder");
  Advance(14, 1000);
  QCOMPARE(frm.StatusPanel->text(), QStringLiteral("placeholder"));
  QVERIFY(!frm.ClockPanel->text().isEmpty());
  Advance(1, 1000);
  QVERIFY(frm.StatusPanel->text().startsWith(QStringLiteral("Auto Weather:True")));

  // With automatic downloads off only the clock runs.
  Options.WeatherAutoUpdate = false;
  frm.SetStatusText("placeholder");
  // Clearing the clock panel makes the later non-empty check prove that it was drawn again.
  frm.ClockPanel->clear();
  Advance(30, 1000);
  QCOMPARE(frm.StatusPanel->text(), QStringLiteral("placeholder"));
  QVERIFY(!frm.ClockPanel->text().isEmpty());
}

void MainFrmTest::signatureTimerFollowsTheInterval_data() {
  // Zero and negative intervals never write; an interval of 5 writes after five minutes but not
  // after four.
  QTest::addColumn<int>("interval");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<bool>("generated");
  QTest::newRow("zero never") << 0 << 10 << false;
  QTest::newRow("negative never") << -3 << 10 << false;
  QTest::newRow("not yet") << 5 << 4 << false;
  QTest::newRow("due") << 5 << 5 << true;
}

void MainFrmTest::signatureTimerFollowsTheInterval() {
  QFETCH(int, interval);
  QFETCH(int, minutes);
  QFETCH(bool, generated);
  WriteTemplates();
  // A stored report of the chosen station lets signatures be made without downloading.
  KeepReportFromAnEarlierRun("KEET");
  // The cast stores -3 as the unsigned 4294967293; the row still expects no signature from it.
  MainKey().WriteDword("SigUpdateInterval", static_cast<std::uint32_t>(interval));
  MainKey().WriteDword("AutoUpdateSig", 1);
  TMainFrm& frm = Create();
  frm.FormCreate();
  // The timer stays active in every row; whether a signature file exists afterwards depends on the
  // interval alone.
  QVERIFY(frm.SigTimer.Active());
  // Each step is one minute of fake time.
  Advance(minutes, 60000);
  QCOMPARE(test::FileExists(DataFolder + "sigs/SIG_nb_text.txt"), generated);
  QVERIFY(frm.SigTimer.Active());
  QVERIFY(prompt_.Calls.empty());
}

void MainFrmTest::signaturesWaitForAReportOfTheChosenStation_data() {
  // Rows: a configured user whose download fails, a new user who picks a station, and a new user
  // with a stored report of another station.
  QTest::addColumn<bool>("newUser");
  QTest::addColumn<QString>("keptFor");  // the station of an earlier run's report; "" none
  QTest::newRow("configured user, server down") << false << "";
  QTest::newRow("new user chooses a station offline") << true << "";
  QTest::newRow("kept report of the station chosen before") << true << "KEET";
}

// Starts without network: the signature timer and the closing of the settings dialog must
// not write "Currently in Dresden-Klotzsche, Germany ,   Wind:" into every signature.
void MainFrmTest::signaturesWaitForAReportOfTheChosenStation() {
  QFETCH(bool, newUser);
  QFETCH(QString, keptFor);
  WriteTemplates();
  const std::string earlier = "Weather: an earlier signature\r\n";
  // An earlier signature that must come through unchanged.
  test::WriteFile(DataFolder + "sigs/SIG_nb_text.txt", earlier);
  if (!keptFor.isEmpty()) KeepReportFromAnEarlierRun(keptFor.toStdString());
  if (newUser) {
    RegKey::DeleteKey(Hive::CurrentUser, kMainKey);
    // The new user answers OK to the first-run prompt, so the settings dialog below chooses the
    // station.
    prompt_.Answers = {PromptResult::Ok};
  } else {
    MainKey().WriteString("StationID", "EDDC");
    MainKey().WriteString("CityState", "Dresden-Klotzsche, Germany");
    MainKey().WriteDword("SigOnStart", 1);
  }
  // With an interval of 1 the signature timer is due after one minute of fake time.
  MainKey().WriteDword("SigUpdateInterval", 1);
  TMainFrm& frm = Create();
  frm.SettingsDialog = [](QWidget*, SettingsControls& controls) {
    controls.StationID = "EDDC";
    controls.CityState = "Dresden-Klotzsche, Germany";
    return true;
  };
  frm.FormCreate();  // the new user's closing of Settings requests signatures
  QVERIFY(frm.Weather.StartupSigPending || frm.Weather.SigRequested);
  // The observation address the tests use answers nothing, so every row ends in Host Unreachable;
  // this may take up to twenty seconds.
  QTRY_COMPARE_WITH_TIMEOUT(frm.StatusPanel->text(), QStringLiteral("Host Unreachable"), 20000);
  // Every row has EDDC chosen; the report kept in the last row belongs to KEET, so it may not be
  // used for signatures.
  QCOMPARE(Options.StationID, std::string("EDDC"));

  // The timer fires, but with no report of EDDC the text signature stays as it was, no HTML
  // signature is made and the status says why.
  Advance(1, 60000);
  QCOMPARE(test::ReadFile(DataFolder + "sigs/SIG_nb_text.txt"), earlier);
  QVERIFY(!test::FileExists(DataFolder + "sigs/SIG_nb_html.htm"));
  QCOMPARE(frm.StatusPanel->text(),
           QStringLiteral("No weather report yet: signatures not updated"));
  QVERIFY(notices_.Shown.empty());
  QVERIFY(frm.SigTimer.Active());
}

// The stored report fills the window at start; saving other units reads it again at once, so the
// labels, the tray hint and the next signature follow without downloading.
void MainFrmTest::keptReportIsShownAtStartAndReadAgainInNewUnits() {
  WriteTemplates();
  KeepReportFromAnEarlierRun("KEET");
  MainKey().WriteDword("SigUpdateInterval", 1);
  TMainFrm& frm = Create();
  frm.FormCreate();
  QCOMPARE(frm.LocationLBL->text(), QStringLiteral("Alabaster, Alabama"));
  // Labels hold the Unicode degree sign, while signature files hold it as the byte \260 in the
  // Windows-1252 text the templates use.
  QCOMPARE(frm.TempLBL->text(), QString::fromUtf8("44°F(7°C)"));
  QCOMPARE(frm.MainScreenImage->accessibleDescription(), QStringLiteral("Rain, day"));
  // Returns the first line of the text signature, up to its CRLF.
  const auto weatherLine = [] {
    const std::string text = test::ReadFile(DataFolder + "sigs/SIG_nb_text.txt");
    return text.substr(0, text.find("\r\n"));
  };
  Advance(1, 60000);
  QCOMPARE(weatherLine(),
           std::string("Weather: Currently in Alabaster, Alabama Mostly Cloudy, "
                       "Light Rain 44\260F(7\260C) Wind:NW (320\260) at 5mph (4KT)"));

  // Metric units, saved with OK: the kept report is read again at once.
  frm.SettingsDialog = [](QWidget*, SettingsControls& controls) {
    controls.USRadio = false;
    controls.MetricRadio = true;
    return true;
  };
  // The accepting dialog makes ShowSettings save the units and read the stored report again.
  frm.ShowSettings();
  QCOMPARE(frm.TempLBL->text(), QString::fromUtf8("7°C"));
  QVERIFY(frm.acTrayIcon1->Hint().startsWith(QString::fromUtf8("Light Rain, 7°C\n")));
  Advance(1, 60000);
  QCOMPARE(weatherLine(), std::string("Weather: Currently in Alabaster, Alabama Mostly Cloudy, "
                                      "Light Rain 7\260C Wind:NW-320\260 at 4KT"));

  // Another wind unit alone: read again at once too.
  frm.SettingsDialog = [](QWidget*, SettingsControls& controls) {
    controls.WindUnitBox = kWindKilometresPerHour;
    return true;
  };
  frm.ShowSettings();
  Advance(1, 60000);
  // 7 km/h matches the report's 4 knots (4 x 1.852 is about 7.4).
  QCOMPARE(weatherLine(), std::string("Weather: Currently in Alabaster, Alabama Mostly Cloudy, "
                                      "Light Rain 7\260C Wind:NW-320\260 at 7km/h"));
}

// The label starts with the program's own picture and no description; each parsed report switches
// it to that report's sky scene and description; with no report it goes back.
void MainFrmTest::pictureFollowsTheSkyOfTheParsedReport() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  QLabel& picture = *frm.MainScreenImage;
  const auto shows = [&picture](const QPixmap& expected) {
    return picture.pixmap().toImage() == expected.toImage();
  };
  const QPixmap ownPicture =
      Picture(QStringLiteral("main_screen.svg"), picture.size(), picture.devicePixelRatioF());
  QVERIFY(shows(ownPicture));
  QVERIFY(picture.accessibleDescription().isEmpty());

  // Each case names a stored report file, the sky it must give and the description a screen reader
  // gets.
  const struct {
    const char* Report;
    SkyPicture Sky;
    const char* Description;
  } cases[] = {
      {"lfpo_clear_night.txt", {SkyKind::Clear, true}, "Clear, night"},
      {"kmia_thunderstorm.txt", {SkyKind::Thunderstorm, false}, "Thunderstorm, day"},
  };
  for (const auto& c : cases) {
    const std::string body = test::ReadFile(std::string(NIMBALO_SKY_REPORTS "/") + c.Report);
    frm.Weather.acHTTP1Done("text/plain", static_cast<int>(body.size()), body);
    QCOMPARE(picture.accessibleDescription(), QLatin1String(c.Description));
    QVERIFY(shows(SkyScene(c.Sky, picture.size(), picture.devicePixelRatioF())));
  }

  // With no report left and an empty temperature the window shows its own picture again.
  CurrentReport.reset();
  frm.ShowObservation(Options.CityState, "");
  QVERIFY(shows(ownPicture));
  QVERIFY(picture.accessibleDescription().isEmpty());
}

void MainFrmTest::longTemperatureAndPlaceFitTheirLabels() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  frm.show();
  // A text fits when its width in the label's font is at most the label's contents width.
  const auto fits = [](const QLabel& label) {
    return QFontMetricsF(label.font()).horizontalAdvance(label.text()) <=
           label.contentsRect().width();
  };
  // A hundred and twenty wide letters cannot fit even at the smallest font, so the place must be
  // cut.
  const std::string longPlace(120, 'W');
  const struct {
    std::string Place, Temperature;
    bool PlaceShrinks, TemperatureShrinks;
  } cases[] = {
      {"Alabaster, Alabama", "44\260F(7\260C)", false, false},
      {"Alabaster, Alabama", "57.0\260F(13.9\260C)", false, true},
      {"Alabaster, Alabama", "-11.1\260C", false, false},
      {longPlace, "7\260C", true, false},
  };
  for (const auto& c : cases) {
    frm.ShowObservation(c.Place, c.Temperature);
    QVERIFY(fits(*frm.LocationLBL));
    QVERIFY(fits(*frm.TempLBL));
    // The temperature is given as Windows-1252 bytes and shown as Unicode.
    QCOMPARE(frm.TempLBL->text(), FromCp1252(c.Temperature));
    QCOMPARE(frm.TempLBL->font().pointSizeF() < 24, c.TemperatureShrinks);
    QCOMPARE(frm.LocationLBL->font().pointSizeF() < 11, c.PlaceShrinks);
  }
  // A place too long even at the smallest size is cut with an ellipsis, whole in its hint.
  QVERIFY(frm.LocationLBL->text().endsWith(QChar(0x2026)));
  QCOMPARE(frm.LocationLBL->toolTip(), QString::fromStdString(longPlace));
}

void MainFrmTest::hiddenWindowDrawsWhenShown_data() {
  // Rows: started hidden with no report, started hidden with two reports of which only the last
  // counts, and shown once then hidden again.
  QTest::addColumn<bool>("shownBefore");
  QTest::addColumn<QStringList>("reports");  // parsed while the window is hidden, in turn
  QTest::addColumn<QString>("description");  // of the sky shown; "" the program's own picture
  QTest::newRow("started hidden, nothing known") << false << QStringList{} << "";
  QTest::newRow("started hidden, the last of two reports")
      << false << QStringList{"kmia_thunderstorm.txt", "lfpo_clear_night.txt"} << "Clear, night";
  QTest::newRow("hidden again after showing")
      << true << QStringList{"kmia_thunderstorm.txt"} << "Thunderstorm, day";
}

// A window waiting in the notification area draws its pictures and fits its texts once shown.
void MainFrmTest::hiddenWindowDrawsWhenShown() {
  QFETCH(bool, shownBefore);
  QFETCH(QStringList, reports);
  QFETCH(QString, description);
  TMainFrm& frm = Create({QStringLiteral("nimbalo"), QStringLiteral("/minimized")});
  frm.FormCreate();
  QLabel& picture = *frm.MainScreenImage;
  if (shownBefore) {
    // Shown once and hidden again, so the pictures have already been drawn once.
    frm.acTrayIcon1->RestoreMainWindow();
    frm.acTrayIcon1->HideMainWindow();
  }
  QVERIFY(!frm.isVisible());
  // A window that was never shown has no picture yet.
  const QImage before = picture.pixmap().toImage();
  QCOMPARE(before.isNull(), !shownBefore);

  std::optional<SkyPicture> sky;
  for (const QString& report : reports) {
    const std::string body =
        test::ReadFile(std::string(NIMBALO_SKY_REPORTS "/") + report.toStdString());
    frm.Weather.acHTTP1Done("text/plain", static_cast<int>(body.size()), body);
    // Keeps the sky of the last report parsed; with no reports it stays empty and the program's
    // own picture is expected.
    sky = SkyPictureOfReport(body);
  }
  const QString temperature = QString::fromUtf8("57.0°F(13.9°C)");
  // The temperature is passed in Windows-1252, as the parser gives it.
  frm.ShowObservation(Options.CityState, ToCp1252(temperature));
  // A screen reader is told at once; the pictures and the fitting wait.
  QCOMPARE(picture.accessibleDescription(), description);
  QVERIFY(picture.pixmap().toImage() == before);
  QCOMPARE(frm.Image2->pixmap().isNull(), !shownBefore);
  QCOMPARE(frm.TempLBL->text(), temperature);
  // 24 points is the label's size before fitting: nothing is measured while the window is hidden.
  QCOMPARE(frm.TempLBL->font().pointSizeF(), 24.0);  // not measured yet

  // Bringing the window back draws the waiting pictures and fits the waiting text.
  frm.acTrayIcon1->RestoreMainWindow();
  const QPixmap expected =
      sky ? SkyScene(*sky, picture.size(), picture.devicePixelRatioF())
          : Picture(QStringLiteral("main_screen.svg"), picture.size(), picture.devicePixelRatioF());
  QVERIFY(picture.pixmap().toImage() == expected.toImage());
  // The side panel picture is drawn at 136x320.
  QVERIFY(frm.Image2->pixmap().toImage() ==
          Picture(QStringLiteral("side_panel.svg"), QSize(136, 320)).toImage());
  // The temperature given while hidden is fitted to its label.
  QCOMPARE(frm.TempLBL->text(), temperature);
  QVERIFY(frm.TempLBL->font().pointSizeF() < 24);
  QVERIFY(QFontMetricsF(frm.TempLBL->font()).horizontalAdvance(temperature) <=
          frm.TempLBL->contentsRect().width());
}

// Drawn a size at a time, the window icon gives what the set of all its sizes gave.
void MainFrmTest::windowIconDrawsAsTheSetOfItsSizes() {
  // The reference icon holds all eight sizes drawn from the same picture; the window icon must
  // match it in its size list, chosen sizes, pixmaps and painting, for listed and unlisted sizes,
  // non-square ones, all four modes and pixel ratios 1 and 2.
  QIcon set;
  for (const int side : {16, 22, 24, 32, 48, 64, 128, 256})
    set.addPixmap(Picture(QStringLiteral("nimbalo.svg"), QSize(side, side), 1.0));
  const QIcon icon = Create().windowIcon();
  QCOMPARE(icon.availableSizes(), set.availableSizes());
  const auto argb = [](const QImage& image) {
    // Both images are converted to one format so equal pixels cannot compare unequal through a
    // format difference.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  const QSize sizes[] = {{16, 16}, {20, 20},   {24, 24},   {40, 40}, {64, 64},
                         {96, 96}, {256, 256}, {300, 300}, {60, 20}, {20, 60}};
  for (const QSize& size : sizes) {
    for (const QIcon::Mode mode :
         {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
      QCOMPARE(icon.actualSize(size, mode), set.actualSize(size, mode));
      QVERIFY(argb(icon.pixmap(size, mode).toImage()) == argb(set.pixmap(size, mode).toImage()));
      for (const qreal ratio : {1.0, 2.0}) {
        QImage painted[2];
        for (int i = 0; i < 2; ++i) {
          // The image holds size x ratio device pixels and carries the ratio, so painting into the
          // logical rectangle fills it.
          painted[i] = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
          painted[i].setDevicePixelRatio(ratio);
          painted[i].fill(Qt::transparent);
          QPainter painter(&painted[i]);
          (i == 0 ? icon : set).paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
        }
        // The failure message names the size, mode and ratio of the failing case.
        QVERIFY2(painted[0] == painted[1], qPrintable(QStringLiteral("%1x%2 mode %3 ratio %4")
                                                          .arg(size.width())
                                                          .arg(size.height())
                                                          .arg(mode)
                                                          .arg(ratio)));
      }
    }
  }
}

// The tray shows the program's icon until a report is parsed, then a temperature icon that follows
// each new parse, the units and the option, and returns to the program's icon when the option is
// off or a new station is chosen.
void MainFrmTest::trayIconFollowsEveryParseAndTheOption() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  const auto shown = [&frm] { return Drawn(frm.acTrayIcon1->Icon().icon()); };
  QVERIFY(shown() == Drawn(AppIcon()));  // nothing known yet

  const auto download = [&frm](const std::string& body) {
    frm.Weather.acHTTP1Done("text/plain", static_cast<int>(body.size()), body);
  };
  download(kReport);
  // The icon takes the report's 44 F and rainy day sky.
  QVERIFY(shown() == Drawn(TemperatureIcon({44, 'F'}, {SkyKind::Rain, false})));
  download(kClearNightReport);
  QVERIFY(shown() == Drawn(TemperatureIcon({12, 'F'}, {SkyKind::Clear, true})));

  // Installs a dialog that applies the change and returns true as OK does, then opens the
  // settings.
  const auto saveWith = [&frm](std::function<void(SettingsControls&)> change) {
    frm.SettingsDialog = [change](QWidget*, SettingsControls& controls) {
      change(controls);
      return true;
    };
    frm.ShowSettings();
  };
  saveWith([](SettingsControls& c) { c.TrayTemperatureChk = false; });
  QVERIFY(shown() == Drawn(AppIcon()));
  saveWith([](SettingsControls& c) {
    c.TrayTemperatureChk = true;
    c.USRadio = false;
    c.MetricRadio = true;
  });
  // The last parse was the clear night report, so metric units give -11 C under a clear night sky.
  QVERIFY(shown() == Drawn(TemperatureIcon({-11, 'C'}, {SkyKind::Clear, true})));
  // Another station: its weather is not known yet.
  saveWith([](SettingsControls& c) { c.StationID = "EDDC"; });
  QVERIFY(shown() == Drawn(AppIcon()));
}

void MainFrmTest::firstRunAsksToConfigureAndShowsTheWindow() {
  // Run once per answer: the first-run prompt appears once, the settings dialog opens only after
  // OK, and either way the installation no longer counts as new and the window is shown.
  for (const PromptResult answer : {PromptResult::Cancel, PromptResult::Ok}) {
    RegKey::DeleteKey(Hive::CurrentUser, kMainKey);
    prompt_.Calls.clear();
    prompt_.Answers = {answer};
    settings_opened_ = 0;
    TMainFrm& frm = Create();
    frm.FormCreate();
    QCOMPARE(prompt_.Calls.size(), std::size_t{1});
    QCOMPARE(prompt_.Calls[0].Text,
             std::string("New Nimbalo installation detected ..\n\r\n\rIt's strongly "
                         "recommended you configure Nimbalo now?"));
    QCOMPARE(prompt_.Calls[0].Caption, std::string("Confirm"));
    QCOMPARE(prompt_.Calls[0].Buttons, PromptButtons::OkCancel);
    QCOMPARE(settings_opened_, answer == PromptResult::Ok ? 1 : 0);
    QVERIFY(!NewInstallation);
    QVERIFY(frm.isVisible());
    QVERIFY(!frm.acTrayIcon1->AppHidden());
    // The window goes before the next round deletes the key and makes another one.
    frm_.reset();
  }
}

void MainFrmTest::unwritableSigsFolderStopsTheCreation() {
  // A file where the sigs folder belongs keeps the folder from being created.
  test::WriteFile(DataFolder + "sigs", "a file where the folder belongs");
  TMainFrm& frm = Create();
  try {
    frm.FormCreate();
    // Reached only if FormCreate did not throw.
    QFAIL("no error raised");
  } catch (const std::exception& error) {
    QCOMPARE(std::string(error.what()), "Cannot create " + DataFolder + "sigs");
  }
  // The title is set before the error, while the signature menu stays empty because creation
  // stops.
  QCOMPARE(frm.windowTitle(), QStringLiteral("Nimbalo v1.5"));
  QVERIFY(frm.SelectActiveSignature1->actions().isEmpty());
}

// A cancelled dialog changes no option but still requests signatures; an accepted one saves the
// place and the start-up switch and removes the autostart entry.
void MainFrmTest::settingsOkSavesAndReloadsCancelOnlyRefreshes() {
  TMainFrm& frm = Create();
  frm.FormCreate();
  QVERIFY(Options.LaunchStartUp);

  frm.SettingsDialog = [](QWidget*, SettingsControls& controls) {
    controls.CityState = "Paris";
    controls.LaunchAtStartChk = false;
    return false;
  };
  frm.ShowSettings();
  QCOMPARE(Options.CityState, std::string("Alabaster, Alabama"));
  QVERIFY(frm.Weather.SigRequested);

  // The entry file exists before the accepted dialog, so its removal can be checked.
  test::WriteFile(AutostartEntryPath("Nimbalo"), "[Desktop Entry]\n");
  frm.SettingsDialog = [](QWidget*, SettingsControls& controls) {
    controls.CityState = "Paris";
    controls.LaunchAtStartChk = false;
    return true;
  };
  frm.ShowSettings();
  QCOMPARE(Options.CityState, std::string("Paris"));
  QVERIFY(!Options.LaunchStartUp);
  QVERIFY(!test::FileExists(AutostartEntryPath("Nimbalo")));
}

void MainFrmTest::minimizedSwitchStartsHidden() {
  // The switch is recognised in capitals, and Options.StartMin is off, so the switch alone makes
  // the window start hidden with the tray icon shown.
  TMainFrm& frm = Create({QStringLiteral("nimbalo"), QStringLiteral("/MINIMIZED")});
  QVERIFY(!Options.StartMin);
  frm.FormCreate();
  QVERIFY(frm.acTrayIcon1->StartsMinimized());
  QVERIFY(frm.acTrayIcon1->AppHidden());
  QVERIFY(!frm.isVisible());
  QVERIFY(frm.acTrayIcon1->Icon().isVisible());
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::MainFrmTest)
#include "main_frm_test.moc"
