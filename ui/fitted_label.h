// SPDX-License-Identifier: GPL-3.0-or-later
// Labels of a fixed width over a picture, whose text would otherwise be cut off: a long place
// name or a temperature given in both units.
#pragma once

#include <QString>

class QLabel;

namespace nimbalo {

// Remembers the label's present font size as the one its text is shown at when it fits.
void SetDesignedFontSize(QLabel& label);
// Shows `text` at the designed size, or at the largest smaller size at which all of it fits the
// label's width; elided at the end if it does not fit even at 7 points. A hidden label holds
// `text` as it is, fitted when the label is shown.
void SetFittedText(QLabel& label, const QString& text);

}  // namespace nimbalo
