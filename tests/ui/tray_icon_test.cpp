// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray_icon.h"

#include <QMenu>
#include <QTest>
#include <QWidget>

#include "tests/ui/qt_test_support.h"
#include "ui/event_sound.h"

namespace nimbalo {

// Tests of TTrayIcon, with the UI prompt, the event sound player and the tray availability check
// all replaced in init, so the tests run without a real notification area.
class TrayIconTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void minimizedSwitch_data();
  void minimizedSwitch();
  void hintFallsBackToTheTitleAndKeepsLongTexts();
  void leftClickRestoresOnlyAHiddenWindow();
  void otherClicksDoNothing();
  void hidingTwiceOrWhileEndingDoesNothing();
  void imageAskedForBeforeTheNotificationAreaIsShownOnceItIsMade();

 private:
  test::ScriptedPrompt prompt_;
  // Names of the event sounds played, in order.
  std::vector<std::string> sounds_;
};

// Availability is forced true so the constructor makes the tray icon. The player only records
// names, so the tests can count sounds.
void TrayIconTest::init() {
  prompt_ = {};
  sounds_.clear();
  SetUiPrompt(&prompt_);
  SetEventSoundPlayer([this](const std::string& name) { sounds_.push_back(name); });
  TTrayIcon::SetTrayAvailability([] { return true; });
}

// The sound player's lambda captures this, so every hook is cleared before the fixture goes away.
void TrayIconTest::cleanup() {
  TTrayIcon::SetTrayAvailability(nullptr);
  SetEventSoundPlayer(nullptr);
  SetUiPrompt(nullptr);
}

// Expected rule: "/minimized" matches in any case, anywhere after the first argument. A different
// prefix, a longer word, or the word standing as the program name does not match.
void TrayIconTest::minimizedSwitch_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("expected");
  QTest::newRow("none") << QStringList{"nimbalo"} << false;
  QTest::newRow("lower case") << QStringList{"nimbalo", "/minimized"} << true;
  QTest::newRow("upper case") << QStringList{"nimbalo", "/MINIMIZED"} << true;
  QTest::newRow("among others") << QStringList{"nimbalo", "x", "/Minimized"} << true;
  QTest::newRow("other prefix") << QStringList{"nimbalo", "-minimized"} << false;
  QTest::newRow("longer") << QStringList{"nimbalo", "/minimized2"} << false;
  QTest::newRow("program name") << QStringList{"/minimized"} << false;
}

void TrayIconTest::minimizedSwitch() {
  QFETCH(QStringList, arguments);
  QFETCH(bool, expected);
  QCOMPARE(TTrayIcon::MinimizedSwitch(arguments), expected);
}

// An empty hint falls back to "Nimbalo". A hint over 200 characters long, with a line break in it,
// is kept whole.
void TrayIconTest::hintFallsBackToTheTitleAndKeepsLongTexts() {
  QWidget window;
  QMenu menu;
  TTrayIcon tray(&window, &menu);
  QCOMPARE(tray.Hint(), QStringLiteral("Nimbalo"));
  const QString longHint =
      QStringLiteral("Light Rain, 44°F(7°C)\n") + QString(200, QLatin1Char('x'));
  tray.SetHint(longHint);
  QCOMPARE(tray.Hint(), longHint);
  tray.SetHint(QString());
  QCOMPARE(tray.Hint(), QStringLiteral("Nimbalo"));
}

// A Trigger while the window is shown changes nothing and plays no sound. Hiding and restoring
// play "window-minimized" and then "window-unminimized".
void TrayIconTest::leftClickRestoresOnlyAHiddenWindow() {
  QWidget window;
  QMenu menu;
  TTrayIcon tray(&window, &menu);
  window.show();
  emit tray.Icon().activated(QSystemTrayIcon::Trigger);
  QVERIFY(window.isVisible());
  QVERIFY(sounds_.empty());

  tray.HideMainWindow();
  QVERIFY(!window.isVisible());
  emit tray.Icon().activated(QSystemTrayIcon::Trigger);
  QVERIFY(window.isVisible());
  QVERIFY(!tray.AppHidden());
  QCOMPARE(sounds_, (std::vector<std::string>{"window-minimized", "window-unminimized"}));
}

// Only Trigger restores the window; a double click, a middle click or a context click leave it
// hidden.
void TrayIconTest::otherClicksDoNothing() {
  QWidget window;
  QMenu menu;
  TTrayIcon tray(&window, &menu);
  window.show();
  tray.HideMainWindow();
  for (const auto reason :
       {QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Context}) {
    emit tray.Icon().activated(reason);
    QVERIFY(!window.isVisible());
  }
}

// A second hide plays no second sound. After SetEnding, RestoreMainWindow neither shows the window
// nor plays a sound.
void TrayIconTest::hidingTwiceOrWhileEndingDoesNothing() {
  QWidget window;
  QMenu menu;
  TTrayIcon tray(&window, &menu);
  window.show();
  tray.HideMainWindow();
  tray.HideMainWindow();
  QCOMPARE(sounds_.size(), std::size_t{1});

  tray.SetEnding();
  tray.RestoreMainWindow();
  QVERIFY(!window.isVisible());
  QCOMPARE(sounds_.size(), std::size_t{1});
}

// The image of a report parsed at start, before the panel is up, must not give way to the
// program icon when the icon is made.
void TrayIconTest::imageAskedForBeforeTheNotificationAreaIsShownOnceItIsMade() {
  // No notification area at construction, so no icon is made yet. The image is kept and used once
  // CheckNotificationArea finds an area; a later SetImage goes straight to the icon. Equal
  // cacheKey values show it is the same icon.
  TTrayIcon::SetTrayAvailability([] { return false; });
  QWidget window;
  QMenu menu;
  TTrayIcon tray(&window, &menu);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  const QIcon early(red);
  tray.SetImage(early);
  window.show();
  tray.HideMainWindow();
  TTrayIcon::SetTrayAvailability([] { return true; });
  tray.CheckNotificationArea();
  QCOMPARE(tray.Icon().icon().cacheKey(), early.cacheKey());

  QPixmap blue(16, 16);
  blue.fill(Qt::blue);
  const QIcon later(blue);
  tray.SetImage(later);
  QCOMPARE(tray.Icon().icon().cacheKey(), later.cacheKey());
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::TrayIconTest)
#include "tray_icon_test.moc"
