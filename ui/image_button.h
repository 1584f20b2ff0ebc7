// SPDX-License-Identifier: GPL-3.0-or-later
// A button drawn from a picture, with a second picture and the hand pointer while the mouse
// is over it.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace nimbalo {

class TImageButton : public QAbstractButton {
  Q_OBJECT

 public:
  // `picture` and `hoverPicture` name SVG files of the resources.
  TImageButton(const QString& name, const QString& picture, const QString& hoverPicture,
               QWidget* parent);

  bool Hovered() const { return hovered_; }
  // Only once the keyboard has moved the focus in the window, as desktop buttons do: the
  // button that has the focus when the window opens shows no frame.
  bool ShowsFocusFrame() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // The picture for the present state. Both are drawn at the first paint: the buttons of a
  // window that stays in the notification area hold no pictures.
  const QPixmap& Shown();

  QString picture_;
  QString hover_picture_;
  QPixmap normal_;
  QPixmap hover_;
  bool hovered_ = false;
};

}  // namespace nimbalo
