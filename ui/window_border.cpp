#include "ui/window_border.h"

#include <QWidget>

namespace nimbalo {

void UseDialogBorder(QWidget& dialog) {
  constexpr Qt::WindowFlags kButtons = Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowContextHelpButtonHint |
                                       Qt::WindowFullscreenButtonHint;
  dialog.setWindowFlags((dialog.windowFlags() & ~kButtons) | Qt::Dialog | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

}  // namespace nimbalo
