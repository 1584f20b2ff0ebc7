#include "ui/qt_prompt.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "tests/support/test_home.h"
#include "tests/ui/qt_test_support.h"

namespace nimbalo {

class QtPromptTest : public QObject {
  Q_OBJECT

 private slots:
  void lineBreaks_data();
  void lineBreaks();
  void showsCaptionIconAndButtons_data();
  void showsCaptionIconAndButtons();
  void noIsTheDefaultWhenAsked();
  void openFileFilterIgnoresCase();
};

void QtPromptTest::lineBreaks_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("LF CR as written") << QByteArray("a ..\n\r\n\rb?") << "a ..\n\nb?";
  QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
  QTest::newRow("LF") << QByteArray("a\nb") << "a\nb";
  QTest::newRow("Windows-1252") << QByteArray(
                                       "44\xb0"
                                       "F \x95 x")
                                << QString::fromUtf8("44°F • x");
}

void QtPromptTest::lineBreaks() {
  QFETCH(QByteArray, text);
  QFETCH(QString, expected);
  QCOMPARE(PromptText(text.toStdString()), expected);
}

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
    box->button(static_cast<QMessageBox::StandardButton>(press))->click();
  });
  const PromptResult result =
      prompt.MessageBox("Settings Saved", "Information", PromptIcon::Information,
                        static_cast<PromptButtons>(buttons));
  QCOMPARE(int(result), expected);
  QCOMPARE(caption, QStringLiteral("Information"));
  QCOMPARE(icon, QMessageBox::Information);
}

void QtPromptTest::noIsTheDefaultWhenAsked() {
  for (const PromptButtons buttons : {PromptButtons::YesNo, PromptButtons::YesNoDefaultNo}) {
    QtPrompt prompt;
    bool noIsDefault = false;
    test::OnNextModal([&noIsDefault](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
      // Enter goes to the button that has the focus.
      QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, Qt::Key_Return);
    });
    const PromptResult result =
        prompt.MessageBox("Turn it off?", "Warning", PromptIcon::Warning, buttons);
    QCOMPARE(noIsDefault, buttons == PromptButtons::YesNoDefaultNo);
    QCOMPARE(result, noIsDefault ? PromptResult::No : PromptResult::Yes);
  }
}

void QtPromptTest::openFileFilterIgnoresCase() {
  test::TestHome home;
  const std::string folder = home.Root() + "/quotes";
  for (const char* name : {"QUOTES.TXT", "other.dat"})
    test::WriteFile(folder + "/" + name, "x");
  QtPrompt prompt;
  QString title;
  QStringList listed;
  test::OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    auto* model = dialog != nullptr ? dialog->findChild<QFileSystemModel*>() : nullptr;
    if (model == nullptr) {
      modal->close();
      return;
    }
    title = dialog->windowTitle();
    // The files the dialog lists in the folder, once it has read it.
    const QModelIndex parent = model->index(QString::fromStdString(folder));
    for (int wait = 0; wait < 200 && model->rowCount(parent) == 0; ++wait)
      QTest::qWait(10);
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      if (model->flags(index) & Qt::ItemIsEnabled) listed << index.data().toString();
    }
    dialog->selectFile(QStringLiteral("QUOTES.TXT"));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  const auto chosen =
      prompt.ChooseOpenFile("Select Cookie File", "Text files (*.txt)", folder + "/missing.txt");
  QCOMPARE(title, QStringLiteral("Select Cookie File"));
  QCOMPARE(listed, QStringList{QStringLiteral("QUOTES.TXT")});
  QVERIFY(chosen.has_value());
  QCOMPARE(*chosen, folder + "/QUOTES.TXT");
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::QtPromptTest)
#include "qt_prompt_test.moc"
