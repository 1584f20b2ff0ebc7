// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/template_reader.h"

#include "base/myutil.h"
#include "base/paths.h"
#include "designer/elements.h"
#include "designer/signature_entries.h"
#include "designer/template_document.h"
#include "designer/view_document.h"
#include "platform/ascii_case.h"
#include "platform/encoding.h"
#include "platform/text_file.h"
#include "signature/template_converter.h"

namespace nimbalo {

namespace {

// The start of the header comment the designer writes; an HTML template is editable only when it
// holds this.
constexpr std::string_view kDesignerMark = "<!-- CREATED BY: Nimbalo";
constexpr const char* kTableMarker = "<!-- TABLE -->";
constexpr const char* kCellMarker = "<!-- TABLE CELL -->";

// The text strictly between the first `start` and the first `end` after it; empty when either is
// missing, just as for an empty value. Example: between "=\"" and "\"" in "a=\"5\"" is "5".
std::string Between(std::string_view text, std::string_view start, std::string_view end) {
  const auto from = text.find(start);
  if (from == std::string_view::npos) return {};
  text.remove_prefix(from + start.size());
  const auto to = text.find(end);
  return to == std::string_view::npos ? std::string() : std::string(text.substr(0, to));
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// `rest` starts after the element's marker, so the first match of each label belongs to the span
// on the following line; "color: " first matches the text colour, which comes before
// "background-color: " in the span StyleOpenTags writes.
void ReadSpan(std::string_view rest, int styleIndex, TSig& sig) {
  sig.Styles[styleIndex].Styled = true;
  sig.FontFamily[styleIndex] = Between(rest, "font-family: ", ";");
  sig.FontSize[styleIndex] = Between(rest, "font-size: ", "pt;");
  sig.TextColor[styleIndex] = RemoveChar(Between(rest, "color: ", ";"), '#');
  sig.BackColor[styleIndex] = RemoveChar(Between(rest, "background-color: #", "\""), '#');
}

void ReadSound(const std::string& text, TSig& sig) {
  // Mode and file are cleared first so a template without sound keeps none from an earlier design.
  sig.SoundFile.clear();
  sig.SoundMode = 0;
  const std::string source =
      ExtractBetween(text, "<!-- BGSOUND -->", "<BGSOUND src=\"file:///", "\" ");
  // The link is "file:///" and the absolute path without its leading "/".
  if (const std::string file = LinkedFile("/", source); !file.empty()) {
    sig.SoundFile = file;
    sig.SoundMode = 2;
  }
  // Checked after the file, so "%AUTO%" ends in mode 1 even if LinkedFile gave a path for it;
  // SoundFile then keeps that path.
  if (source == "%AUTO%") sig.SoundMode = 1;

  sig.SoundLoops = 0;
  sig.SoundForever = 0;
  // Example: loop="infinite" sets SoundForever 1 with SoundLoops 0; loop="3" sets SoundLoops 3 and
  // SoundForever 0.
  const std::string loop = ExtractBetween(text, "<!-- BGSOUND -->", "loop=\"", "\"");
  if (!loop.empty()) {
    sig.SoundForever = loop == "infinite" ? 1 : 0;
    if (IsNumeric(loop)) sig.SoundLoops = std::stoi(loop);
  }
}

bool IsTextTemplate(const std::string& fileName) {
  // The name is lower-cased and searched anywhere, so "Sig.TXT" and "nb_text.txt" both count.
  return Contains(LowerAscii(fileName), ".txt");
}

}  // namespace

std::string ExtractBetween(std::string_view text, std::string_view section, std::string_view start,
                           std::string_view end) {
  // Start and end are looked for only after the first occurrence of `section`, so a matching text
  // before it is not taken.
  const auto at = text.find(section);
  if (at == std::string_view::npos) return {};
  return Between(text.substr(at + section.size()), start, end);
}

void ReadOrder(const std::string& line, TSig& sig) {
  // A line without "-->" is ignored. Characters after the colon map one to one onto positions, and
  // a non-digit keeps that position's value: "<!-- ORDER:321 -->" sets 3, 2, 1, then meets " " and
  // "-", so the default order becomes {3, 2, 1, 4, 5, 6}.
  const auto colon = line.find(':');
  if (colon == std::string::npos || !Contains(line, "-->")) return;
  for (std::size_t position = 0; position < sig.Order.size(); ++position) {
    const std::size_t at = colon + 1 + position;
    if (at >= line.size()) break;
    // A digit 0 or 7..9 is stored too; such numbers stand for no element.
    if (line[at] >= '0' && line[at] <= '9') sig.Order[position] = line[at] - '0';
  }
}

namespace {

// Upper-cased once so that each marker and token search ignores case.
std::vector<std::string> UpperCaseLines(const std::vector<std::string>& lines) {
  std::vector<std::string> upper;
  upper.reserve(lines.size());
  for (const std::string& line : lines)
    upper.push_back(UpperCase1252(line));
  return upper;
}

// LoadElementStyle with the lines already upper-cased, as LoadStyles asks many times.
bool LoadElementStyleIn(const std::vector<std::string>& lines,
                        const std::vector<std::string>& upperLines, const std::string& marker,
                        const std::string& token, TSig& sig) {
  const std::string upperMarker = UpperCase1252(marker);
  const std::string upperToken = UpperCase1252(token);
  // i stops before the last line, since the token must be on the line after the marker; the first
  // matching pair wins.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const auto at = upperLines[i].find(upperMarker);
    if (at == std::string::npos || !Contains(upperLines[i + 1], upperToken)) continue;

    // The values follow this marker line, not an earlier line with the same marker.
    std::string rest = lines[i].substr(at + marker.size());
    // Later lines are joined with CR LF so that values on the lines after the marker are found
    // too.
    for (std::size_t j = i + 1; j < lines.size(); ++j)
      rest += "\r\n" + lines[j];
    // Branches go by marker, not token, so each call for a marker reads all its values;
    // BorderWidth is overwritten even with an empty text, the colours only when found.
    if (marker == kTableMarker) {
      sig.BorderWidth = Between(rest, "BORDER=\"", "\"");
      const std::string color = Between(rest, "BORDERCOLOR=\"", "\"");
      if (!color.empty()) sig.BorderColor = RemoveChar(color, '#');
    } else if (marker == kCellMarker) {
      sig.Alignment = Between(rest, "ALIGN=\"", "\"");
      const std::string color = Between(rest, "BGCOLOR=\"", "\"");
      if (!color.empty()) sig.CellColor = RemoveChar(color, '#');
    } else if (upperToken == "<SPAN STYLE=") {
      for (int k = 1; k <= 6; ++k) {
        if (marker == ElementByStyleIndex(k)->Marker) ReadSpan(rest, k, sig);
      }
    }
    return true;
  }
  return false;
}

// The picture file a designed template names: one in the images folder itself. A name that
// holds a "/", plainly or percent-encoded, could reach any file ("..%2F..%2F.ssh%2Fid_rsa"),
// which saving the design would then copy into the images folder.
std::string TemplatePicture(const std::string& text) {
  // The name runs from %IMAGEPATH% up to the "\">" that ends the src attribute.
  const std::string name = ExtractBetween(text, "<!-- IMAGE_TOP -->", "%IMAGEPATH%", "\">");
  if (name.find('/') != std::string::npos || DecodeUrlText(name).find('/') != std::string::npos)
    return {};
  return LinkedFile(ImagesFolder(), name);
}

}  // namespace

bool LoadElementStyle(const std::vector<std::string>& lines, const std::string& marker,
                      const std::string& token, TSig& sig) {
  return LoadElementStyleIn(lines, UpperCaseLines(lines), marker, token, sig);
}

void LoadStyles(const std::vector<std::string>& lines, TSig& sig) {
  // Order is kept across ResetSig because ReadTemplate has already set it from the ORDER comment;
  // ResetSig also leaves alone the sound fields that ReadSound filled.
  const auto order = sig.Order;
  ResetSig(sig);
  sig.Order = order;
  // The values a template without them gets: left alignment, white cell, no border.
  sig.Alignment = "LEFT";
  ResetCellStyle(sig);
  const auto upper = UpperCaseLines(lines);
  const auto style = [&](const std::string& marker, const char* token) {
    return LoadElementStyleIn(lines, upper, marker, token, sig);
  };
  // Each flag is set only when its tag is on the line after the element's marker; otherwise it
  // stays false from ResetSig.
  for (int k = 1; k <= 6; ++k) {
    const std::string marker = ElementByStyleIndex(k)->Marker;
    if (style(marker, "<B>")) sig.Styles[k].Bold = true;
    if (style(marker, "<I>")) sig.Styles[k].Italic = true;
    if (style(marker, "<U>")) sig.Styles[k].Underline = true;
    style(marker, "<SPAN STYLE=");
  }
  // The second call for a marker repeats the reading of the first when the same line pair matches.
  style(kCellMarker, "ALIGN");
  style(kCellMarker, "BGCOLOR");
  style(kTableMarker, "BORDER");
  style(kTableMarker, "BORDERCOLOR");
}

bool ReadTemplate(const std::string& fileName, const std::vector<std::string>& lines, TSig& sig,
                  TDesignerState& state, ShownFlags& shown) {
  // The joined text serves the whole-document searches; the lines serve the line-pair searches in
  // LoadStyles.
  const std::string text = JoinCrLf(lines);

  // Order starts from the default, and only the first ORDER line changes it.
  sig.Order = {1, 2, 3, 4, 5, 6};
  for (const std::string& line : lines) {
    if (Contains(line, "<!-- ORDER:")) {
      ReadOrder(line, sig);
      break;
    }
  }

  const bool textTemplate = IsTextTemplate(fileName);
  // Every check mark is recomputed from the text: an element is shown when its placeholder appears
  // anywhere.
  shown.Seperator = Contains(text, textTemplate ? "--" : "<!-- SEPARATOR -->");
  for (int number = 1; number <= 6; ++number)
    shown.Set(number, Contains(text, ElementByNumber(number)->Placeholder));

  ReadSound(text, sig);
  state.PicturePath = TemplatePicture(text);

  state.TextMode = textTemplate;
  // A text template returns before LoadStyles, so style and table fields keep what the design held
  // before; it counts as editable.
  if (textTemplate) return true;
  LoadStyles(lines, sig);
  // The styles of an HTML template are read whether or not it holds the designer's mark.
  return Contains(text, kDesignerMark);
}

std::optional<LoadedTemplate> LoadTemplate(const std::string& displayName,
                                           const PreviewSamples& samples, TSig& sig,
                                           TDesignerState& state, ShownFlags& shown,
                                           Prompt& prompt) {
  // Cleared first so that every early return leaves no picture from an earlier design.
  state.PicturePath.clear();
  const std::string fileName = ListedFileOf(displayName);
  // No entry with this name, or an unreadable list, loads nothing and leaves `sig` untouched.
  if (fileName.empty()) return std::nullopt;

  // TemplatePath is set before reading, so it names the file even when reading fails.
  state.TemplatePath = TemplateFile(fileName);
  std::string whyNot;
  const auto bytes = ReadFileBytes(state.TemplatePath, &whyNot);
  if (!bytes) {
    prompt.MessageBox(
        "Cannot read the signature template " + Utf8ToCp1252(state.TemplatePath) + "\n\r" + whyNot,
        "Error", PromptIcon::Error, PromptButtons::Ok);
    return std::nullopt;
  }
  const std::vector<std::string> lines = SplitLines(*bytes);
  LoadedTemplate loaded;
  loaded.DisplayName = displayName;
  // ReadTemplate runs first because the preview depends on the TextMode it sets.
  loaded.Editable = ReadTemplate(fileName, lines, sig, state, shown);
  loaded.Preview = StoredTemplatePreview(lines, samples, !state.TextMode);
  return loaded;
}

}  // namespace nimbalo
