// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the program's own notices share: a modal box with the standard icon at the top
// left and the message beside it, like a message box that can hold more than buttons.
#pragma once

#include <QPointer>
#include <QStyle>

#include <initializer_list>

class QDialog;
class QLabel;
class QString;
class QWidget;

namespace nimbalo {

// The window that owns a box: `owner` while it is shown, else none.
QWidget* ShownOwner(const QPointer<QWidget>& owner);

// Makes `box` a notice: modal, with the program's icon and the dialog border, and on top of
// other programs' windows when it has no parent (the program sits in the tray).
void SetUpNotice(QDialog& box, const QString& title);

// Lays out `box`: the standard `icon` at the top left with `message` beside it, then the
// widgets `below`; the box keeps the size of its content. Returns the icon's label.
QLabel* LayOutNotice(QDialog& box, QStyle::StandardPixmap icon, QWidget* message,
                     std::initializer_list<QWidget*> below);

}  // namespace nimbalo
