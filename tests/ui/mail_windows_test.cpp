// SPDX-License-Identifier: GPL-3.0-or-later
// Closing a mail program's windows before its set-up: where the window system does not let
// one program close another's windows, the user is told to do it.
#include <QTest>

#include "tests/ui/qt_test_support.h"
#include "ui/mail_windows.h"

namespace nimbalo {

class MailWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    prompt_ = {};
    SetUiPrompt(&prompt_);
  }
  void cleanup() { SetUiPrompt(nullptr); }

  void waylandSaysTheWindowsStayOpen() {
    WaylandWindowCloser().RequestClose("outlook express browser class");
    QCOMPARE(prompt_.Calls.size(), std::size_t{1});
    QCOMPARE(prompt_.Calls[0].Text, std::string(kMailWindowsNotClosed));
    QCOMPARE(prompt_.Calls[0].Caption, std::string("Nimbalo"));
    QCOMPARE(prompt_.Calls[0].Buttons, PromptButtons::Ok);
  }

  // Without a window system there is nothing to close, and nothing to say.
  void offscreenSaysNothing() {
    MailWindowCloser().RequestClose("outlook express browser class");
    QVERIFY(prompt_.Calls.empty());
  }

 private:
  test::ScriptedPrompt prompt_;
};

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::MailWindowsTest)
#include "mail_windows_test.moc"
