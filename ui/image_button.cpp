// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/image_button.h"

#include <QPainter>

#include "ui/pictures.h"

namespace nimbalo {

namespace {
// Both pictures are rendered at this size, and the button is fixed to it.
constexpr QSize kButtonSize(120, 42);
}

TImageButton::TImageButton(const QString& name, const QString& picture, const QString& hoverPicture,
                           QWidget* parent)
    : QAbstractButton(parent), picture_(picture), hover_picture_(hoverPicture) {
  setObjectName(name);
  setFixedSize(kButtonSize);
  // Tab focus only: a mouse click does not move the focus to the button.
  setFocusPolicy(Qt::TabFocus);
}

bool TImageButton::ShowsFocusFrame() const {
  // Qt sets this attribute on the window once the keyboard has moved the focus there.
  return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

QSize TImageButton::sizeHint() const {
  return kButtonSize;
}

void TImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Pressed: the hover picture, nudged down by one pixel.
  const QPoint offset = isDown() ? QPoint(0, 1) : QPoint(0, 0);
  // Shown() renders both pictures on the first paint.
  painter.drawPixmap(offset, Shown());
  if (ShowsFocusFrame()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 1, Qt::DotLine));
    // Inset by 3.5 so the one-pixel pen falls on pixel centres, three pixels inside the edge, with
    // corners of radius 6.
    painter.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 6, 6);
  }
}

const QPixmap& TImageButton::Shown() {
  // A null normal_ marks both pictures as not yet rendered; if Picture returns a null pixmap,
  // rendering is tried again at every paint.
  if (normal_.isNull()) {
    normal_ = Picture(picture_, kButtonSize);
    hover_ = Picture(hover_picture_, kButtonSize);
  }
  return hovered_ ? hover_ : normal_;
}

void TImageButton::enterEvent(QEnterEvent* event) {
  // The flag picks the hover picture in Shown(); update() repaints with it.
  hovered_ = true;
  setCursor(Qt::PointingHandCursor);
  update();
  QAbstractButton::enterEvent(event);
}

void TImageButton::leaveEvent(QEvent* event) {
  // Back to the normal picture and the default pointer.
  hovered_ = false;
  unsetCursor();
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace nimbalo
