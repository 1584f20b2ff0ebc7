// The title-bar buttons each kind of window has: the main window a system menu, minimise
// and close; dialogs, notices and message boxes a caption with the close box only. Stated
// exactly, so window managers that follow the hints add no minimise or maximise buttons.
#pragma once

#include <Qt>

class QWidget;

namespace nimbalo {

inline constexpr Qt::WindowFlags kMainWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Gives a dialog the dialog border, keeping its other flags (stays on top).
void UseDialogBorder(QWidget& dialog);

}  // namespace nimbalo
