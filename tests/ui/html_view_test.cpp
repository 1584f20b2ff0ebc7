// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/html_view.h"

#include <QImage>
#include <QTest>
#include <QTextFrame>
#include <QTextTable>
#include <memory>

#include "designer/template_document.h"
#include "designer/view_document.h"
#include "tests/support/test_home.h"
#include "tests/ui/fake_sound_player.h"
#include "tests/ui/qt_test_support.h"
#include "ui/qt_text.h"
#include "ui/sound_player.h"

namespace nimbalo {

namespace {
// Returns the first table among the root frame's direct child frames; a table nested inside a cell
// is not searched, and a document without one gives nullptr, which each caller checks before using
// it.
QTextTable* FirstTable(QTextDocument* doc) {
  for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  }
  return nullptr;
}

// Looks up the image that the view registered under PictureKey(index), where index is the
// picture's position in the document; a missing resource converts to a null QImage, so the size
// checks fail instead of crashing.
QImage Picture(QTextDocument* doc, std::size_t index) {
  return doc
      ->resource(QTextDocument::ImageResource, QUrl(QString::fromStdString(PictureKey(index))))
      .value<QImage>();
}
}  // namespace

// Each slot gets a fresh test home and a FakeSound from init, so every THtmlView made in a slot
// plays through FakeSoundPlayer objects that write into sound_->Log.
class HtmlViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void tableColoursWithoutHash();
  void localPicturesShow();
  void animatedPictureMoves();
  void backgroundSoundFollowsTheDocument();
  void noSoundNoPlayer();
  void soundModuleGivesThePlayer();
  void withoutTheSoundModuleTheViewIsSilent();

 private:
  std::string Wav(const std::string& name);

  std::unique_ptr<test::TestHome> home_;
  std::unique_ptr<test::FakeSound> sound_;
};

// The home comes first because Wav writes its files under it; FakeSound installs the player
// factory for the whole slot.
void HtmlViewTest::init() {
  home_ = std::make_unique<test::TestHome>();
  sound_ = std::make_unique<test::FakeSound>();
}

// Removing the factory before the home goes means no view made later can reach the fake log; a
// slot that already reset sound_ leaves a null pointer here, and resetting it again does nothing.
void HtmlViewTest::cleanup() {
  sound_.reset();
  home_.reset();
}

// Writes a four-byte file so the path exists; the fake player only records the path and never
// opens the file, so the content need not be a real sound.
std::string HtmlViewTest::Wav(const std::string& name) {
  const std::string path = home_->Root() + "/" + name;
  test::WriteFile(path, "RIFF");
  return path;
}

