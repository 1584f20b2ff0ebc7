// SPDX-License-Identifier: GPL-3.0-or-later
// The title-bar buttons each kind of window has: the main window a system menu, minimise
// and close; dialogs, notices and message boxes a caption with the close box only. Stated
// exactly, so window managers that follow the hints add no minimise or maximise buttons.
#pragma once

#include <Qt>

class QRect;
class QWidget;

namespace nimbalo {

inline constexpr Qt::WindowFlags kMainWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Gives a dialog the dialog border, keeping its other flags (stays on top).
void UseDialogBorder(QWidget& dialog);

// Told once on stderr where the compositor places every window and a program cannot.
inline constexpr const char* kPlacedByCompositor =
    "nimbalo: on Wayland the desktop places the windows; Nimbalo cannot centre them (that "
    "needs X11).\n";

// Centres `window` on `area`. On Wayland nothing moves, and kPlacedByCompositor says why.
void CentreWindow(QWidget& window, const QRect& area);

}  // namespace nimbalo
