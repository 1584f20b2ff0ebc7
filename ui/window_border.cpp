// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_border.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdio>

namespace nimbalo {

void UseDialogBorder(QWidget& dialog) {
  // These hint flags are removed before the dialog's own flags are set, so any other flags it had,
  // such as staying on top, survive.
  constexpr Qt::WindowFlags kButtons = Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowContextHelpButtonHint |
                                       Qt::WindowFullscreenButtonHint;
  dialog.setWindowFlags((dialog.windowFlags() & ~kButtons) | Qt::Dialog | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void CentreWindow(QWidget& window, const QRect& area) {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    // A static local is initialised only once, so the message is printed on the first call only.
    static const bool told = std::fputs(kPlacedByCompositor, stderr) >= 0;
    static_cast<void>(told);
    return;
  }
  // The window's centre is put on the area's centre. With an area centred at (960,540) and a
  // 400x300 window, whose rect centre is (199,149), the window moves to (761,391).
  window.move(area.center() - window.rect().center());
}

}  // namespace nimbalo
