// SPDX-License-Identifier: GPL-3.0-or-later
// What keyboard and screen reader users find in the program's windows: every control a screen
// reader offers has a name, and the control the keyboard moved the focus to shows it.

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/startup.h"
#include "base/minute_timer.h"
#include "base/paths.h"
#include "config/options.h"
#include "designer/sig_model.h"
#include "platform/registry.h"
#include "signature/signature_list.h"
#include "tests/support/test_home.h"
#include "tests/ui/fake_sound_player.h"
#include "tests/ui/qt_test_support.h"
#include "ui/about_box.h"
#include "ui/focus_style.h"
#include "ui/info_box.h"
#include "ui/main_frm.h"
#include "ui/order_frm.h"
#include "ui/settings_frm.h"
#include "ui/settings_page_city.h"
#include "ui/settings_page_creator.h"
#include "ui/sound_frm.h"
#include "ui/tray_icon.h"
#include "ui/update_notice.h"

// Registers the row type with Qt's metatype system so that it can be a QTest data column.
Q_DECLARE_METATYPE(std::function<QStringList()>)

namespace nimbalo {

namespace {
// A clock stuck at zero, so the main window's timers see a time that does not move.
class StillClock : public TimerClock {
 public:
  std::int64_t NowMs() override { return 0; }
};

// A settings host that does nothing, so the settings form can be built without saving or applying
// anything.
class NoHost : public SettingsHost {
 public:
  void SaveAndApply(const SettingsControls&) override {}
  void MakeSigNow() override {}
};

// Roles counted as controls a user operates, which must have a name. Other roles, such as labels
// and groups, are not checked.
bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
      return true;
    default:
      return false;
  }
}

// Builds the label for the failure message. An object without a name is reported as its parent's
// name plus "/part". For example, an unnamed inner part of a box called CityBox1 shows as
// "CityBox1/part (EditableText)". The role's enum key comes from QMetaEnum.
QString Describe(QAccessibleInterface* node) {
  QObject* object = node->object();
  QString name = object != nullptr ? object->objectName() : QString();
  if (name.isEmpty() && object != nullptr && object->parent() != nullptr)
    name = object->parent()->objectName() + QStringLiteral("/part");
  return QStringLiteral("%1 (%2)").arg(
      name, QLatin1String(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role())));
}

// The shown controls of `window` that a screen reader offers without a name; the entries of
// lists are named by their own text and left out.
QStringList Unnamed(QWidget* window) {
  QStringList unnamed;
  // `visit` is a std::function so that the lambda can call itself through the reference it
  // captures.
  const std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
    // An invisible node ends the walk for its whole subtree, so only shown controls are reported.
    if (node == nullptr || node->state().invisible) return;
    const QAccessible::Role role = node->role();
    if (IsControl(role) && node->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << Describe(node);
    // The walk does not go into lists, tables or trees, because their entries are named by their
    // own text.
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree)
      return;
    for (int i = 0; i < node->childCount(); ++i)
      visit(node->child(i));
  };
  // The walk starts at the accessible interface of the window itself.
  visit(QAccessible::queryAccessibleInterface(window));
  return unnamed;
}

// The pixels that change clearly (by more than 40 of 255 steps of grey) between two pictures of
// the same control.
int ClearChanges(const QImage& before, const QImage& after) {
  // Compares pixel by pixel over the size of `before`, so the caller must check that both sizes
  // match first. qGray gives 0 to 255. For example, grey values of 200 and 150 differ by 50 and
  // count, while 200 and 170 differ by 30 and do not.
  int changed = 0;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (std::abs(qGray(before.pixel(x, y)) - qGray(after.pixel(x, y))) > 40) ++changed;
    }
  }
  return changed;
}

// The window is shown first, because Unnamed skips invisible nodes.
QStringList Shown(QWidget& window) {
  window.show();
  return Unnamed(&window);
}
}  // namespace

// QTest runs init before each test function and cleanup after it, so every row gets a fresh home
// and fresh global state.
class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void everyControlHasAName_data();
  void everyControlHasAName();
  void keyboardFocusIsVisible_data();
  void keyboardFocusIsVisible();

 private:
  QStringList SettingsPage(int page);
  QStringList DesigningTextSignature();

  // Made in init and dropped in cleanup. The home must outlive everything that writes under it.
  std::unique_ptr<test::TestHome> home_;
  std::unique_ptr<test::FakeSound> sound_;
  test::ScriptedPrompt prompt_;
};

// Each test starts from a new home with the station catalogue and templates copied in. The
// signature list is refreshed from those files before settings load.
void AccessibilityTest::init() {
  home_ = std::make_unique<test::TestHome>();
  sound_ = std::make_unique<test::FakeSound>();
  FixFolders();
  test::CopyStationCatalogue(NIMBALO_DATA_DIR);
  std::filesystem::copy(NIMBALO_DATA_DIR "/templates", TemplatesFolder(),
                        std::filesystem::copy_options::recursive);
  RefreshSignatureList();
  // The city is written to the registry before LoadSettings, so the loaded settings already have a
  // city and the City page has something to show.
  RegKey::Open(Hive::CurrentUser, kMainKey, true)->WriteString("CityState", "Alabaster, Alabama");
  LoadSettings();
  // CurrentSig and Designer are globals shared with the forms, so they are reset here to keep one
  // row's design from leaking into the next.
  CurrentSig = TSig{};
  Designer = TDesignerState{};
  prompt_ = {};
  SetUiPrompt(&prompt_);
  // The tray icon code is told a tray is available, whatever the test desktop has. Cleanup clears
  // this again with nullptr.
  TTrayIcon::SetTrayAvailability([] { return true; });
}

