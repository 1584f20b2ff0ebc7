// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/html_view.h"

#include <QImageReader>
#include <QMovie>

#include "designer/template_document.h"
#include "designer/view_document.h"
#include "ui/qt_text.h"
#include "ui/sound_player.h"

namespace nimbalo {

namespace {

// The border colour value 0x341501 of the desktop's colour order (blue, green, red).
const QColor kBorderColor(0x01, 0x15, 0x34);
constexpr int kBorderWidth = 2;

}  // namespace

THtmlView::THtmlView(QWidget* parent) : QTextBrowser(parent) {
  setContextMenuPolicy(Qt::NoContextMenu);
  // The picture of a stored template links to the maker's site; the preview stays put.
  setOpenLinks(false);
  setOpenExternalLinks(false);
}

// Here, where SoundPlayer and QMovie are complete; the player stops its sound as it goes.
THtmlView::~THtmlView() = default;

void THtmlView::SetHTML(std::vector<std::string> lines) {
  html_ = std::move(lines);
  ShowDocument();
}

void THtmlView::SetBodyBorder(bool on) {
  // A browser in the compatible mode stretches the body over the whole view, so the body's
  // border frames the view whatever the document holds.
  setStyleSheet(on ? QStringLiteral("QTextBrowser { border: %1px groove %2; }")
                         .arg(kBorderWidth)
                         .arg(kBorderColor.name())
                   : QString());
}

void THtmlView::ShowDocument() {
  if (player_) player_->Stop();
  movies_.clear();
  const ViewDocument doc = PrepareViewDocument(JoinCrLf(html_));
  pictures_ = doc.Pictures;
  // Resources of the document before would otherwise be taken for the new pictures.
  document()->clear();
  setHtml(FromCp1252(doc.Html));
  if (doc.Sound) {
    if (!player_) player_ = MakeSoundPlayer();
    if (player_) player_->Play(doc.Sound->File, doc.Sound->Loops);
  }
}

QVariant THtmlView::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource || name.scheme() != QLatin1String(kPictureScheme))
    return {};
  bool ok = false;
  const auto index = name.path().toULongLong(&ok);
  if (!ok || index >= pictures_.size()) return {};
  const QString file = FromPath(pictures_[index]);

  QImageReader reader(file);
  if (reader.supportsAnimation() && reader.imageCount() != 1) {
    auto movie = std::make_unique<QMovie>(file);
    if (movie->isValid() && movie->jumpToFrame(0)) {
      QMovie* m = movie.get();
      const QImage first = m->currentImage();
      connect(m, &QMovie::frameChanged, this, [this, m, name] {
        document()->addResource(QTextDocument::ImageResource, name, m->currentImage());
        viewport()->update();
      });
      // Not while the document is being laid out, which asked for this picture.
      QMetaObject::invokeMethod(m, &QMovie::start, Qt::QueuedConnection);
      movies_.push_back(std::move(movie));
      return first;
    }
  }
  const QImage image = reader.read();
  if (image.isNull()) return {};
  return image;
}

}  // namespace nimbalo
