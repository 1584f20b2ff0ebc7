// Small pieces shared by the settings dialog's pages.
#pragma once

#include <QString>
#include <QWidget>
#include <utility>

namespace nimbalo {

// How long a control's hint stays up.
inline constexpr int kHintMs = 9000;

// Sets a control's hint (tooltip) from Windows-1252 text.
void SetHint(QWidget* widget, const char* hint);

// A new widget carrying the name by which the program refers to it.
template <typename W, typename... Args>
W* Named(const char* name, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)...);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

}  // namespace nimbalo
