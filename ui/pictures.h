// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures, drawn from the SVG files in the resources at the screen's pixel
// density.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace nimbalo {

// `name` is a file under ":/images/", e.g. "main_screen.svg"; `size` in device-independent
// pixels.
QPixmap Picture(const QString& name, QSize size, qreal devicePixelRatio = 0);
QIcon AppIcon();

// Runs `action` now if `widget` is on screen, or else when it is next shown: a window that
// waits hidden in the notification area, maybe for good, draws nothing and lays out no text.
// A later call replaces an action still waiting.
void DoWhenShown(QWidget& widget, std::function<void()> action);
// The picture `draw` makes for `label`, put on it when it is shown.
void SetPictureWhenShown(QLabel& label, std::function<QPixmap(const QLabel&)> draw);

}  // namespace nimbalo
