// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/loading_frm.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "ui/pictures.h"
#include "ui/window_border.h"

namespace nimbalo {

namespace {
constexpr QSize kSplashSize(380, 112);
}

TLoadingFrm::TLoadingFrm()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(Picture(QStringLiteral("splash.svg"), kSplashSize)) {
  setObjectName("LoadingFrm");
  setFixedSize(kSplashSize);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
}

void TLoadingFrm::ShowNow() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    CentreWindow(*this, screen->geometry());
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  show();
  raise();
  repaint();
}

void TLoadingFrm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
  // The version is drawn, not part of the picture, so that it is always the program's own.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(16);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x2f, 0x86, 0xf0));
  painter.drawText(QPointF(294, 56), QStringLiteral("v" NIMBALO_SHORT_VERSION));
}

void TLoadingFrm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      was_active_ = true;
    } else if (was_active_) {
      close();
    }
  }
  QWidget::changeEvent(event);
}

void TLoadingFrm::closeEvent(QCloseEvent* event) {
  QApplication::restoreOverrideCursor();
  QWidget::closeEvent(event);
  // Gone once closed, with its picture and its window. The start-up closes it before the
  // event loop runs, where a deleteLater() would never come due (Qt ties it to the loop
  // level it was asked at) and the splash would stay for the program's life.
  QTimer::singleShot(0, this, [this] { delete this; });
}

}  // namespace nimbalo
