// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_widgets.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QShortcut>
#include <QWindow>

#include "ui/qt_text.h"

namespace nimbalo {

void SetHint(QWidget* widget, const char* hint) {
  SetHint(widget, FromCp1252(hint));
}

void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setToolTipDuration(kHintMs);
}

void AddContextMenuKey(QWidget* window) {
  auto* key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), window);
  key->setObjectName("ContextMenuKey");
  QObject::connect(key, &QShortcut::activated, window, [window] {
    // The event the platform sends for the Menu key: the window hands it to the focused
    // control, at that control's place.
    if (QWindow* handle = window->windowHandle()) {
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint(), Qt::ShiftModifier);
      QCoreApplication::sendEvent(handle, &event);
    }
  });
}

}  // namespace nimbalo
