// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/update_notice.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "app/startup.h"
#include "base/program_info.h"
#include "config/options.h"
#include "platform/registry.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"
#include "ui/main_frm.h"
#include "ui/tray_icon.h"

namespace nimbalo {

namespace {
// Time stands at 0 ms for the timer service of these tests, so nothing it holds comes due by the
// clock.
class FakeClock : public TimerClock {
 public:
  std::int64_t NowMs() override { return 0; }
};

// Finds a push button by object name anywhere below the dialog; null when there is none.
QPushButton* Button(QWidget* dialog, const char* name) {
  return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// Answers the next update notice with the button `name`.
void AnswerNextNotice(const char* name, QString* text = nullptr) {
  // The hook acts on the next modal window: it copies the notice text first, then clicks; a
  // missing button fails the test, naming the button.
  test::OnNextModal([name, text](QWidget* modal) {
    if (text != nullptr) *text = modal->findChild<QLabel*>("UpdateNoticeText")->text();
    QPushButton* button = Button(modal, name);
    QVERIFY2(button != nullptr, name);
    button->click();
  });
}
}  // namespace

// Tests the update notice dialog on its own and the main form's update check from the tray menu,
// against a local HTTP server.
class UpdateNoticeTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets a fresh home, a fresh server and an empty prompt record; the registry values
  // are written before any form exists, since Create makes it afterwards.
  void init();
  void cleanup();

  void markupIsDrawnAndEverythingElseShownAsWritten();
  void questionHasYesAndLaterAndNoCheckBox();
  void errorNoticeHasTheErrorIconAndOk();
  void answers_data();
  void answers();

  void menuCommandReportsTheLatestVersion();
  void missingFileIsAnsweredOnRequestAndCountsAsTodaysCheck();
  void offlineFailureKeepsTheDate();
  void withoutAddressTheMenuCommandAsksNothing();
  void laterAndYesCountAsTodaysCheck();

 private:
  TMainFrm& Create();

