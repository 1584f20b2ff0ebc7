// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/focus_style.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace nimbalo {

void TFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameFocusRect || !(option->state & State_KeyboardFocusChange)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // A dotted frame in black or white, whichever stands out from what lies beneath.
  const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
  const QColor beneath = focus != nullptr && focus->backgroundColor.isValid()
                             ? focus->backgroundColor
                             : option->palette.color(QPalette::Button);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(beneath.lightness() < 128 ? Qt::white : Qt::black, 1, Qt::DotLine));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

void TFocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  // Not every style frames a focused push button; the default button needs it most.
  if (element == CE_PushButton && (option->state & State_HasFocus) &&
      (option->state & State_KeyboardFocusChange)) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*option);
    focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
    drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
  }
}

}  // namespace nimbalo
