// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/template_document.h"

#include "base/myutil.h"
#include "base/program_info.h"
#include "designer/color_hex.h"
#include "designer/elements.h"
#include "designer/style_tags.h"
#include "signature/generator.h"

namespace nimbalo {

namespace {

// One line, and a comment that a name cannot end early.
std::string NameCommentText(const std::string& name) {
  // Example: "x\r\ny-->" becomes "x  y-- >", so the name stays on its one comment line after
  // JoinCrLf.
  std::string text = name;
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return ReplaceAll(text, "-->", "-- >");
}

// One decimal per position, read back one character per position by ReadOrder; {3, 2, 1, 4, 5, 6}
// gives "321456".
std::string OrderDigits(const TSig& sig) {
  std::string digits;
  for (const std::int32_t number : sig.Order)
    digits += std::to_string(number);
  return digits;
}

void AddSoundLines(const TSig& sig, std::vector<std::string>& lines) {
  // Both sound lines follow the "<!-- BGSOUND -->" comment that ReadSound searches from; mode 1
  // writes "%AUTO%" with loop "0", and any mode other than 1 or 2 writes nothing.
  if (sig.SoundMode == 1) {
    lines.push_back("<!-- BGSOUND -->");
    lines.push_back("<BGSOUND src=\"file:///%AUTO%\" loop=\"0\">");
  } else if (sig.SoundMode == 2) {
    lines.push_back("<!-- BGSOUND -->");
    lines.push_back(BgSoundLine(sig.SoundFile, sig.SoundForever != 0, sig.SoundLoops));
  }
}

}  // namespace

std::vector<std::string> HtmlTemplateLines(const TSig& sig, const ShownFlags& shown,
                                           const std::string& pictureName,
                                           const std::string& savedAt, const std::string& name,
                                           const std::string& makerAddress) {
  // The comment keeps its line without an address, so that every template has one layout.
  std::vector<std::string> lines = {
      std::string("<!-- CREATED BY: ") + ProgramTitle + " -->",
      "<!-- URL: " + makerAddress + " -->",
      "<!-- TEMPLATE CREATED: " + savedAt + " -->",
      "<!-- NAME: " + NameCommentText(name) + " -->",
      "<!-- DATE: %DATETIME% -->",
      "<!-- ORDER:" + OrderDigits(sig) + " -->",
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
  };
  const std::vector<std::string> head = HtmlHeadLines();
  lines.insert(lines.end(), head.begin(), head.end());
  AddSoundLines(sig, lines);
  // Each marker comment is pushed immediately before the line it marks, because the reader accepts
  // a marker only when the very next line holds the token it looks for.
  if (shown.Seperator) {
    lines.push_back("<!-- SEPARATOR -->");
    lines.push_back("--&nbsp;<BR>");
  }
  lines.push_back("<!-- TABLE -->");
  // Width and colour go in as stored; the reader takes them back from BORDER=" and BORDERCOLOR=",
  // and an empty colour there keeps the reader's default.
  lines.push_back("<TABLE BORDER=\"" + sig.BorderWidth +
                  "\" CELLSPACING=\"1\" WIDTH=\"100%\" id=\"AutoNumber1\" BORDERCOLOR=\"" +
                  sig.BorderColor + "\">");
  lines.push_back("<!-- TABLE CELL -->");
  // CellColor is stored without "#", which is added here and removed again by the reader.
  lines.push_back("<TR><TD WIDTH=\"100%\" ALIGN=\"" + sig.Alignment + "\" BGCOLOR=\"#" +
                  sig.CellColor + "\">");
  lines.push_back("<!-- FONT -->");
  lines.push_back("<FONT SIZE=2 FACE=\"Tahoma,Arial\">");
  if (!pictureName.empty()) {
    lines.push_back("<!-- IMAGE_TOP -->");
    // The name goes through UrlText, which encodes the double quote, so it cannot end the src
    // attribute before the "\">" where the reader stops.
    const std::string picture = "<img border=\"0\" alt=\"Created by Nimbalo\" src=\"%IMAGEPATH%" +
                                UrlText(pictureName) + "\">";
    lines.push_back(makerAddress.empty()
                        ? picture + "<BR>"
                        : "<a href=\"" + makerAddress + "\">" + picture + "</a><BR>");
  }
  // Order sets the sequence; a number with no element or with its check mark cleared is skipped,
  // and a number listed twice writes its block twice.
  for (const std::int32_t number : sig.Order) {
    const SigElement* element = ElementByNumber(number);
    if (element == nullptr || !shown.Shows(number)) continue;
    lines.push_back(element->Marker);
    lines.push_back(StyledLine(sig, element->StyleIndex, element->Placeholder));
  }
  for (const char* closing : {"</FONT>", "</TD></TR></TABLE>", "</BODY>", "</HTML>"})
    lines.push_back(closing);
  return lines;
}

std::vector<std::string> TextTemplateLines(const TSig& sig, const ShownFlags& shown) {
  std::vector<std::string> lines;
  // The reader takes any "--" in a text template as the separator.
  if (shown.Seperator) lines.push_back("--");
  for (const std::int32_t number : sig.Order) {
    const SigElement* element = ElementByNumber(number);
    if (element != nullptr && shown.Shows(number)) lines.push_back(element->Placeholder);
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  // {"a", "b"} gives "a\r\nb\r\n"; no lines give an empty string.
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string UrlText(std::string_view text) {
  // Quotes are replaced after EscapeUrl, so any quote left in its output becomes "%22".
  return ReplaceAll(EscapeUrl(text), "\"", "%22");
}

std::string FileLink(const std::string& path) {
  return "file:///" + UrlText(!path.empty() && path[0] == '/' ? std::string_view(path).substr(1)
                                                              : std::string_view(path));
}

std::vector<std::string> HtmlHeadLines() {
  return {"<HTML>", "<HEAD>",
          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1252\">",
          "</HEAD>", "<BODY>"};
}

std::string BgSoundLine(const std::string& file, bool endless, int loops) {
  // ReadSound maps "infinite" back to SoundForever and a number to SoundLoops.
  const std::string loop = endless ? "infinite" : std::to_string(loops);
  return "<BGSOUND src=\"" + FileLink(file) + "\" loop=\"" + loop + "\">";
}

std::string DecodeUrlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text and give a value of zero or more from HexDigitValue;
    // "a%2Fb" gives "a/b" (2*16+15 = 47), while a "%" without two such digits, as in a trailing
    // "%2", is copied as it is.
    const int high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
    if (text[i] == '%' && high >= 0 && low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace nimbalo