  std::unique_ptr<test::TestHome> home_;
  std::unique_ptr<test::HttpTestServer> server_;
  test::ScriptedPrompt prompt_;
  FakeClock clock_;
  std::unique_ptr<TimerService> timers_;
  std::unique_ptr<TMainFrm> frm_;
  std::vector<std::string> opened_;
};

void UpdateNoticeTest::init() {
  home_ = std::make_unique<test::TestHome>();
  server_ = std::make_unique<test::HttpTestServer>();
  FixFolders();
  RegKey key = *RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
  key.WriteString("CityState", "Alabaster, Alabama");
  key.WriteDword("SigOnStart", 0);
  prompt_ = {};
  opened_.clear();
  SetUiPrompt(&prompt_);
  TTrayIcon::SetTrayAvailability([] { return true; });
  // The timer service runs on the frozen clock.
  timers_ = std::make_unique<TimerService>(clock_);
}

// The form holds the timer service it was built with in Create, so it goes first; the hooks are
// cleared before the server and home folder go.
void UpdateNoticeTest::cleanup() {
  frm_.reset();
  timers_.reset();
  TTrayIcon::SetTrayAvailability(nullptr);
  SetUiPrompt(nullptr);
  server_.reset();
  home_.reset();
}

// FormCreate runs before the upgrader is pointed at the test server's /update.txt; opened
// addresses are only recorded and always reported as opened.
TMainFrm& UpdateNoticeTest::Create() {
  frm_ = std::make_unique<TMainFrm>(QStringList{QStringLiteral("nimbalo")}, *timers_);
  frm_->FormCreate();
  frm_->AutoUpgrader.InfoFileURL = server_->Url("/update.txt");
  frm_->AutoUpgrader.IsOnline = [] { return false; };  // no automatic check meanwhile
  frm_->AutoUpgrader.OpenAddress = [this](const std::string& address) {
    opened_.push_back(address);
    return true;
  };
  return *frm_;
}

// Markup test: [b] starts bold and both [] and [DEF] end it, each line break (\n, \r\n or a lone
// \r) becomes <br>, byte \xE9 becomes é, HTML characters are escaped, and unknown brackets such as
// [note] stay as written.
void UpdateNoticeTest::markupIsDrawnAndEverythingElseShownAsWritten() {
  const std::string text =
      "A newer version of [b]Nimbalo[] was released.\n"
      "\n<i>1 < 2</i> & \"q\" [note]\r\n[b]Caf\xE9[DEF]\r"
      "end";
  QCOMPARE(NoticeMarkupHtml(text),
           QStringLiteral("A newer version of <b>Nimbalo</b> was released.<br>"
                          "<br>&lt;i&gt;1 &lt; 2&lt;/i&gt; &amp; &quot;q&quot; [note]<br>"
                          "<b>Caf\u00e9</b><br>end"));

  // As the notice draws it: the tags gone, the bold runs bold, the lines apart.
  TUpdateNotice notice(TUpdateNotice::Kind::Question, text);
  auto* label = notice.findChild<QLabel*>("UpdateNoticeText");
  QVERIFY(label != nullptr);
  QCOMPARE(label->textFormat(), Qt::RichText);
  // Loading the label's HTML into a document gives the text as a reader sees it.
  QTextDocument document;
  document.setHtml(label->text());
  QStringList lines;
  // A <br> inside one block comes back as QChar::LineSeparator, so each block is split on it to
  // get the visual lines.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    lines << block.text().split(QChar::LineSeparator);
  QCOMPARE(lines, QStringList({QStringLiteral("A newer version of Nimbalo was released."),
                               QString(), QStringLiteral("<i>1 < 2</i> & \"q\" [note]"),
                               QStringLiteral("Caf\u00e9"), QStringLiteral("end")}));
  // True only when the word is found and its character format is bold.
  const auto bold = [&document](const QString& word) {
    QTextCursor cursor = document.find(word);
    return !cursor.isNull() && cursor.charFormat().fontWeight() == QFont::Bold;
  };
  QVERIFY(bold(QStringLiteral("Nimbalo")));
  QVERIFY(bold(QStringLiteral("Caf\u00e9")));
  QVERIFY(!bold(QStringLiteral("released")));
  QVERIFY(!bold(QStringLiteral("end")));
}

// The question notice is modal, titled like the update wizard, holds only Yes and Later (the
// ampersand marks the shortcut), has Yes as default and no check box.
void UpdateNoticeTest::questionHasYesAndLaterAndNoCheckBox() {
  TUpdateNotice notice(TUpdateNotice::Kind::Question, "text");
  QCOMPARE(notice.windowTitle(), QStringLiteral("Application update wizard"));
  QVERIFY(notice.isModal());
  QStringList captions;
  for (const QPushButton* button : notice.findChildren<QPushButton*>())
    captions << button->text();
  // Sorted so the comparison does not depend on the order of the children.
  captions.sort();
  QCOMPARE(captions, QStringList({QStringLiteral("&Later"), QStringLiteral("&Yes")}));
  QVERIFY(Button(&notice, "YesButton")->isDefault());
  QVERIFY(notice.findChildren<QCheckBox*>().isEmpty());
}

// The error notice has a single OK button, the style's critical icon at its message box size
// compared pixel for pixel, and its line breaks drawn as <br>.
void UpdateNoticeTest::errorNoticeHasTheErrorIconAndOk() {
  TUpdateNotice notice(TUpdateNotice::Kind::Error, kConnectionLostText);
  QCOMPARE(notice.windowTitle(), QStringLiteral("Application update wizard"));
  const QList<QPushButton*> buttons = notice.findChildren<QPushButton*>();
  QCOMPARE(buttons.size(), qsizetype(1));
  QCOMPARE(buttons[0]->objectName(), QStringLiteral("OkButton"));
  QVERIFY(notice.findChildren<QCheckBox*>().isEmpty());
  const int size = notice.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  const QImage expected =
      notice.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size).toImage();
  QCOMPARE(notice.findChild<QLabel*>("UpdateNoticeIcon")->pixmap().toImage(), expected);
  QCOMPARE(notice.findChild<QLabel*>("UpdateNoticeText")->text(),
           QStringLiteral("Connection with remote server lost.<br><br>Please restore connection "
                          "and try to<br>upgrade this software again later."));
}

