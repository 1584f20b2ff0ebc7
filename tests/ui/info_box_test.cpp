// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/info_box.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "config/options.h"
#include "platform/registry.h"
#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"

namespace nimbalo {

// Each slot gets a fresh test home, so a "don't show again" value stored by one data row is not
// seen by the next.
class InfoBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { home_ = std::make_unique<test::TestHome>(); }
  void cleanup() { home_.reset(); }
  void showsTitleTextAndAnUntickedBox();
  void dontShowAgain_data();
  void dontShowAgain();

 private:
  std::unique_ptr<test::TestHome> home_;
};

void InfoBoxTest::showsTitleTextAndAnUntickedBox() {
  TInfoBox box;
  QString title, text;
  // Starts true so that only reading a really unticked box makes the later check pass.
  bool ticked = true;
  // The handler runs once the dialog is shown modally, reads what it shows and accepts it, so
  // PresentNotice returns.
  test::OnNextModal([&](QWidget* modal) {
    title = modal->windowTitle();
    text = modal->findChild<QLabel*>(QStringLiteral("NoticeText"))->text();
    ticked = modal->findChild<QCheckBox*>(QStringLiteral("DontShowAgain"))->isChecked();
    static_cast<QDialog*>(modal)->accept();
  });
  const NoticeAnswer answer = box.PresentNotice("Nimbalo", "New Sig Created!");
  QCOMPARE(title, QStringLiteral("Nimbalo"));
  QCOMPARE(text, QStringLiteral("New Sig Created!"));
  QVERIFY(!ticked);
  QVERIFY(answer.Ok);
  QVERIFY(!answer.DontShowAgain);
}

// The value is stored only when the box is ticked and OK is pressed; closing the dialog with the
// box ticked stores nothing.
void InfoBoxTest::dontShowAgain_data() {
  QTest::addColumn<bool>("tick");
  QTest::addColumn<bool>("pressOk");
  QTest::addColumn<bool>("stored");
  QTest::newRow("ticked, OK") << true << true << true;
  QTest::newRow("ticked, closed") << true << false << false;
  QTest::newRow("unticked, OK") << false << true << false;
}

void InfoBoxTest::dontShowAgain() {
  QFETCH(bool, tick);
  QFETCH(bool, pressOk);
  QFETCH(bool, stored);
  TInfoBox box;
  int shown = 0;
  // Arms one modal handler that counts the showing, sets the box and either clicks OK or rejects;
  // tick and pressOk are captured by value.
  const auto answerNext = [&] {
    test::OnNextModal([&, tick, pressOk](QWidget* modal) {
      ++shown;
      modal->findChild<QCheckBox*>(QStringLiteral("DontShowAgain"))->setChecked(tick);
      if (pressOk) {
        // Clicks the real OK button rather than calling accept, so the button's connection to the
        // dialog is exercised too.
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      } else {
        static_cast<QDialog*>(modal)->reject();
      }
    });
  };
  answerNext();
  ShowNotice(box, kSigCopiedNotice, kSigCopiedValue);
  QCOMPARE(shown, 1);
  // The key is opened without creating it; when it does not exist value is nullopt, which counts
  // as nothing stored.
  const auto key = RegKey::Open(Hive::CurrentUser, kMainKey, false);
  const auto value = key ? key->Read(kSigCopiedValue) : std::nullopt;
  QCOMPARE(value.has_value(), stored);
  if (stored) QCOMPARE(value->AsDword(), 1u);

  // Once the value is stored the notice must not appear again, so no handler is armed and shown
  // must stay at 1; otherwise the second showing is answered and counted.
  if (!stored) answerNext();
  ShowNotice(box, kSigCopiedNotice, kSigCopiedValue);
  QCOMPARE(shown, stored ? 1 : 2);
  // The other notice keeps its own value.
  QVERIFY(!key || !key->ValueExists(kSigCreatedValue));
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::InfoBoxTest)
#include "info_box_test.moc"
