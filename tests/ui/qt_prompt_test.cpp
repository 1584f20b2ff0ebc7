// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_prompt.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "tests/ui/qt_test_support.h"

namespace nimbalo {

// Each test arms test::OnNextModal before the blocking QtPrompt call, because the call does not
// return until its dialog closes; the polling timer then fires inside the dialog's own modal loop,
// where the callback inspects the dialog and answers it.
class QtPromptTest : public QObject {
  Q_OBJECT

 private slots:
  void lineBreaks_data();
  void lineBreaks();
  void showsCaptionIconAndButtons_data();
  void showsCaptionIconAndButtons();
  void noIsTheDefaultWhenAsked();
  void inputBoxCancelGivesTheProposedText();
  void colorDialogStartsWithAndGivesRgb();
};

// Each row pairs the raw bytes given to PromptText with the QString it must produce. In the first
// row a CR right after an LF is dropped, so "\n\r" gives one break and "\n\r\n\r" gives two.
void QtPromptTest::lineBreaks_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("LF CR as written") << QByteArray("a ..\n\r\n\rb?") << "a ..\n\nb?";
  QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
  QTest::newRow("LF") << QByteArray("a\nb") << "a\nb";
  // These bytes are not valid UTF-8, so they are expected to be read as Windows-1252, with each
  // single high byte becoming one character.
  QTest::newRow("Windows-1252") << QByteArray(
                                       "44\xb0"
                                       "F \x95 x")
                                << QString::fromUtf8("44°F • x");
}

// PromptText takes a std::string, so the byte row is converted first and the resulting QString is
// compared.
void QtPromptTest::lineBreaks() {
  QFETCH(QByteArray, text);
  QFETCH(QString, expected);
  QCOMPARE(PromptText(text.toStdString()), expected);
}

// The enums are stored as int so they fit the data table. Each row gives a button set, the
// standard button to click in the real box, and the PromptResult the wrapper must map that click
// to.
void QtPromptTest::showsCaptionIconAndButtons_data() {
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("press");
  QTest::addColumn<int>("expected");
  QTest::newRow("OK") << int(PromptButtons::Ok) << int(QMessageBox::Ok) << int(PromptResult::Ok);
  QTest::newRow("Cancel") << int(PromptButtons::OkCancel) << int(QMessageBox::Cancel)
                          << int(PromptResult::Cancel);
  QTest::newRow("Yes") << int(PromptButtons::YesNo) << int(QMessageBox::Yes)
                       << int(PromptResult::Yes);
  QTest::newRow("No") << int(PromptButtons::YesNoCancel) << int(QMessageBox::No)
                      << int(PromptResult::No);
}

// The callback runs inside MessageBox's modal loop. The caption and icon are captured there and
// compared only after MessageBox has returned.
void QtPromptTest::showsCaptionIconAndButtons() {
  QFETCH(int, buttons);
  QFETCH(int, press);
  QFETCH(int, expected);
  QtPrompt prompt;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  test::OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box != nullptr);
    caption = box->windowTitle();
    icon = box->icon();
    // Each row's press is a button that its own set contains, so button() finds a button to click.
    box->button(static_cast<QMessageBox::StandardButton>(press))->click();
  });
  const PromptResult result =
      prompt.MessageBox("Settings Saved", "Information", PromptIcon::Information,
                        static_cast<PromptButtons>(buttons));
  QCOMPARE(int(result), expected);
  QCOMPARE(caption, QStringLiteral("Information"));
  QCOMPARE(icon, QMessageBox::Information);
}

// Return is pressed on the focused widget, which is what a user's Enter reaches. It must give Yes
// for plain YesNo and No only for YesNoDefaultNo.
void QtPromptTest::noIsTheDefaultWhenAsked() {
  for (const PromptButtons buttons : {PromptButtons::YesNo, PromptButtons::YesNoDefaultNo}) {
    QtPrompt prompt;
    bool noIsDefault = false;
    test::OnNextModal([&noIsDefault](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      // This is read inside the callback because the box no longer exists once MessageBox returns.
      noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
      // Enter goes to the button that has the focus.
      QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, Qt::Key_Return);
    });
    const PromptResult result =
        prompt.MessageBox("Turn it off?", "Warning", PromptIcon::Warning, buttons);
    QCOMPARE(noIsDefault, buttons == PromptButtons::YesNoDefaultNo);
    // Ties the result to the default seen: Enter lands on No exactly when No was the default
    // button.
    QCOMPARE(result, noIsDefault ? PromptResult::No : PromptResult::Yes);
  }
}

// InputBox works on single-byte std::string text. The "\xe9" passed in must show as é in the
// dialog, and an é typed there must come back as "\xe9".
void QtPromptTest::inputBoxCancelGivesTheProposedText() {
  QtPrompt prompt;
  QString caption;
  QString label;
  test::OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QInputDialog*>(modal);
    QVERIFY(box != nullptr);
    caption = box->windowTitle();
    label = box->labelText();
    // The proposed text is the dialog's starting value, already converted from the byte string.
    QCOMPARE(box->textValue(), QStringLiteral("Example: \u00e9"));
    box->setTextValue(QStringLiteral("Caf\u00e9"));
    box->accept();
  });
  // The "\n\r" in the prompt must reach the dialog label as a single "\n", the same rule that
  // PromptText follows.
  QCOMPARE(prompt.InputBox("Creating", "Enter\n\rthe name", "Example: \xe9"),
           std::string("Caf\xe9"));
  QCOMPARE(caption, QStringLiteral("Creating"));
  QCOMPARE(label, QStringLiteral("Enter\nthe name"));

  // Text typed before a reject is thrown away: Cancel returns the proposed text, not "typed".
  test::OnNextModal([](QWidget* modal) {
    qobject_cast<QInputDialog*>(modal)->setTextValue(QStringLiteral("typed"));
    qobject_cast<QDialog*>(modal)->reject();
  });
  QCOMPARE(prompt.InputBox("Creating", "Enter", "Example"), std::string("Example"));
}

// Colours cross the interface as 0xRRGGBB integers. 0xC00000 must open the dialog at (0xC0, 0x00,
// 0x00), and choosing (0x12, 0x34, 0x56) must return 0x123456.
void QtPromptTest::colorDialogStartsWithAndGivesRgb() {
  QtPrompt prompt;
  QColor start;
  test::OnNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<QColorDialog*>(modal);
    QVERIFY(box != nullptr);
    start = box->currentColor();
    box->setCurrentColor(QColor(0x12, 0x34, 0x56));
    box->accept();
  });
  QCOMPARE(prompt.ChooseColor(0xC00000), std::optional<std::uint32_t>(0x123456));
  QCOMPARE(start, QColor(0xC0, 0x00, 0x00));
  // A rejected colour dialog yields an empty optional, not the start colour.
  test::OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  QCOMPARE(prompt.ChooseColor(0xC00000), std::optional<std::uint32_t>());
}

}  // namespace nimbalo

// Runs on the offscreen platform unless QT_QPA_PLATFORM is already set, with the Qt dispatcher
// installed for as long as the tests run.
NIMBALO_QTEST_MAIN(nimbalo::QtPromptTest)
#include "qt_prompt_test.moc"