// Action codes: 0 clicks Yes, 1 Later, 2 presses Escape, 3 closes the window, 4 presses Enter;
// only Yes and Enter answer yes.
void UpdateNoticeTest::answers_data() {
  QTest::addColumn<int>("action");
  QTest::addColumn<bool>("yes");
  QTest::newRow("Yes") << 0 << true;
  QTest::newRow("Later") << 1 << false;
  QTest::newRow("Escape") << 2 << false;
  QTest::newRow("closed") << 3 << false;
  QTest::newRow("Enter") << 4 << true;
}

void UpdateNoticeTest::answers() {
  QFETCH(int, action);
  QFETCH(bool, yes);
  test::OnNextModal([action](QWidget* modal) {
    switch (action) {
      case 0:
        Button(modal, "YesButton")->click();
        break;
      case 1:
        Button(modal, "LaterButton")->click();
        break;
      case 2:
        QTest::keyClick(modal, Qt::Key_Escape);
        break;
      case 3:
        modal->close();
        break;
      case 4:
        QTest::keyClick(modal, Qt::Key_Return);
        break;
    }
  });
  // AskUpgrade shows the question modally and returns whether it was answered yes.
  TUpdateNotices notices;
  QCOMPARE(notices.AskUpgrade("A newer version of [b]Nimbalo[] was released."), yes);
}

void UpdateNoticeTest::menuCommandReportsTheLatestVersion() {
  // The served version is the program's own, so nothing newer is offered.
  server_->Serve("/update.txt",
                 test::HttpTestResponse::Text(200, std::string("#version=") + ProgramVersion +
                                                       "\r\n#url=http://a.example/\r\n"));
  TMainFrm& frm = Create();
  // A date that is not today, so that writing today's date shows.
  Options.UpdateCheckDate = "a day long gone";
  frm.TrayPopupMenu->findChild<QAction*>("Checkforprogramupdates1")->trigger();
  // The fetch runs in the background; QTRY polls for up to 20 s until the upgrader is idle.
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  QCOMPARE(server_->RequestCount(), std::size_t{1});
  // The menu command answers with exactly one information prompt, clears the manual flag and
  // counts as today's check.
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("You have the latest version .."));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Information"));
  QVERIFY(prompt_.Calls[0].Icon == PromptIcon::Information);
  QVERIFY(!frm.ManualUpdateCheck);
  QCOMPARE(Options.UpdateCheckDate, ShortDateToday());

  // A check nobody asked for reports in the status bar instead.
  frm.StartUpdateCheck();
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  // Still one prompt: only the status bar reports this check.
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(frm.StatusPanel->text(), QStringLiteral("AutoUpdate: No Update available"));
}

void UpdateNoticeTest::missingFileIsAnsweredOnRequestAndCountsAsTodaysCheck() {
  TMainFrm& frm = Create();  // the server has no such file: 404
  // Create reports offline; online here, the 404 is a failure that counts as the day's check.
  frm.AutoUpgrader.IsOnline = [] { return true; };
  Options.UpdateCheckDate = "a day long gone";
  // The status text set here must survive, since the requested check answers in a notice instead.
  frm.SetStatusText("before");
  QString answer;
  // The error notice is answered with OK, and its text kept for the comparison.
  AnswerNextNotice("OkButton", &answer);
  frm.Checkforprogramupdates1Click();
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  QCOMPARE(server_->RequestCount(), std::size_t{1});
  QCOMPARE(answer, QStringLiteral("The update information is not available at the moment (HTTP "
                                  "error 404).<br><br>Please try again later."));
  QVERIFY(prompt_.Calls.empty());
  QCOMPARE(frm.StatusPanel->text(), QStringLiteral("before"));
  QCOMPARE(Options.UpdateCheckDate, ShortDateToday());
  QVERIFY(!frm.ManualUpdateCheck);  // answered: a later "no update" report is no answer to it

  // The daily check fails without a notice, and it is not asked again at the next weather
  // tick.
  Options.UpdateCheckDate = "a day long gone";
  frm.StartUpdateCheck();
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  QCOMPARE(server_->RequestCount(), std::size_t{2});
  QCOMPARE(Options.UpdateCheckDate, ShortDateToday());
  // With AutoUpdate on, a weather tick may start the daily check, but today's date is already
  // stored, so the request count must stay at two.
  Options.UpdateInterval = 1000;
  Options.AutoUpdate = true;
  frm.Weather.WeatherTimerTimer();
  // Waits 50 ms so that a fetch started by the tick would show up as busy.
  QTest::qWait(50);
  QVERIFY(!frm.AutoUpgrader.Busy());
  QCOMPARE(server_->RequestCount(), std::size_t{2});
}

