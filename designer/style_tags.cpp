// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/style_tags.h"

namespace nimbalo {

std::string StyleOpenTags(const TSig& sig, int styleIndex) {
  // The range check comes first because StyleArray throws for indices outside 1..6.
  if (styleIndex < 1 || styleIndex > 6) return {};
  const TStyleFlags& s = sig.Styles[styleIndex];
  std::string tags;
  if (s.Bold) tags += "<B>";
  if (s.Italic) tags += "<I>";
  if (s.Underline) tags += "<U>";
  // Example: "Arial", "000080", "10" and "FFFFFF" give <SPAN STYLE="font-family: Arial; color:
  // #000080; font-size: 10pt; background-color: #FFFFFF">, the form ReadSpan parses back.
  if (s.Styled) {
    tags += "<SPAN STYLE=\"font-family: " + sig.FontFamily[styleIndex] + "; color: #" +
            sig.TextColor[styleIndex] + "; font-size: " + sig.FontSize[styleIndex] +
            "pt; background-color: #" + sig.BackColor[styleIndex] + "\">";
  }
  return tags;
}

std::string StyleCloseTags(const TSig& sig, int styleIndex) {
  if (styleIndex < 1 || styleIndex > 6) return {};
  const TStyleFlags& s = sig.Styles[styleIndex];
  std::string tags;
  if (s.Bold) tags += "</B>";
  if (s.Italic) tags += "</I>";
  if (s.Underline) tags += "</U>";
  if (s.Styled) tags += "</SPAN>";
  return tags;
}

std::string StyledLine(const TSig& sig, int styleIndex, const std::string& text) {
  // The "<BR>" follows the closing tags, so the line break itself carries no style.
  return StyleOpenTags(sig, styleIndex) + text + StyleCloseTags(sig, styleIndex) + "<BR>";
}

}  // namespace nimbalo
