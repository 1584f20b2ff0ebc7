// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/view_document.h"

#include <cstdlib>

#include "designer/color_hex.h"
#include "designer/html_tag_reader.h"
#include "designer/template_document.h"
#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "signature/template_converter.h"

namespace nimbalo {

namespace {

// Counts the same five characters as whitespace that FixStyle trims; a vertical tab is not among
// them.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// A style attribute as the rich-text engine takes it: "#" before every bare hexadecimal
// colour value, and without the declarations of no value ("font-family: ;", "color: #",
// "font-size: pt") that a designed span holds for a style left empty. A browser passes over
// such a declaration; the engine would drop the whole style for it.
std::string FixStyle(std::string_view style) {
  // Each ';'-separated declaration is dropped, rewritten or kept as written, and the kept ones are
  // joined again with ';'. Example, if HexToColor accepts FF0000: "color: FF0000; font-family: ;"
  // gives "color: #FF0000", since the empty font-family and the empty piece after the last ';' are
  // both dropped.
  std::vector<std::string> kept;
  std::size_t from = 0;
  // Using "<=" also examines the piece after the last ';', even when it is empty; `from` then
  // passes the size and the loop ends.
  while (from <= style.size()) {
    auto end = style.find(';', from);
    if (end == std::string_view::npos) end = style.size();
    const std::string_view declaration = style.substr(from, end - from);
    from = end + 1;
    const auto colon = declaration.find(':');
    // Text without a colon is kept as it stands unless it is only whitespace.
    if (colon == std::string_view::npos) {
      if (declaration.find_first_not_of(" \t\r\n\f") != std::string_view::npos)
        kept.emplace_back(declaration);
      continue;
    }
    // The name is upper-cased and trimmed only for comparison, so " Color " matches COLOR; the
    // kept text keeps its own spelling.
    std::string property = UpperCase1252(declaration.substr(0, colon));
    property.erase(0, property.find_first_not_of(" \t\r\n\f"));
    property.erase(property.find_last_not_of(" \t\r\n\f") + 1);
    const std::string_view value = declaration.substr(colon + 1);
    const auto lead = value.find_first_not_of(" \t\r\n\f");
    // `bare` is the value with whitespace trimmed from both ends; it is empty when the value is
    // empty or all whitespace.
    const std::string_view bare =
        lead == std::string_view::npos
            ? std::string_view()
            : value.substr(lead, value.find_last_not_of(" \t\r\n\f") + 1 - lead);
    const bool colorProperty = property == "COLOR" || property == "BACKGROUND-COLOR" ||
                               property == "BACKGROUND" || property == "BORDER-COLOR";
    if (bare.empty() || (colorProperty && bare == "#") ||
        (property == "FONT-SIZE" && UpperCase1252(bare) == "PT"))
      continue;
    // The rewrite keeps the text up to the value's first non-space character, then adds '#' and
    // the trimmed value, so "color:  FF0000 " becomes "color:  #FF0000".
    if (colorProperty && HexToColor(bare)) {
      std::string fixed(declaration.substr(0, colon + 1 + lead));
      fixed += '#';
      fixed += bare;
      kept.push_back(std::move(fixed));
    } else {
      kept.emplace_back(declaration);
    }
  }
  std::string out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += ';';
    out += kept[i];
  }
  return out;
}

// A "<BR>" that only whitespace separates from the start of a table, the end of a cell or
// the end of the text: a browser shows no empty line for it, the rich-text engine would.
bool IsInvisibleBreak(std::string_view text, HtmlTagReader& reader, const HtmlTag& tag) {
  if (tag.Name != "BR") return false;
  std::size_t i = tag.End;
  // Whitespace and closing inline tags are passed over; the first other thing decides the answer.
  for (;;) {
    while (i < text.size() && IsSpace(text[i]))
      ++i;
    if (i == text.size()) return true;
    if (text[i] != '<') return false;
    // A '<' that does not start a readable tag counts as visible content.
    const auto next = reader.Read(i);
    if (!next) return false;
    const std::string& name = next->Name;
    if (name == "TABLE" || name == "/TD" || name == "/TH" || name == "/TABLE" || name == "/BODY")
      return true;
    // Closing an inline element between the break and the end of the cell changes nothing.
    if (name != "/FONT" && name != "/SPAN" && name != "/B" && name != "/I" && name != "/U" &&
        name != "/A")
      return false;
    i = next->End;
  }
}

}  // namespace

std::string PictureKey(std::size_t index) {
  return std::string(kPictureScheme) + ":" + std::to_string(index);
}

