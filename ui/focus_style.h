// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style: the desktop's own, with a focus frame that shows on every control the
// keyboard has moved to. Some styles draw it so faintly that it vanishes on a selected list
// entry, and draw the focused default button exactly as the default button without focus.
#pragma once

#include <QProxyStyle>

namespace nimbalo {

class TFocusStyle : public QProxyStyle {
  Q_OBJECT

 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
};

}  // namespace nimbalo