// Offline nothing was asked: the next weather tick tries again.
void UpdateNoticeTest::offlineFailureKeepsTheDate() {
  TMainFrm& frm = Create();
  // An unused local port refuses the connection; since IsOnline still reports offline from Create,
  // the stored date must stay as it was.
  frm.AutoUpgrader.InfoFileURL =
      "http://127.0.0.1:" + std::to_string(test::UnusedLocalPort()) + "/update.txt";
  Options.UpdateCheckDate = "a day long gone";
  frm.StartUpdateCheck();
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  QCOMPARE(Options.UpdateCheckDate, std::string("a day long gone"));
  QVERIFY(prompt_.Calls.empty());
}

void UpdateNoticeTest::withoutAddressTheMenuCommandAsksNothing() {
  TMainFrm& frm = Create();
  // An empty address leaves the upgrader unconfigured.
  frm.AutoUpgrader.InfoFileURL.clear();
  Options.UpdateCheckDate = "a day long gone";
  frm.TrayPopupMenu->findChild<QAction*>("Checkforprogramupdates1")->trigger();
  QVERIFY(!frm.AutoUpgrader.Busy());
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text,
           std::string("This build of Nimbalo does not check for updates itself: it is updated "
                       "by the package manager that installed it, or by building a newer version "
                       "from source."));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Information"));
  QVERIFY(prompt_.Calls[0].Icon == PromptIcon::Information);
  QVERIFY(!frm.ManualUpdateCheck);

  // Nor do the automatic and the daily check.
  Options.AutoUpdate = true;
  // Even asked to switch the automatic check on, the upgrader keeps it off without an address.
  frm.ConfigureUpdateCheck(true, HttpProxySettings{});
  QVERIFY(!frm.AutoUpgrader.AutoCheck());
  frm.StartUpdateCheck();
  QVERIFY(!frm.AutoUpgrader.Busy());
  // After 50 ms the server has still seen no request and the date is unchanged.
  QTest::qWait(50);
  QCOMPARE(server_->RequestCount(), std::size_t{0});
  QCOMPARE(Options.UpdateCheckDate, std::string("a day long gone"));
}

void UpdateNoticeTest::laterAndYesCountAsTodaysCheck() {
  // Version 1.60 with a message in braces whose [b] markup reaches the notice as bold; the address
  // has no scheme.
  server_->Serve("/update.txt",
                 test::HttpTestResponse::Text(200,
                                              "#version=1.60\n#url=nimbalo.example.org/1.60\n"
                                              "#method=2\n#message={[b]New:[] faster}\n"));
  TMainFrm& frm = Create();
  Options.UpdateCheckDate = "a day long gone";
  QString question;
  AnswerNextNotice("LaterButton", &question);
  frm.Checkforprogramupdates1Click();
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  QCOMPARE(question,
           QStringLiteral("A newer version of <b>Nimbalo</b> was released.<br><br><b>New:</b> "
                          "faster<br><br>Do you want to update your version with the latest "
                          "one?"));
  // Later opens nothing, yet the date is today's.
  QVERIFY(opened_.empty());
  QCOMPARE(Options.UpdateCheckDate, ShortDateToday());
  QVERIFY(frm.ManualUpdateCheck);  // an update was found: no "no update" report yet
  QVERIFY(prompt_.Calls.empty());

  Options.UpdateCheckDate = "a day long gone";
  AnswerNextNotice("YesButton");
  frm.Checkforprogramupdates1Click();
  QTRY_VERIFY_WITH_TIMEOUT(!frm.AutoUpgrader.Busy(), 20000);
  QCOMPARE(opened_, std::vector<std::string>{"http://nimbalo.example.org/1.60"});
  QCOMPARE(Options.UpdateCheckDate, ShortDateToday());
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::UpdateNoticeTest)
#include "update_notice_test.moc"
