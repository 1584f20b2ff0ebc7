// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fitted_label.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QVariant>

#include "ui/pictures.h"

namespace nimbalo {
namespace {
// Name of the label's dynamic property that holds the size recorded by SetDesignedFontSize.
constexpr const char* kDesignedSize = "nimbaloDesignedPointSize";
constexpr qreal kSmallestPointSize = 7;

// Shrinks in half-point steps from the designed size until the text's width fits the contents
// width or the size reaches 7; with a designed 10 points and text that first fits at 8.5, it tries
// 10, 9.5, 9 and then 8.5.
void Fit(QLabel& label, const QString& text) {
  QFont font = label.font();
  const QVariant designed = label.property(kDesignedSize);
  // Without a recorded size it starts from the present font, which an earlier fit may have shrunk,
  // so such a label never grows back.
  if (designed.isValid()) font.setPointSizeF(designed.toReal());
  const qreal room = label.contentsRect().width();
  while (font.pointSizeF() > kSmallestPointSize &&
         QFontMetricsF(font).horizontalAdvance(text) > room)
    font.setPointSizeF(std::max(kSmallestPointSize, font.pointSizeF() - 0.5));
  label.setFont(font);
  label.setText(QFontMetricsF(font).horizontalAdvance(text) > room
                    ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, room)
                    : text);
  // The tooltip holds the whole text only when the shown text was elided.
  label.setToolTip(label.text() == text ? QString() : text);
}
}  // namespace

void SetDesignedFontSize(QLabel& label) {
  label.setProperty(kDesignedSize, label.font().pointSizeF());
}

void SetFittedText(QLabel& label, const QString& text) {
  // Measuring loads the font: a hidden label holds the whole text until it is shown.
  if (!label.isVisible()) label.setText(text);
  // The text is captured by value, so the fit uses the text of this call.
  DoWhenShown(label, [&label, text] { Fit(label, text); });
}

}  // namespace nimbalo
