// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_frm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "designer/sig_model.h"
#include "designer/view_document.h"
#include "tests/support/test_home.h"
#include "tests/ui/fake_sound_player.h"
#include "tests/ui/qt_test_support.h"
#include "ui/html_view.h"
#include "ui/qt_text.h"

namespace nimbalo {

// Tests of TSoundFrm, which reads and writes the global CurrentSig, asks for files through the UI
// prompt hook and plays through whatever player the fake sound stands in for; each test gets fresh
// copies of all three from init.
class SoundFrmTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void captions();
  void startsFromTheDesign_data();
  void startsFromTheDesign();
  void repeatChoiceLandsAtOnce();
  void playAndStop();
  void browse();

 private:
  // Each test gets its own home directory; bell_ is a file inside it.
  std::unique_ptr<test::TestHome> home_;
  // Tests read its Log to see what the form asked to play, how often, and how many players are
  // still alive.
  std::unique_ptr<test::FakeSound> sound_;
  // Holds scripted answers for the file dialog and records each dialog it was asked to show.
  test::ScriptedPrompt prompt_;
  std::string bell_;
};

// The prompt is hooked and CurrentSig emptied before any form exists, since the form reads
// CurrentSig when it is built. bell.wav is really written, so it is the one file that can play;
// gone.wav in playAndStop is never written.
void SoundFrmTest::init() {
  home_ = std::make_unique<test::TestHome>();
  sound_ = std::make_unique<test::FakeSound>();
  prompt_ = {};
  SetUiPrompt(&prompt_);
  CurrentSig = TSig{};
  bell_ = home_->Root() + "/bell.wav";
  test::WriteFile(bell_, "RIFF");
}

// Unhooks the prompt and drops the fake sound before the home directory, the reverse of init.
void SoundFrmTest::cleanup() {
  SetUiPrompt(nullptr);
  sound_.reset();
  home_.reset();
}

void SoundFrmTest::captions() {
  TSoundFrm frm;
  QCOMPARE(frm.windowTitle(), QStringLiteral("Background Sound"));
  QCOMPARE(
      frm.Label1->text(),
      QStringLiteral("Please choose the sound you would like to insert\r\ninto your message."));
  QCOMPARE(frm.FileLabel->text(), QStringLiteral("File:"));
  QCOMPARE(frm.HIGButton1->text(), QStringLiteral("Browse"));
  QCOMPARE(frm.GroupBox1->title(), QStringLiteral(" Repeat Settings "));
  QCOMPARE(frm.RadioButton1->text(), QStringLiteral("Play the sound"));
  QCOMPARE(frm.TimesLabel->text(), QStringLiteral("times."));
  QCOMPARE(frm.RadioButton2->text(), QStringLiteral("Continuously"));
  QCOMPARE(frm.UpDown1->toolTip(), QStringLiteral("This is how often the sound will repeat"));
  QCOMPARE(frm.UpDown1->minimum(), 0);
  QCOMPARE(frm.UpDown1->maximum(), 999);
  QCOMPARE(frm.acBitBtn2->text(), QStringLiteral("Play"));
  QCOMPARE(frm.acBitBtn3->text(), QStringLiteral("Stop"));
  QCOMPARE(frm.acBitBtn1->text(), QStringLiteral("OK"));
  QCOMPARE(frm.sndView->size(), QSize(1, 1));
}

// loops and endless are the design's stored values; spin and continuously are what the form should
// show for them. A design with 0 loops shows 0 in the spin box rather than some raised value.
void SoundFrmTest::startsFromTheDesign_data() {
  QTest::addColumn<int>("loops");
  QTest::addColumn<int>("endless");
  QTest::addColumn<int>("spin");
  QTest::addColumn<bool>("continuously");
  QTest::newRow("counted") << 5 << 0 << 5 << false;
  QTest::newRow("none counted keeps the spin's own 0") << 0 << 0 << 0 << false;
  QTest::newRow("without end") << 2 << 1 << 2 << true;
}

