// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/template_document.h"

#include <gtest/gtest.h>

#include "base/program_info.h"
#include "designer/color_hex.h"
#include "designer/style_tags.h"

namespace nimbalo {
namespace {

// The maker's address of a build that names one; the tests below pass it, so that both forms
// are tested whatever this build says.
const std::string kMaker = "https://nimbalo.test";

// The design of the worked example: default order, separator, weather, cookie, "Created
// by" and personal text 1 shown; the weather bold and styled; border 1 in black, centred.
TSig ExampleSig() {
  TSig sig;
  // ResetSig empties the design first, so only the fields set below shape the expected lines.
  ResetSig(sig);
  // Styles[5] is the weather entry; Styles, FontFamily and the other style arrays are indexed 1 to
  // 6.
  sig.Styles[5].Bold = true;
  sig.Styles[5].Styled = true;
  sig.FontFamily[5] = "Arial";
  sig.FontSize[5] = "10";
  sig.TextColor[5] = "FF0000";
  sig.BackColor[5] = "FFFFFF";
  sig.BorderWidth = "1";
  sig.BorderColor = "000000";
  sig.Alignment = "CENTER";
  sig.CellColor = "FFFFFF";
  return sig;
}

ShownFlags ExampleShown() {
  // A default ShownFlags shows every element, so only personal texts 2 and 3 are hidden here.
  ShownFlags shown;
  shown.SigPerson2 = false;
  shown.SigPerson3 = false;
  return shown;
}

const std::vector<std::string>& FixedHead() {
  static const std::vector<std::string> lines = {
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
      "<HTML>",
      "<HEAD>",
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1252\">",
      "</HEAD>",
      "<BODY>"};
  return lines;
}

// Joins the parts in the order given, so an expected document can be built from shared blocks.
std::vector<std::string> Lines(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(HtmlTemplateLines, WorkedExample) {
  const std::string address = kMaker;
  const auto expected = Lines({
      {std::string("<!-- CREATED BY: ") + ProgramTitle + " -->", "<!-- URL: " + address + " -->",
       "<!-- TEMPLATE CREATED: 30/06/13 14:05:09 -->", "<!-- NAME: My Sig -->",
       "<!-- DATE: %DATETIME% -->", "<!-- ORDER:123456 -->"},
      FixedHead(),
      {"<!-- SEPARATOR -->",
       "--&nbsp;<BR>",
       "<!-- TABLE -->",
       "<TABLE BORDER=\"1\" CELLSPACING=\"1\" WIDTH=\"100%\" id=\"AutoNumber1\" "
       "BORDERCOLOR=\"000000\">",
       "<!-- TABLE CELL -->",
       "<TR><TD WIDTH=\"100%\" ALIGN=\"CENTER\" BGCOLOR=\"#FFFFFF\">",
       "<!-- FONT -->",
       "<FONT SIZE=2 FACE=\"Tahoma,Arial\">",
       "<!-- WEATHER -->",
       "<B><SPAN STYLE=\"font-family: Arial; color: #FF0000; font-size: 10pt; "
       "background-color: #FFFFFF\">%WEATHER%</B></SPAN><BR>",
       "<!-- COOKIE -->",
       "%COOKIE%<BR>",
       "<!-- SIGN_NIMBALO -->",
       "%SIGN_NIMBALO%<BR>",
       "<!-- PERSONAL1 -->",
       "%PERSONAL_MSG1%<BR>",
       "</FONT>",
       "</TD></TR></TABLE>",
       "</BODY>",
       "</HTML>"},
  });
  const auto lines =
      HtmlTemplateLines(ExampleSig(), ExampleShown(), "", "30/06/13 14:05:09", "My Sig", kMaker);
  // 32 lines: 6 header comments, 6 fixed head lines and 20 body lines. The size is checked first
  // so the loop never reads past lines.
  ASSERT_EQ(lines.size(), 32u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST(HtmlTemplateLines, EveryElementHiddenKeepsTableCellAndFont) {
  ShownFlags none{false, false, false, false, false, false, false};
  const auto lines = HtmlTemplateLines(ExampleSig(), none, "", "now", "Bare", kMaker);
  // 22 lines are written whatever is hidden: 6 header comments, 6 head lines, and the table, cell,
  // font, closing and body-end lines. Index 12 is the first line after "<BODY>".
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[12], "<!-- TABLE -->");
  EXPECT_EQ(lines[17], "<FONT SIZE=2 FACE=\"Tahoma,Arial\">");
  EXPECT_EQ(lines[18], "</FONT>");
  EXPECT_EQ(lines[21], "</HTML>");
}

TEST(HtmlTemplateLines, OrderDecidesTheBlocks) {
  TSig sig = ExampleSig();
  sig.Order = {2, 1, 3, 4, 5, 6};
  const auto html = HtmlTemplateLines(sig, ShownFlags{}, "", "now", "x", kMaker);
  // The ORDER comment writes each order number as one digit, in order.
  EXPECT_EQ(html[5], "<!-- ORDER:213456 -->");
  const auto cookie = std::find(html.begin(), html.end(), "<!-- COOKIE -->");
  const auto weather = std::find(html.begin(), html.end(), "<!-- WEATHER -->");
  EXPECT_LT(cookie, weather);
  // With every element shown, the text template is the separator "--" followed by one placeholder
  // per order number.
  EXPECT_EQ(TextTemplateLines(sig, ShownFlags{}),
            (std::vector<std::string>{"--", "%COOKIE%", "%WEATHER%", "%SIGN_NIMBALO%",
                                      "%PERSONAL_MSG1%", "%PERSONAL_MSG2%", "%PERSONAL_MSG3%"}));

  // Numbers outside 1..6 stand for nothing; a repeated one is written each time.
  sig.Order = {0, 7, 4, 4, 9, 6};
  ShownFlags shown;
  shown.Seperator = false;
  EXPECT_EQ(TextTemplateLines(sig, shown),
            (std::vector<std::string>{"%PERSONAL_MSG1%", "%PERSONAL_MSG1%", "%PERSONAL_MSG3%"}));
  // The ORDER comment keeps even the numbers that stand for nothing, so 0, 7, 4, 4, 9, 6 are
  // written as "074496".
  EXPECT_EQ(HtmlTemplateLines(sig, shown, "", "now", "x", kMaker)[5], "<!-- ORDER:074496 -->");
}

TEST(HtmlTemplateLines, SoundLines) {
  struct Case {
    std::int32_t mode;
    std::int32_t forever;
    std::int32_t loops;
    std::string file;
    std::vector<std::string> lines;  // after "<BODY>"
  };
  // Mode 0 writes no sound lines. Mode 1 ignores the file and the loop fields and writes %AUTO%
  // with loop 0. In mode 2, forever 1 gives "infinite"; otherwise SoundLoops is written, 0
  // included.
  const Case cases[] = {
      {0, 1, 5, "/music/a.wav", {}},
      {1,
       1,
       5,
       "/music/a.wav",
       {"<!-- BGSOUND -->", "<BGSOUND src=\"file:///%AUTO%\" loop=\"0\">"}},
      {2,
       0,
       0,
       "/music/a.wav",
       {"<!-- BGSOUND -->", "<BGSOUND src=\"file:///music/a.wav\" loop=\"0\">"}},
      {2,
       0,
       12,
       "/music/a.wav",
       {"<!-- BGSOUND -->", "<BGSOUND src=\"file:///music/a.wav\" loop=\"12\">"}},
      {2,
       1,
       12,
       "/music/a.wav",
       {"<!-- BGSOUND -->", "<BGSOUND src=\"file:///music/a.wav\" loop=\"infinite\">"}},
      // A path that would end the link or the line stays one link.
      {2,
       0,
       1,
       "/my music/\"best\"\r\n.wav",
       {"<!-- BGSOUND -->",
        "<BGSOUND src=\"file:///my%20music/%22best%22%0D%0A.wav\" loop=\"1\">"}},
  };
  for (const Case& c : cases) {
    TSig sig = ExampleSig();
    sig.SoundMode = c.mode;
    sig.SoundForever = c.forever;
    sig.SoundLoops = c.loops;
    sig.SoundFile = c.file;
    ShownFlags none{false, false, false, false, false, false, false};
    const auto lines = HtmlTemplateLines(sig, none, "", "now", "x", kMaker);
    // The sound lines sit between "<BODY>" at index 11 and the table comment, adding their count
    // to the fixed 22.
    ASSERT_EQ(lines.size(), 22 + c.lines.size()) << c.mode;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 12, lines.begin() + 12 + c.lines.size()),
              c.lines)
        << c.mode;
    EXPECT_EQ(lines[12 + c.lines.size()], "<!-- TABLE -->");
  }
}

TEST(HtmlTemplateLines, PictureAndNameStayOnTheirLines) {
  ShownFlags none{false, false, false, false, false, false, false};
  const std::string link =
      "<a href=\"" + kMaker + "\"><img border=\"0\" alt=\"Created by Nimbalo\" src=\"%IMAGEPATH%";
  struct Case {
    std::string picture;
    std::string name;
    std::string pictureLine;
    std::string nameLine;
  };
  // In the name comment, "-->" gets a space so it cannot end the comment early, and CR and LF each
  // become a space. The picture is URL-encoded byte by byte: # becomes %23, and the UTF-8 bytes
  // become %C3%A9.
  const Case cases[] = {
      {"sun.png", "Blue Sky", link + "sun.png\"></a><BR>", "<!-- NAME: Blue Sky -->"},
      {"My Pic #1.png", "A --> B\r\nC", link + "My%20Pic%20%231.png\"></a><BR>",
       "<!-- NAME: A -- > B  C -->"},
      {"caf\xC3\xA9\".png", "Caf\xE9", link + "caf%C3%A9%22.png\"></a><BR>",
       "<!-- NAME: Caf\xE9 -->"},
  };
  for (const Case& c : cases) {
    const auto lines = HtmlTemplateLines(ExampleSig(), none, c.picture, "now", c.name, kMaker);
    // The picture adds its comment and its line just after the font tag at index 17, making 24
    // lines.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[3], c.nameLine);
    EXPECT_EQ(lines[18], "<!-- IMAGE_TOP -->");
    EXPECT_EQ(lines[19], c.pictureLine);
    // DecodeUrlText must undo UrlText exactly for each of these names.
    EXPECT_EQ(DecodeUrlText(UrlText(c.picture)), c.picture);
  }
  // Only a % followed by two hex digits is decoded. "%%2" and "%2x" are kept as they are, "%41"
  // becomes A, and the trailing "%4" has too few digits, so it is kept.
  EXPECT_EQ(DecodeUrlText("50%%2x%41%4"), "50%%2xA%4");
}

// Without the maker's address the "<!-- URL:" comment is empty and the picture has no link;
// every other line stays as it is.
TEST(HtmlTemplateLines, WithoutMakerAddressNoUrlAndNoLink) {
  const auto with = HtmlTemplateLines(ExampleSig(), ExampleShown(), "sun.png", "now", "x", kMaker);
  const auto without = HtmlTemplateLines(ExampleSig(), ExampleShown(), "sun.png", "now", "x", "");
  std::vector<std::string> expected = with;
  expected[1] = "<!-- URL:  -->";
  const auto picture = std::find(expected.begin(), expected.end(),
                                 "<a href=\"" + kMaker +
                                     "\"><img border=\"0\" alt=\"Created by Nimbalo\" "
                                     "src=\"%IMAGEPATH%sun.png\"></a><BR>");
  ASSERT_NE(picture, expected.end());
  *picture = "<img border=\"0\" alt=\"Created by Nimbalo\" src=\"%IMAGEPATH%sun.png\"><BR>";
  EXPECT_EQ(without, expected);
  for (const std::string& line : without)
    EXPECT_EQ(line.find("href"), std::string::npos) << line;
}

TEST(StyleTags, OpenAndCloseInTheSameOrder) {
  struct Case {
    TStyleFlags flags;
    std::string family, size, color, back;
    std::string open, close;
  };
  const std::string span =
      "<SPAN STYLE=\"font-family: Georgia; color: #00FF00; font-size: 12pt; "
      "background-color: #000000\">";
  // Tags open in the order B, I, U, SPAN and close in that same order, not reversed. With Styled
  // off, the font, size and colours are ignored; with it on, empty values still write the SPAN
  // with empty fields.
  const Case cases[] = {
      {{}, "Georgia", "12", "00FF00", "000000", "", ""},
      {{true, false, false, false}, "", "", "", "", "<B>", "</B>"},
      {{false, true, true, false}, "", "", "", "", "<I><U>", "</I></U>"},
      {{true, true, true, true},
       "Georgia",
       "12",
       "00FF00",
       "000000",
       "<B><I><U>" + span,
       "</B></I></U></SPAN>"},
      {{false, false, false, true},
       "",
       "",
       "",
       "",
       "<SPAN STYLE=\"font-family: ; color: #; font-size: pt; background-color: #\">",
       "</SPAN>"},
  };
  for (const Case& c : cases) {
    TSig sig;
    sig.Styles[2] = c.flags;
    sig.FontFamily[2] = c.family;
    sig.FontSize[2] = c.size;
    sig.TextColor[2] = c.color;
    sig.BackColor[2] = c.back;
    EXPECT_EQ(StyleOpenTags(sig, 2), c.open);
    EXPECT_EQ(StyleCloseTags(sig, 2), c.close);
    EXPECT_EQ(StyleOpenTags(sig, 3), "");  // the other entries are untouched
  }
  TSig all;
  all.Styles[1] = {true, true, true, true};
  // Indexes outside 1 to 6 give empty tags instead of throwing, unlike direct indexing of the
  // arrays.
  for (const int bad : {0, 7, -1}) {
    EXPECT_EQ(StyleOpenTags(all, bad), "");
    EXPECT_EQ(StyleCloseTags(all, bad), "");
  }
}

TEST(ColorHex, BothWays) {
  // Each channel is written as two uppercase hex digits, zero-padded.
  EXPECT_EQ(ColorToHex({255, 0, 0}), "FF0000");
  EXPECT_EQ(ColorToHex({0x0A, 0xB0, 0x0C}), "0AB00C");
  EXPECT_EQ(HexToColor("0AB00C"), (RgbColor{0x0A, 0xB0, 0x0C}));
  EXPECT_EQ(HexToColor("ff8000"), (RgbColor{255, 128, 0}));
  // Only exactly six hex digits of either case are accepted: a '#', a space, a non-hex letter or a
  // wrong length gives no colour.
  for (const char* bad : {"", "FF000", "FF00000", "#FF000", "GG0000", "FF 000"})
    EXPECT_FALSE(HexToColor(bad).has_value()) << bad;
}

TEST(ResetSig, EmptiesTheDesignButNotTheSound) {
  TSig sig = ExampleSig();
  sig.Order = {6, 5, 4, 3, 2, 1};
  sig.Styles[1] = {true, true, true, true};
  sig.SoundMode = 2;
  sig.SoundForever = 1;
  sig.SoundLoops = 3;
  sig.SoundFile = "/a.wav";
  ResetSig(sig);
  TSig expected;
  // ResetSig leaves these four fields empty, so the expected value clears them whatever a fresh
  // TSig holds.
  expected.Alignment = expected.CellColor = expected.BorderColor = expected.BorderWidth = "";
  // The four sound fields must survive ResetSig unchanged.
  expected.SoundMode = 2;
  expected.SoundForever = 1;
  expected.SoundLoops = 3;
  expected.SoundFile = "/a.wav";
  EXPECT_EQ(sig, expected);
  // Style arrays use checked, 1-based access, so index 0 or 7 throws std::out_of_range.
  EXPECT_THROW(sig.FontFamily[0], std::out_of_range);
  EXPECT_THROW(sig.Styles[7], std::out_of_range);
}

}  // namespace
}  // namespace nimbalo
