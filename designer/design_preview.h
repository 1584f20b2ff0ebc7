// SPDX-License-Identifier: GPL-3.0-or-later
// The Signature Creator's previews: the design being edited, and a stored template, each
// filled with sample values from the settings dialog as it stands.
#pragma once

#include <string>
#include <vector>

#include "designer/sig_model.h"

namespace nimbalo {

// The texts of the dialog's lead-in and personal text edit boxes.
struct PreviewTexts {
  std::string PreText;
  std::string PersonSig1;
  std::string PersonSig2;
  std::string PersonSig3;
};

struct PreviewSamples {
  std::string Weather;  // the weather line with the dialog's lead-in
  std::string Cookie;   // a line of the cookie file, empty when there is none
  std::string Sign;     // the plain "Created by" line, whatever Options.Html says
  std::string Personal1;
  std::string Personal2;
  std::string Personal3;

  // The sample of element number 1..6; empty for any other number.
  const std::string& ForElement(int number) const;
};

// Reads Options.CityState, Options.CookieFile and CurrentWeather; a cookie is picked anew on
// every call, whether or not the Cookies setting is on.
PreviewSamples MakePreviewSamples(const PreviewTexts& texts);

// The preview of the design. For an HTML design (state.TextMode false) it first takes
// sig.Alignment from the alignment radio buttons, then gives the HTML fragment: the
// separator, the table and cell, the picture by its full path, one line per shown element in
// `Order` (the weather kept text, as the generator writes it), the table's end. For a text design
// it gives the text lines: "--" for the separator, then one sample per shown element.
//
// The page shows the HTML in its HTML view and the text in its text view, and for a text
// design disables its "Picture", "Style" and "Sound" buttons.
std::vector<std::string> BuildDesignPreview(TSig& sig, const TDesignerState& state,
                                            const ShownFlags& shown, AlignmentChoice alignment,
                                            const PreviewSamples& samples);

// A stored template's lines with its placeholders filled with the samples, and
// "%IMAGEPATH%" with the images folder's plain path; "%DATETIME%" and "%AUTO%" stay. In an
// HTML template the weather stays text, as the generator writes it.
std::vector<std::string> StoredTemplatePreview(std::vector<std::string> lines,
                                               const PreviewSamples& samples, bool html);

}  // namespace nimbalo
