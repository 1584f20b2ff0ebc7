// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mail_windows.h"

#include <QGuiApplication>

#include "base/program_info.h"
#include "base/prompt.h"

namespace nimbalo {

// The window text is ignored: nothing can be closed, so the user is only told.
void WaylandWindowCloser::RequestClose(const std::string&) {
  UiPrompt().MessageBox(kMailWindowsNotClosed, ApplicationTitle, PromptIcon::Information,
                        PromptButtons::Ok);
}

WindowCloser& MailWindowCloser() {
  // All three are built on the first call and kept; the choice is made again at each call from the
  // platform name.
  static WmctrlWindowCloser x11;
  static WaylandWindowCloser wayland;
  static NoWindowCloser none;
  const QString platform = QGuiApplication::platformName();
  if (platform == QStringLiteral("xcb")) return x11;
  // startsWith also takes platform names that extend "wayland", such as "wayland-egl".
  if (platform.startsWith(QLatin1String("wayland"))) return wayland;
  return none;
}

}  // namespace nimbalo