// Teardown runs in reverse order of setup. The home goes last, so its folder is removed only after
// the objects that used it are gone.
void AccessibilityTest::cleanup() {
  TTrayIcon::SetTrayAvailability(nullptr);
  SetUiPrompt(nullptr);
  sound_.reset();
  home_.reset();
}

// Builds the settings form on the tab with index `page` and returns the unnamed controls that tab
// shows. The indexes follow the `pages` names below.
QStringList AccessibilityTest::SettingsPage(int page) {
  NoHost host;
  TSettingsFrm frm(host);
  frm.PageControl->setCurrentIndex(page);
  return Shown(frm);
}

// The Signature Creator while a new text signature is designed: the element options and
// the text preview are shown.
QStringList AccessibilityTest::DesigningTextSignature() {
  // The name answer must be queued before Create is clicked, because the click asks for the name
  // at once. Clicking the checked SigHtml after that switches the new design away from HTML.
  NoHost host;
  TSettingsFrm frm(host);
  frm.PageControl->setCurrentWidget(frm.CreatorPage);
  frm.show();
  prompt_.InputAnswers = {"Walk"};
  frm.CreatorPage->CreateSigBtn->click();
  frm.CreatorPage->SigHtml->click();
  return Unnamed(&frm);
}

// Each row holds a function rather than a result, so every window is built inside the test
// function, after init has set up the home.
void AccessibilityTest::everyControlHasAName_data() {
  QTest::addColumn<std::function<QStringList()>>("unnamed");
  const auto row = [](const char* window, std::function<QStringList()> walk) {
    QTest::newRow(window) << walk;
  };
  row("main window", [] {
    StillClock clock;
    TimerService timers(clock);
    TMainFrm frm({QStringLiteral("nimbalo")}, timers);
    return Shown(frm);
  });
  // The names follow the tab indexes 0 to 5 of the settings form and are used only as row labels.
  const char* pages[] = {"City Selection", "Signature Settings",  "Signature Creator",
                         "Miscellaneous",  "Internet Connection", "Email Tools"};
  // `page` is captured by value, so each row keeps its own index after the loop ends.
  for (int page = 0; page < 6; ++page)
    row(pages[page], [this, page] { return SettingsPage(page); });
  row("Signature Creator, designing", [this] { return DesigningTextSignature(); });
  row("Select Order", [] {
    TOrderFrm frm;
    return Shown(frm);
  });
  row("Background Sound", [] {
    TSoundFrm frm;
    return Shown(frm);
  });
  // The notice box is modal. The hook set by OnNextModal checks it while it is open and then
  // accepts it, so PresentNotice returns.
  row("notice box", [] {
    QStringList unnamed;
    test::OnNextModal([&unnamed](QWidget* box) {
      unnamed = Unnamed(box);
      qobject_cast<QDialog*>(box)->accept();
    });
    TInfoBox().PresentNotice("Nimbalo", "New Sig Created!");
    return unnamed;
  });
  row("update question", [] {
    TUpdateNotice notice(TUpdateNotice::Kind::Question, "A newer version is out.");
    return Shown(notice);
  });
  row("update error", [] {
    TUpdateNotice notice(TUpdateNotice::Kind::Error, "The check failed.");
    return Shown(notice);
  });
  row("About", [] {
    TAboutBox box(nullptr);
    return Shown(box);
  });
}

// Runs the row's function. The failure message lists every unnamed control, joined with commas.
void AccessibilityTest::everyControlHasAName() {
  QFETCH(std::function<QStringList()>, unnamed);
  const QStringList found = unnamed();
  QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("without a name: ") + found.join(", ")));
}

// Controls on the City page. OK is picked as the form's acBitBtn1 rather than looked up by name.
void AccessibilityTest::keyboardFocusIsVisible_data() {
  QTest::addColumn<QString>("control");
  for (const char* name : {"OK", "CityBox1", "CityBox2", "FindBtn", "USCountryRadioBut"})
    QTest::newRow(name) << QString::fromLatin1(name);
}

// A control the keyboard has moved the focus to looks clearly different from the same
// control without the focus; OK, the default button, included.
void AccessibilityTest::keyboardFocusIsVisible() {
  QFETCH(QString, control);
  // Qt takes ownership of the style passed to setStyle.
  QApplication::setStyle(new TFocusStyle);  // as the program does
  NoHost host;
  TSettingsFrm frm(host);
  frm.PageControl->setCurrentWidget(frm.CityPage);
  frm.show();
  frm.activateWindow();
  // The window must be active for key clicks to reach it and for focus to be drawn as in normal
  // use.
  QVERIFY(QTest::qWaitForWindowActive(&frm));
  QWidget* widget =
      control == QLatin1String("OK") ? frm.acBitBtn1 : frm.findChild<QWidget*>(control);
  QVERIFY(widget != nullptr);
  // The keyboard has moved the focus once before the first picture.
  frm.CityPage->StationID->setFocus();
  QTest::keyClick(frm.CityPage->StationID, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QVERIFY(frm.CityPage->StationID->hasFocus());
  const QImage before = widget->grab().toImage();
  // Tabs forward at most 40 times. If the target cannot be reached in that many steps, the next
  // check fails.
  for (int i = 0; i < 40 && !widget->hasFocus(); ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QVERIFY(widget->hasFocus());
  const QImage after = widget->grab().toImage();
  QCOMPARE(after.size(), before.size());
  const int changed = ClearChanges(before, after);
  // At least 40 clearly changed pixels are needed. A focus mark that differs only faintly would
  // fail.
  QVERIFY2(changed >= 40, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
}

}  // namespace nimbalo

// Entry point of the test program, with the class given to the project's test main macro.
NIMBALO_QTEST_MAIN(nimbalo::AccessibilityTest)
#include "accessibility_test.moc"
