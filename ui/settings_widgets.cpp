#include "ui/settings_widgets.h"

#include "ui/qt_text.h"

namespace nimbalo {

void SetHint(QWidget* widget, const char* hint) {
  widget->setToolTip(FromCp1252(hint));
  widget->setToolTipDuration(kHintMs);
}

}  // namespace nimbalo
