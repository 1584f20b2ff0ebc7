// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray_sig_menu.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <memory>

#include "app/startup.h"
#include "config/options.h"
#include "platform/registry.h"
#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"
#include "ui/main_frm.h"
#include "ui/qt_text.h"
#include "ui/tray_icon.h"

namespace nimbalo {

using Pairs = QList<QPair<QString, QString>>;  // template file -> display name

// Qt test of the tray's signature submenu: each row writes template files and display names under
// the signatures key, sets the current template, builds the menu, then checks captions, the single
// check mark, and what choosing an entry stores.
class TraySigMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void submenuAndChoice_data();
  void submenuAndChoice();
  void missingSigsKeyIsCreatedAndGivesAnEmptyMenu();

 private:
  std::unique_ptr<test::TestHome> home_;
  test::ScriptedPrompt prompt_;
};

// Each test gets a fresh home before FixFolders and LoadSettings run, so registry and option
// writes of one row never reach the next; the scripted prompt records message boxes instead of
// showing them, and the tray is always reported available.
void TraySigMenuTest::init() {
  home_ = std::make_unique<test::TestHome>();
  FixFolders();
  LoadSettings();
  prompt_ = {};
  SetUiPrompt(&prompt_);
  TTrayIcon::SetTrayAvailability([] { return true; });
}

// Undoes init in reverse: the prompt and tray hooks are reset to null before the home goes, so no
// later test sees this one's hooks.
void TraySigMenuTest::cleanup() {
  TTrayIcon::SetTrayAvailability(nullptr);
  SetUiPrompt(nullptr);
  home_.reset();
}

// Captions are expected sorted without regard to case, with one entry per display name and with
// ampersands doubled; "checked" names the display name of the one checked entry, and "click" is
// the position of the entry triggered.
void TraySigMenuTest::submenuAndChoice_data() {
  QTest::addColumn<Pairs>("values");
  QTest::addColumn<QString>("sigFile");
  QTest::addColumn<QStringList>("captions");  // as the menu shows them
  QTest::addColumn<QString>("checked");       // "" for none
  QTest::addColumn<int>("click");
  QTest::addColumn<QString>("sigFileAfter");

  // "Blue Sky" names both a.htm and b.htm but shows once, after "Alpha"; choosing it stores b.htm,
  // not a.htm.
  QTest::newRow("one display name for two templates")
      << Pairs{{"a.htm", "Blue Sky"}, {"z.txt", "Alpha"}, {"b.htm", "Blue Sky"}} << "z.txt"
      << QStringList{"Alpha", "Blue Sky"} << "Alpha" << 1 << "b.htm";
  // "beta" and "Beta" give one entry; although 4.htm is current, no entry is expected checked, and
  // choosing entry 0, "alpha", stores 3.htm.
  QTest::newRow("sorted without regard to case, case twins once")
      << Pairs{{"1.htm", "beta"}, {"2.htm", "Zulu"}, {"3.htm", "alpha"}, {"4.htm", "Beta"}}
      << "4.htm" << QStringList{"alpha", "beta", "Zulu"} << "" << 0 << "3.htm";
  // The caption doubles the ampersand, as Qt menus need for a literal one, while the checked entry
  // is matched through its displayName property, which keeps it single.
  QTest::newRow("a name with an ampersand")
      << Pairs{{"nb_html.htm", "Default Signature"}, {"tj.htm", "Tom & Jerry"}} << "nb_html.htm"
      << QStringList{"Default Signature", "Tom && Jerry"} << "Default Signature" << 1 << "tj.htm";
  // A current template that has no entry leaves every entry unchecked, yet choosing one still
  // stores it.
  QTest::newRow("current template without an entry")
      << Pairs{{"nb_html.htm", "Default Signature"}, {"nb_text.txt", "Text Only"}} << "gone.htm"
      << QStringList{"Default Signature", "Text Only"} << "" << 1 << "nb_text.txt";
}

void TraySigMenuTest::submenuAndChoice() {
  QFETCH(Pairs, values);
  QFETCH(QString, sigFile);
  QFETCH(QStringList, captions);
  QFETCH(QString, checked);
  QFETCH(int, click);
  QFETCH(QString, sigFileAfter);

  // Opening with create=true makes the key even in a fresh home; both names and values are stored
  // as CP-1252 bytes.
  auto sigs = *RegKey::Open(Hive::CurrentUser, kSigsKey, /*create=*/true);
  for (const auto& [file, name] : values)
    sigs.WriteString(ToCp1252(file), ToCp1252(name));
  Options.Sig_File = ToCp1252(sigFile);

  // The form is made only after the registry and Options are set, so the menu it builds reads this
  // row's entries.
  TMainFrm frm({QStringLiteral("nimbalo")});
  frm.BuildTraySigMenu();
  const QList<QAction*> entries = frm.SelectActiveSignature1->actions();
  QStringList shown;
  QString checkedCaption;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    shown << entries[i]->text();
    // Each action carries its one-based position as data: entry 0 holds 1, entry 1 holds 2.
    QCOMPARE(entries[i]->data().toInt(), i + 1);
    if (entries[i]->isChecked()) {
      QVERIFY2(checkedCaption.isEmpty(), "more than one entry checked");
      // The display name property is read rather than text(), which may carry doubled ampersands.
      checkedCaption = entries[i]->property("displayName").toString();
    }
  }
  QCOMPARE(shown, captions);
  QCOMPARE(checkedCaption, checked);

  // After the trigger, the chosen file must be both in Options and under the main key's Sig_File
  // value, only that entry checked, a signature requested from the weather part, and no prompt
  // shown.
  entries[click]->trigger();
  QCOMPARE(QString::fromStdString(Options.Sig_File), sigFileAfter);
  const auto stored = RegKey::Open(Hive::CurrentUser, kMainKey, false)->Read("Sig_File");
  QVERIFY(stored.has_value());
  QCOMPARE(QString::fromStdString(stored->Data), sigFileAfter);
  for (qsizetype i = 0; i < entries.size(); ++i)
    QCOMPARE(entries[i]->isChecked(), i == click);
  QVERIFY(frm.Weather.SigRequested);
  QVERIFY(prompt_.Calls.empty());

  // Rebuilding starts from scratch.
  frm.BuildTraySigMenu();
  // A second build must replace the entries rather than append to them, so the count stays the
  // number of captions.
  QCOMPARE(frm.SelectActiveSignature1->actions().size(), captions.size());
}

// With no signatures key at all, reading the entries creates the key, gives no names and no
// current file, and a lookup by display name then finds nothing.
void TraySigMenuTest::missingSigsKeyIsCreatedAndGivesAnEmptyMenu() {
  const TraySigEntries entries = ReadTraySigEntries();
  QVERIFY(entries.Names.empty());
  QVERIFY(entries.Current.empty());
  QVERIFY(RegKey::Open(Hive::CurrentUser, kSigsKey, false).has_value());
  QVERIFY(!SigFileForDisplayName("Default Signature").has_value());
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::TraySigMenuTest)
#include "tray_sig_menu_test.moc"
