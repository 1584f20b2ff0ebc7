#include "ui/settings_widgets.h"

#include "ui/qt_text.h"

namespace nimbalo {

void SetHint(QWidget* widget, const char* hint) {
  SetHint(widget, FromCp1252(hint));
}

void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setToolTipDuration(kHintMs);
}

}  // namespace nimbalo
