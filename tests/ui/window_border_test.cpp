// SPDX-License-Identifier: GPL-3.0-or-later
// The title-bar buttons of the dialogs: a caption with the close box, never minimise or
// maximise, also for a notice or message box that comes up while the window is hidden.
#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"
#include "ui/about_box.h"
#include "ui/info_box.h"
#include "ui/qt_prompt.h"
#include "ui/window_border.h"

using OpenDialog = std::function<void(QWidget* owner)>;
// Registers the std::function type so QTest data columns can hold it.
Q_DECLARE_METATYPE(OpenDialog)

namespace nimbalo {

// Checks the window flags of the about box, notices and message boxes, and the centring of a
// window in a given area.
class WindowBorderTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { home_ = std::make_unique<test::TestHome>(); }
  void cleanup() { home_.reset(); }
  void dialogsHaveACloseBoxOnly_data();
  void dialogsHaveACloseBoxOnly();
  void centredOnTheArea();

 private:
  std::unique_ptr<test::TestHome> home_;
};

// Each opener runs a modal dialog with the window as owner; rows with withOwner false leave that
// window unshown, as when the program sits in the tray.
void WindowBorderTest::dialogsHaveACloseBoxOnly_data() {
  QTest::addColumn<OpenDialog>("open");
  QTest::addColumn<bool>("withOwner");
  const OpenDialog about = [](QWidget* owner) { TAboutBox(owner).exec(); };
  const OpenDialog notice = [](QWidget* owner) {
    TInfoBox box;
    box.SetOwner(owner);
    box.PresentNotice("Nimbalo", "New Sig Created!");
  };
  const OpenDialog message = [](QWidget* owner) {
    QtPrompt prompt;
    prompt.SetOwner(owner);
    prompt.MessageBox("Sig Copied to Clipboard ..", "Information", PromptIcon::Information,
                      PromptButtons::Ok);
  };
  QTest::newRow("about box") << about << true;
  QTest::newRow("notice over the window") << notice << true;
  QTest::newRow("notice from the tray") << notice << false;
  QTest::newRow("message box over the window") << message << true;
  QTest::newRow("message box from the tray") << message << false;
}

void WindowBorderTest::dialogsHaveACloseBoxOnly() {
  QFETCH(OpenDialog, open);
  QFETCH(bool, withOwner);
  QWidget window;
  if (withOwner) window.show();
  Qt::WindowFlags flags;
  // The hook keeps the modal's flags and closes it, so the opener returns.
  test::OnNextModal([&flags](QWidget* modal) {
    flags = modal->windowFlags();
    modal->close();
  });
  open(&window);
  // A dialog with a custom title bar: caption and close box, no minimise or maximise, and on top
  // of other windows exactly when its owner is not shown.
  QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), !withOwner);
}

// Where the window system lets a program place its windows (X11; offscreen here).
void WindowBorderTest::centredOnTheArea() {
  QWidget window;
  window.resize(200, 100);
  // QRect's integer centre of this area is (599, 399), so the 200 by 100 window must end at top
  // left (500, 350).
  const QRect area(100, 50, 1000, 700);
  CentreWindow(window, area);
  QCOMPARE(window.geometry().center(), area.center());
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::WindowBorderTest)
#include "window_border_test.moc"
