// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a template back into the design, and choosing one from the signature list.
//
// Any text loads: a template the designer wrote comes back as it was designed; any other
// template loads for viewing, with whatever its text happens to mark. All searches take the
// first occurrence and are case-sensitive, except the marker and token test of
// LoadElementStyle, which compares in upper case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/prompt.h"
#include "designer/design_preview.h"
#include "designer/sig_model.h"

namespace nimbalo {

// What stands between `start` and the next `end` after the first `section` of `text`;
// empty when any of the three is missing.
std::string ExtractBetween(std::string_view text, std::string_view section, std::string_view start,
                           std::string_view end);

// Sets sig.Order from an "<!-- ORDER:312456 -->" line: the six characters after the line's
// first ":", when the line also holds "-->". Each digit sets its position, any other
// character leaves the position as it was.
void ReadOrder(const std::string& line, TSig& sig);

// Looks for a line holding `marker` whose next line holds `token` (both compared in upper
// case). When there is one, reads what that marker carries from the text after it into
// sig (the table's border width and colour, the cell's alignment and colour, or, for an
// element's marker and the token "<SPAN STYLE=", the element's four span values) and
// answers true; otherwise false.
bool LoadElementStyle(const std::vector<std::string>& lines, const std::string& marker,
                      const std::string& token, TSig& sig);

// The styles of the six elements and the table and cell settings, on a reset model whose
// Order is kept.
void LoadStyles(const std::vector<std::string>& lines, TSig& sig);

// Reads a template's lines into the design: the order, the separator and element marks, the
// sound, the picture, TextMode (from the file name: ".txt" makes a text template), and for
// an HTML template its styles, table and cell. A text template keeps the styles it finds.
// Answers whether the designer may save over the template: a text template, or one that
// carries the designer's mark.
bool ReadTemplate(const std::string& fileName, const std::vector<std::string>& lines, TSig& sig,
                  TDesignerState& state, ShownFlags& shown);

struct LoadedTemplate {
  std::string DisplayName;  // for the signature name box, which stays disabled
  bool Editable = false;    // "Edit signature" enabled (and left unchecked)
  // The template filled with the samples: HTML for the HTML view, or, in TextMode, the
  // lines of the text view.
  std::vector<std::string> Preview;
};

// Loads the template listed under `displayName` in the signature list (the first entry in
// list order whose name matches exactly) into the design; state.TemplatePath names it.
// Nothing is loaded when the list cannot be opened or has no such entry; a file that cannot
// be read is reported through `prompt`. Loading never writes the template. The page then
// shows the preview, checks the "Html" box unless state.TextMode, sets the alignment radio
// buttons of an HTML template from AlignmentOf(sig.Alignment), and keeps the design
// controls disabled.
std::optional<LoadedTemplate> LoadTemplate(const std::string& displayName,
                                           const PreviewSamples& samples, TSig& sig,
                                           TDesignerState& state, ShownFlags& shown,
                                           Prompt& prompt);

}  // namespace nimbalo