// CurrentSig is filled before TSoundFrm is built, because the form copies it only at construction.
void SoundFrmTest::startsFromTheDesign() {
  QFETCH(int, loops);
  QFETCH(int, endless);
  QFETCH(int, spin);
  QFETCH(bool, continuously);
  CurrentSig.SoundFile = bell_;
  CurrentSig.SoundLoops = loops;
  CurrentSig.SoundForever = endless;
  TSoundFrm frm;
  QCOMPARE(frm.SoundEdit->text(), FromPath(bell_));
  QCOMPARE(frm.UpDown1->value(), spin);
  QCOMPARE(frm.RadioButton2->isChecked(), continuously);
  QCOMPARE(frm.RadioButton1->isChecked(), !continuously);
}

// Each radio click writes SoundForever into CurrentSig at once, with no wait for OK. The last
// click picks Continuously, so rejecting leaves 1.
void SoundFrmTest::repeatChoiceLandsAtOnce() {
  TSoundFrm frm;
  frm.show();
  QTest::mouseClick(frm.RadioButton2, Qt::LeftButton);
  QCOMPARE(CurrentSig.SoundForever, 1);
  QTest::mouseClick(frm.RadioButton1, Qt::LeftButton);
  QCOMPARE(CurrentSig.SoundForever, 0);
  QTest::mouseClick(frm.RadioButton2, Qt::LeftButton);
  // Closing by the title bar is a cancel, and the choice stays.
  frm.reject();
  QCOMPARE(frm.result(), int(QDialog::Rejected));
  QCOMPARE(CurrentSig.SoundForever, 1);
}

// log is a reference into sound_, so it still shows the state after the form is destroyed. Trace:
// a spin of 0 plays once (Loops 1), a spin of 4 plays 4 times, and Continuously plays
// ViewSound::kForever times, for 3 plays in all.
void SoundFrmTest::playAndStop() {
  const test::SoundLog& log = sound_->Log;
  auto frm = std::make_unique<TSoundFrm>();
  frm->SoundEdit->setText(FromPath(bell_));
  frm->UpDown1->setValue(0);
  frm->acBitBtn2->click();
  QCOMPARE(log.Playing, bell_);
  QCOMPARE(log.Loops, 1);
  QCOMPARE(frm->sndView->HTML(), SoundPreviewDocument(bell_, false, 0));
  frm->UpDown1->setValue(4);
  frm->acBitBtn2->click();
  QCOMPARE(log.Loops, 4);
  frm->RadioButton2->click();
  frm->acBitBtn2->click();
  QCOMPARE(log.Loops, ViewSound::kForever);
  QCOMPARE(log.Plays, 3);

  // A file that is not there plays nothing, and what plays goes on.
  frm->SoundEdit->setText(FromPath(home_->Root() + "/gone.wav"));
  frm->acBitBtn2->click();
  QCOMPARE(log.Playing, bell_);
  QCOMPARE(log.Plays, 3);

  frm->acBitBtn3->click();
  QCOMPARE(log.Playing, std::string());
  QVERIFY(frm->sndView->HTML().empty());

  frm->SoundEdit->setText(FromPath(bell_));
  frm->acBitBtn2->click();
  frm.reset();
  QCOMPARE(log.Playing, std::string());
  QCOMPARE(log.Players, 0);
}

// The first Browse answers horn.mp3 and the second answers nullopt, which counts as a cancel and
// leaves the edit alone. Each dialog is logged as title|filters|starting path, and the starting
// path comes from CurrentSig's sound file.
void SoundFrmTest::browse() {
  CurrentSig.SoundFile = bell_;
  TSoundFrm frm;
  prompt_.Choices = {home_->Root() + "/horn.mp3", std::nullopt};
  frm.HIGButton1->click();
  QCOMPARE(frm.SoundEdit->text(), FromPath(home_->Root() + "/horn.mp3"));
  frm.HIGButton1->click();  // cancelled
  QCOMPARE(frm.SoundEdit->text(), FromPath(home_->Root() + "/horn.mp3"));
  QCOMPARE(prompt_.Dialogs.size(), std::size_t{2});
  QCOMPARE(prompt_.Dialogs[0],
           "Background Sound|Audio files (*.wav *.snd *.au *.aif *.aifc *.aiff *.wma *.mp3);;"
           "Midi Files (*.mid *.midi *.rmi)|" +
               bell_);
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::SoundFrmTest)
#include "sound_frm_test.moc"
