// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces shared by the settings dialog's pages and the program's other forms.
#pragma once

#include <QString>
#include <QWidget>
#include <utility>

namespace nimbalo {

// How long a control's hint stays up.
inline constexpr int kHintMs = 9000;

// Sets a control's hint (tooltip), shown for kHintMs; from Windows-1252 text, or as given.
void SetHint(QWidget* widget, const char* hint);
void SetHint(QWidget* widget, const QString& hint);

// Shift+F10 in `window` opens the context menu of the control that has the focus, as the
// Menu key does.
void AddContextMenuKey(QWidget* window);

// A new widget carrying the name by which the program refers to it.
template <typename W, typename... Args>
W* Named(const char* name, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)...);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

}  // namespace nimbalo
