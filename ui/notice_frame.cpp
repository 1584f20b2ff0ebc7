// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/notice_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/pictures.h"
#include "ui/window_border.h"

namespace nimbalo {

// A QPointer turns null once its widget is destroyed, so an owner that is gone or hidden both give
// nullptr.
QWidget* ShownOwner(const QPointer<QWidget>& owner) {
  return owner && owner->isVisible() ? owner.data() : nullptr;
}

void SetUpNotice(QDialog& box, const QString& title) {
  box.setWindowTitle(title);
  box.setWindowIcon(AppIcon());
  box.setModal(true);
  UseDialogBorder(box);
  // A box with a parent stays in front of it; only a parentless box is kept above other programs'
  // windows.
  if (box.parentWidget() == nullptr) box.setWindowFlag(Qt::WindowStaysOnTopHint);
}

QLabel* LayOutNotice(QDialog& box, QStyle::StandardPixmap icon, QWidget* message,
                     std::initializer_list<QWidget*> below) {
  auto* iconLabel = new QLabel;
  // The icon takes the style's message box icon size, so it matches a QMessageBox of the same
  // style.
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  iconLabel->setPixmap(box.style()->standardIcon(icon).pixmap(size));
  iconLabel->setAlignment(Qt::AlignTop);

  auto* top = new QHBoxLayout;
  top->addWidget(iconLabel);
  top->addSpacing(8);
  top->addWidget(message, 1);
  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(top);
  layout->addSpacing(6);
  for (QWidget* widget : below)
    layout->addWidget(widget);
  // The box is fixed to its layout's size hint, so it fits its content and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return iconLabel;
}

}  // namespace nimbalo