// Colours given without a leading '#', as BORDERCOLOR="FF0000", must still be read as hex, and
// empty style values such as "font-family: ;" or "background-color: #" must not stop the rest of
// the markup from applying.
void HtmlViewTest::tableColoursWithoutHash() {
  THtmlView view;
  QCOMPARE(view.contextMenuPolicy(), Qt::NoContextMenu);
  view.SetHTML({"-- <BR>",
                "<TABLE BORDER=\"2\" CELLSPACING=\"1\" WIDTH=\"100%\" id=\"AutoNumber1\" "
                "BORDERCOLOR=\"FF0000\" >",
                "<TR><TD WIDTH=\"100%\" ALIGN=\"CENTER\" BGCOLOR=\"FFFFCC\">",
                "<B><SPAN STYLE=\"font-family: ; color: 0000FF; font-size: pt; "
                "background-color: #\">Sunny</B></SPAN><BR>",
                "</TD></TR></TABLE>"});
  // The five given lines come back as five entries: HTML() keeps the lines as they were set.
  QCOMPARE(view.HTML().size(), std::size_t{5});
  QTextTable* table = FirstTable(view.document());
  QVERIFY(table != nullptr);
  QCOMPARE(table->format().borderBrush().color(), QColor(0xFF, 0x00, 0x00));
  QCOMPARE(table->format().border(), 2.0);
  QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(0xFF, 0xFF, 0xCC));
  QTextCursor text = view.document()->find(QStringLiteral("Sunny"));
  QVERIFY(!text.isNull());
  QCOMPARE(text.charFormat().foreground().color(), QColor(0x00, 0x00, 0xFF));
  QCOMPARE(text.charFormat().fontWeight(), int(QFont::Bold));
  // Masking keeps only the horizontal bits, so a vertical alignment in the block format cannot
  // make the centre check fail.
  QCOMPARE(text.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void HtmlViewTest::localPicturesShow() {
  QImage image(24, 12, QImage::Format_RGB32);
  image.fill(Qt::red);
  const std::string plain = home_->Root() + "/sun cloud.png";
  QVERIFY(image.save(FromPath(plain)));
  // As the design preview gives it (the plain path) and as a stored template's preview does
  // (the images folder's path and the file name as the template writes it).
  THtmlView view;
  view.SetHTML({"<img src=\"" + plain + "\"><BR>",
                "<img src=\"" + home_->Root() + "/" + UrlText("sun cloud.png") + "\">"});
  // Both pictures must load at 24x12: index 0 is the plain path with its space, index 1 the same
  // file with the name in its escaped form.
  QCOMPARE(Picture(view.document(), 0).size(), QSize(24, 12));
  QCOMPARE(Picture(view.document(), 1).size(), QSize(24, 12));
  QCOMPARE(Picture(view.document(), 0).pixelColor(0, 0), QColor(Qt::red));
}

// The view must be shown for the animation to run; the check waits up to five seconds for the
// image stored under the first picture key to change frame.
void HtmlViewTest::animatedPictureMoves() {
  THtmlView view;
  view.SetHTML({std::string("<img src=\"") + NIMBALO_DATA_DIR + "/templates/images/eyes.gif\">"});
  view.show();
  const QImage first = Picture(view.document(), 0);
  QVERIFY(!first.isNull());
  QTRY_VERIFY_WITH_TIMEOUT(Picture(view.document(), 0) != first, 5000);
}

// Plays counts every call of Play on the fake player; in this slot it goes bell, horn, bell, bell,
// that is four, while the quiet document and the missing file add none.
void HtmlViewTest::backgroundSoundFollowsTheDocument() {
  const std::string bell = Wav("bell.wav");
  const std::string horn = Wav("horn.wav");
  const test::SoundLog& log = sound_->Log;
  auto view = std::make_unique<THtmlView>();
  view->SetHTML(SoundPreviewDocument(bell, false, 3));
  QCOMPARE(log.Playing, bell);
  QCOMPARE(log.Loops, 3);
  // With the repeat flag set the loop count passed to Play is ViewSound::kForever, not the 3
  // given.
  view->SetHTML(SoundPreviewDocument(horn, true, 3));
  QCOMPARE(log.Playing, horn);
  QCOMPARE(log.Loops, ViewSound::kForever);
  // A document without a sound, or with one whose file is gone, is silent.
  view->SetHTML({"<B>quiet</B>"});
  QCOMPARE(log.Playing, std::string());
  view->SetHTML(SoundPreviewDocument(bell, false, 1));
  // The missing file stops the bell that was playing without starting a play of its own, so Plays
  // stays at three here.
  view->SetHTML(SoundPreviewDocument(home_->Root() + "/gone.wav", false, 1));
  QCOMPARE(log.Playing, std::string());
  view->SetHTML(SoundPreviewDocument(bell, false, 1));
  view->ClearHTML();
  QCOMPARE(log.Playing, std::string());
  QCOMPARE(log.Plays, 4);
  // A sound ends with its view.
  view->SetHTML(SoundPreviewDocument(bell, false, 1));
  QCOMPARE(log.Playing, bell);
  // Destroying the view destroys its player, whose destructor clears Playing and lowers Players;
  // Players at zero proves no player outlived the view.
  view.reset();
  QCOMPARE(log.Playing, std::string());
  QCOMPARE(log.Players, 0);
}

// Neither a document without sound nor this BGSOUND with a literal %AUTO% file name may make a
// player: the factory is never called, so Players stays zero.
void HtmlViewTest::noSoundNoPlayer() {
  THtmlView view;
  view.SetHTML({"<TABLE><TR><TD>x</TD></TR></TABLE>"});
  view.SetHTML({"<BGSOUND src=\"file:///%AUTO%\" loop=\"0\">"});
  QCOMPARE(sound_->Log.Players, 0);
}

// Qt Multimedia comes from the module beside the program, loaded with the first sound.
void HtmlViewTest::soundModuleGivesThePlayer() {
  // The module is loaded by path from the program folder; on failure error receives a message,
  // which QVERIFY2 prints.
  std::string error;
  std::unique_ptr<SoundPlayer> player =
      LoadSoundPlayer(NIMBALO_PROGRAM_DIR "/" + std::string(kSoundModule), error);
  QVERIFY2(player != nullptr, error.c_str());
  player.reset();

  // No module exists in the test home, so loading fails and the error text must name the path that
  // was tried.
  const std::string missing = home_->Root() + "/" + kSoundModule;
  QVERIFY(LoadSoundPlayer(missing, error) == nullptr);
  QVERIFY2(error.find(missing) != std::string::npos, error.c_str());
}

// No module beside this test program: the sound is not heard, and nothing else changes.
void HtmlViewTest::withoutTheSoundModuleTheViewIsSilent() {
  // Resetting sound_ removes the fake factory, so the view is left to make its own player; SetHTML
  // with and without sound must still work and show the text.
  sound_.reset();
  THtmlView view;
  view.SetHTML(SoundPreviewDocument(Wav("bell.wav"), false, 1));
  view.SetHTML({"<B>quiet</B>"});
  QVERIFY(view.toPlainText().contains(QStringLiteral("quiet")));
  view.SetHTML(SoundPreviewDocument(Wav("bell.wav"), true, 1));
  // Without the factory and without the module, MakeSoundPlayer gives nullptr, which the sound
  // documents above had to tolerate.
  QVERIFY(MakeSoundPlayer() == nullptr);
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::HtmlViewTest)
#include "html_view_test.moc"
