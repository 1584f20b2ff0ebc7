// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/design_preview.h"

#include "base/myutil.h"
#include "base/paths.h"
#include "config/options.h"
#include "designer/elements.h"
#include "designer/style_tags.h"
#include "signature/cookie.h"
#include "signature/generator.h"
#include "signature/weather_line.h"

namespace nimbalo {

// The cases follow the element numbers used by ElementByNumber. The static empty string lets a
// reference be returned for any other number.
const std::string& PreviewSamples::ForElement(int number) const {
  static const std::string kNone;
  switch (number) {
    case 1:
      return Weather;
    case 2:
      return Cookie;
    case 3:
      return Sign;
    case 4:
      return Personal1;
    case 5:
      return Personal2;
    case 6:
      return Personal3;
    default:
      return kNone;
  }
}

PreviewSamples MakePreviewSamples(const PreviewTexts& texts) {
  // The weather line, the cookie and the "Created by" text are computed on every call; the
  // personal texts come from the dialog, not from Options.
  return PreviewSamples{WeatherLine(texts.PreText),
                        PickCookie(Options.CookieFile),
                        CreatedByText(),
                        texts.PersonSig1,
                        texts.PersonSig2,
                        texts.PersonSig3};
}

std::vector<std::string> BuildDesignPreview(TSig& sig, const TDesignerState& state,
                                            const ShownFlags& shown, AlignmentChoice alignment,
                                            const PreviewSamples& samples) {
  std::vector<std::string> lines;
  // A text design uses no table, picture or styles: only the separator and the samples, in Order.
  if (state.TextMode) {
    if (shown.Seperator) lines.push_back("--");
    for (const std::int32_t number : sig.Order) {
      // An order number without a sample adds an empty line if Shows accepts it; the HTML path
      // below skips any number that ElementByNumber does not know.
      if (shown.Shows(number)) lines.push_back(samples.ForElement(number));
    }
    return lines;
  }

  // Writes into sig, so the caller's TSig keeps the chosen alignment after the preview.
  sig.Alignment = AlignmentText(alignment);
  if (shown.Seperator) lines.push_back("-- <BR>");
  lines.push_back("<TABLE BORDER=\"" + sig.BorderWidth +
                  "\" CELLSPACING=\"1\" WIDTH=\"100%\" id=\"AutoNumber1\" BORDERCOLOR=\"" +
                  sig.BorderColor + "\" >");
  lines.push_back("<TR><TD WIDTH=\"100%\" ALIGN=\"" + sig.Alignment + "\" BGCOLOR=\"#" +
                  sig.CellColor + "\">");
  if (!state.PicturePath.empty()) lines.push_back("<img src=\"" + state.PicturePath + "\"><BR>");
  for (const std::int32_t number : sig.Order) {
    const SigElement* element = ElementByNumber(number);
    if (element == nullptr || !shown.Shows(number)) continue;
    const std::string& sample = samples.ForElement(number);
    // Only the weather sample, element 1, goes through HtmlText; the other samples are inserted as
    // they are.
    lines.push_back(StyledLine(sig, element->StyleIndex, number == 1 ? HtmlText(sample) : sample));
  }
  lines.push_back("</TD></TR></TABLE>");
  return lines;
}

std::vector<std::string> StoredTemplatePreview(std::vector<std::string> lines,
                                               const PreviewSamples& samples, bool html) {
  // The lines are taken by value, so the caller's template stays unfilled. Only the weather sample
  // is converted for HTML.
  ReplaceInList(lines, "%WEATHER%", html ? HtmlText(samples.Weather) : samples.Weather);
  ReplaceInList(lines, "%COOKIE%", samples.Cookie);
  ReplaceInList(lines, "%SIGN_NIMBALO%", samples.Sign);
  ReplaceInList(lines, "%PERSONAL_MSG1%", samples.Personal1);
  ReplaceInList(lines, "%PERSONAL_MSG2%", samples.Personal2);
  ReplaceInList(lines, "%PERSONAL_MSG3%", samples.Personal3);
  ReplaceInList(lines, "%IMAGEPATH%", ImagesFolder());
  return lines;
}

}  // namespace nimbalo