std::string LocalFileOfLink(const std::string& link) {
  std::string path = link;
  if (StartsWithIgnoringCase(path, "FILE:")) {
    path.erase(0, 5);
    // "file:///home/..." and a path typed after "file:///" ("file:////home/...") alike.
    std::size_t slashes = 0;
    while (slashes < path.size() && path[slashes] == '/')
      ++slashes;
    path = "/" + path.substr(slashes);
  }
  return LinkedFile("", path);
}

std::string LinkedFile(const std::string& folder, const std::string& link) {
  if (link.empty()) return {};
  // The link as written is tried before its decoded form, so a file literally named with "%20"
  // wins over one named with a space.
  for (const std::string& candidate : {folder + link, folder + DecodeUrlText(link)}) {
    if (RegularFileExists(candidate)) return candidate;
  }
  return {};
}

int SoundLoops(const std::string& loop) {
  if (UpperCase1252(loop) == "INFINITE") return ViewSound::kForever;
  // Longer than 9 characters plays once; this cap keeps at most nine digits, which atoi turns into
  // an int without overflow.
  if (loop.empty() || loop.size() > 9) return 1;
  const bool negative = loop[0] == '-';
  const std::string digits = negative ? loop.substr(1) : loop;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 1;
  const int n = std::atoi(digits.c_str());
  // Only "-1" means without end; "-2" plays once. "0" also plays once, and "5" plays 5 times.
  if (negative) return n == 1 ? ViewSound::kForever : 1;
  return n < 1 ? 1 : n;
}

ViewDocument PrepareViewDocument(std::string_view html) {
  ViewDocument doc;
  std::size_t copied = 0;
  // `copied` marks how much of the source is already in doc.Html; rewritten values and dropped
  // breaks are spliced in by copying up to them and moving `copied` past them.
  std::size_t i = 0;
  HtmlTagReader reader(html);
  const auto copyUpTo = [&](std::size_t to) {
    doc.Html.append(html.substr(copied, to - copied));
    copied = to;
  };
  while ((i = html.find('<', i)) != std::string_view::npos) {
    // Comments are skipped whole, so tags inside them stay untouched; an unclosed comment ends the
    // scan.
    if (html.substr(i, 4) == "<!--") {
      const auto close = html.find("-->", i + 4);
      i = close == std::string_view::npos ? html.size() : close + 3;
      continue;
    }
    const auto tag = reader.Read(i);
    if (!tag) {
      ++i;
      continue;
    }
    // The break is cut out: text up to the tag is copied, then copying resumes after it.
    if (IsInvisibleBreak(html, reader, *tag)) {
      copyUpTo(tag->Begin);
      copied = tag->End;
      i = tag->End;
      continue;
    }
    for (const HtmlAttribute& a : tag->Attributes) {
      const std::string value(html.substr(a.ValueBegin, a.ValueEnd - a.ValueBegin));
      std::string replacement = value;
      if (a.Name == "BGCOLOR" || a.Name == "BORDERCOLOR" || a.Name == "COLOR") {
        if (HexToColor(value)) replacement = "#" + value;
      } else if (a.Name == "STYLE") {
        replacement = FixStyle(value);
      } else if (a.Name == "SRC" && tag->Name == "IMG") {
        if (std::string file = LocalFileOfLink(value); !file.empty()) {
          replacement = PictureKey(doc.Pictures.size());
          doc.Pictures.push_back(std::move(file));
        }
      }
      // Only changed values are spliced, so all other bytes reach doc.Html exactly as given.
      if (replacement != value) {
        copyUpTo(a.ValueBegin);
        doc.Html += replacement;
        copied = a.ValueEnd;
      }
    }
    // The first BGSOUND whose file exists is recorded; one whose file is missing does not stop a
    // later one. The tag itself is left in the HTML.
    if (tag->Name == "BGSOUND" && !doc.Sound) {
      std::string source;
      std::string loop;
      for (const HtmlAttribute& a : tag->Attributes) {
        const std::string value(html.substr(a.ValueBegin, a.ValueEnd - a.ValueBegin));
        if (a.Name == "SRC") source = value;
        if (a.Name == "LOOP") loop = value;
      }
      // A missing LOOP attribute gives an empty string, which plays once.
      if (std::string file = LocalFileOfLink(source); !file.empty())
        doc.Sound = ViewSound{std::move(file), SoundLoops(loop)};
    }
    i = tag->End;
  }
  copyUpTo(html.size());
  return doc;
}

std::vector<std::string> SoundPreviewDocument(const std::string& file, bool endless, int loops) {
  // The document holds only the standard head, the one sound line and the closing tags.
  std::vector<std::string> lines = HtmlHeadLines();
  lines.push_back(BgSoundLine(file, endless, loops));
  lines.push_back("</BODY>");
  lines.push_back("</HTML>");
  return lines;
}

}  // namespace nimbalo
