// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/sig_model.h"

namespace nimbalo {

// The design and designer state of the run, shared by every file that includes the header; each
// starts from its type's defaults.
TSig CurrentSig;
TDesignerState Designer;

// Element numbers map one to one onto the six element flags; the separator has no number and is
// used directly as Seperator.
bool ShownFlags::Shows(int elementNumber) const {
  switch (elementNumber) {
    case 1:
      return SigWeather;
    case 2:
      return SigCookie;
    case 3:
      return SigCreated;
    case 4:
      return SigPerson1;
    case 5:
      return SigPerson2;
    case 6:
      return SigPerson3;
    default:
      return false;
  }
}

void ShownFlags::Set(int elementNumber, bool shown) {
  switch (elementNumber) {
    case 1:
      SigWeather = shown;
      break;
    case 2:
      SigCookie = shown;
      break;
    case 3:
      SigCreated = shown;
      break;
    case 4:
      SigPerson1 = shown;
      break;
    case 5:
      SigPerson2 = shown;
      break;
    case 6:
      SigPerson3 = shown;
      break;
    default:
      break;
  }
}

// Left, and any value outside the enum, leaves the switch and gets "LEFT".
std::string AlignmentText(AlignmentChoice choice) {
  switch (choice) {
    case AlignmentChoice::Center:
      return "CENTER";
    case AlignmentChoice::Right:
      return "RIGHT";
    case AlignmentChoice::Left:
      break;
  }
  return "LEFT";
}

// The match is exact and case-sensitive, so "center" or an empty text selects Left.
AlignmentChoice AlignmentOf(const std::string& alignment) {
  if (alignment == "CENTER") return AlignmentChoice::Center;
  if (alignment == "RIGHT") return AlignmentChoice::Right;
  return AlignmentChoice::Left;
}

// k runs over 1..6, the only indices StyleArray accepts, so every style slot is cleared.
void ResetSig(TSig& sig) {
  sig.Order = {1, 2, 3, 4, 5, 6};
  for (int k = 1; k <= 6; ++k) {
    sig.Styles[k] = TStyleFlags{};
    sig.FontFamily[k].clear();
    sig.FontSize[k].clear();
    sig.TextColor[k].clear();
    sig.BackColor[k].clear();
  }
  sig.Alignment.clear();
  sig.CellColor.clear();
  sig.BorderColor.clear();
  sig.BorderWidth.clear();
}

void ResetCellStyle(TSig& sig) {
  // The colour is stored without "#"; the writer adds it in BGCOLOR="#...".
  sig.CellColor = "FFFFFF";
  sig.BorderWidth = "0";
  sig.BorderColor.clear();
}

}  // namespace nimbalo
