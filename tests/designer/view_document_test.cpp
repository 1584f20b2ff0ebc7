// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/view_document.h"

#include <gtest/gtest.h>

#include "designer/template_document.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// One case: the markup handed to PrepareViewDocument and the exact Html it must give back, byte
// for byte.
struct Rewrite {
  const char* html;
  const char* shown;
};

// A leading "#" is added only when the value is exactly six hexadecimal digits, in either case and
// with double, single or no quotes; quotes and spacing stay as written. In a STYLE the same holds
// for each declaration, and a declaration with no value is dropped with its separator:
// "font-family: ; color: #C00000; font-size: pt; ..." keeps only " color: #C00000", with the blank
// that followed the first ";".
TEST(PrepareViewDocument, BareColoursGetTheirHash) {
  const Rewrite cases[] = {
      {R"(<TABLE BORDER="1" BORDERCOLOR="FF0000" >)",
       R"(<TABLE BORDER="1" BORDERCOLOR="#FF0000" >)"},
      {R"(<TD BGCOLOR="ffffcc">)", R"(<TD BGCOLOR="#ffffcc">)"},
      {R"(<font color=00FF00 size=2>)", R"(<font color=#00FF00 size=2>)"},
      {R"(<td bgcolor='0A0B0C'>)", R"(<td bgcolor='#0A0B0C'>)"},
      // Already right, empty, named or not six digits: left as they are.
      {R"(<TD BGCOLOR="#FFFFFF">)", R"(<TD BGCOLOR="#FFFFFF">)"},
      {R"(<TABLE BORDERCOLOR="">)", R"(<TABLE BORDERCOLOR="">)"},
      {R"(<FONT COLOR="red">)", R"(<FONT COLOR="red">)"},
      {R"(<TD BGCOLOR="FFF">)", R"(<TD BGCOLOR="FFF">)"},
      {R"(<TD BGCOLOR="FFFFFG">)", R"(<TD BGCOLOR="FFFFFG">)"},
      // Colours inside a style.
      {R"(<SPAN STYLE="font-family: Arial; color: FF0000; font-size: 10pt; background-color: 00ff00">)",
       R"(<SPAN STYLE="font-family: Arial; color: #FF0000; font-size: 10pt; background-color: #00ff00">)"},
      // Declarations of no value, which a designed span holds for a style left empty.
      {R"(<SPAN STYLE="font-family: ; color: #C00000; font-size: pt; background-color: #">)",
       R"(<SPAN STYLE=" color: #C00000">)"},
      {R"(<SPAN STYLE="font-family: ; color: #; font-size: pt; background-color: #">)",
       R"(<SPAN STYLE="">)"},
      {R"(<SPAN STYLE="font-size: 10pt; ">)", R"(<SPAN STYLE="font-size: 10pt">)"},
      // Only attributes of tags: text and comments keep what they say.
      {R"(COLOR="FF0000" <!-- <TD BGCOLOR="FFFFFF"> -->)",
       R"(COLOR="FF0000" <!-- <TD BGCOLOR="FFFFFF"> -->)"},
      {R"(<TD TITLE="BGCOLOR=FFFFFF">)", R"(<TD TITLE="BGCOLOR=FFFFFF">)"},
  };
  // The input is streamed into the message, so a failure names its case.
  for (const Rewrite& c : cases)
    EXPECT_EQ(PrepareViewDocument(c.html).Html, c.shown) << c.html;
}

// Dropped: a break followed only by a line end and closing tags up to a cell's end, by a new
// table, or by the end of the text; the line end after it stays. Kept: a break with text or an
// opening inline tag after it, even with a closing tag between.
TEST(PrepareViewDocument, BreaksABrowserWouldNotShowAreDropped) {
  const Rewrite cases[] = {
      {"-- <BR>\r\n<TABLE BORDER=\"0\">", "-- \r\n<TABLE BORDER=\"0\">"},
      {"last<BR>\r\n</TD></TR></TABLE>", "last\r\n</TD></TR></TABLE>"},
      {"last<BR>\r\n</FONT>\r\n</TD>", "last\r\n</FONT>\r\n</TD>"},
      {"<B>last</B></SPAN><BR>\r\n</TD>", "<B>last</B></SPAN>\r\n</TD>"},
      {"end<br>", "end"},
      // A break between lines of text, or before more text in a cell, shows.
      {"one<BR>\r\ntwo", "one<BR>\r\ntwo"},
      {"one<BR>\r\n<B>two</B>", "one<BR>\r\n<B>two</B>"},
      {"one<BR></B>two", "one<BR></B>two"},
  };
  for (const Rewrite& c : cases)
    EXPECT_EQ(PrepareViewDocument(c.html).Html, c.shown) << c.html;
}

// None of these is a complete tag with a six-digit value: an open quote, an unclosed comment, an
// empty value, a blank after "<", a quoted name. The output must equal the input, so nothing
// unreadable is repaired or dropped.
TEST(PrepareViewDocument, MalformedMarkupPassesUnchanged) {
  for (const char* html : {"<", "a < b", "<TD BGCOLOR=\"FFFFFF", "<!-- open", "<!DOCTYPE x>",
                           "<TD BGCOLOR=>", "<>", "< TD>", "<TD \"x\"=FFFFFF>"})
    EXPECT_EQ(PrepareViewDocument(html).Html, html) << html;
}

// A "<" that starts no tag is passed over, and a tag inside what it ran over is still read.
TEST(PrepareViewDocument, TagsAfterAStrayOpeningAreRead) {
  // In "<a x='<td bgcolor=FFFFFF>" the "<a" never closes its quote, so the "<td" inside is read as
  // a tag and gets its "#". In the last case the stray "<b x='" counts as text after the break, so
  // the <BR> is kept even though "</TD>" follows.
  const Rewrite cases[] = {
      {"<a x='<td bgcolor=FFFFFF>", "<a x='<td bgcolor=#FFFFFF>"},
      {"<a <b <td bgcolor=FFFFFF", "<a <b <td bgcolor=FFFFFF"},
      {"</b</b</b bgcolor=FFFFFF>", "</b</b</b bgcolor=#FFFFFF>"},
      {"<a x=\"<b y='1\" <td bgcolor=FFFFFF> '", "<a x=\"<b y='1\" <td bgcolor=#FFFFFF> '"},
      {"a<BR><b x='<td bgcolor=FFFFFF>", "a<BR><b x='<td bgcolor=#FFFFFF>"},
      {"a<BR> <b x='</TD>", "a<BR> <b x='</TD>"},
  };
  for (const Rewrite& c : cases)
    EXPECT_EQ(PrepareViewDocument(c.html).Html, c.shown) << c.html;
}

// File writes "x" at home_.Root()/name and returns that path; the content is no real picture or
// sound, so these tests rely only on the file being there.
class ViewDocumentFiles : public ::testing::Test {
 protected:
  std::string File(const std::string& name) {
    const std::string path = home_.Root() + "/" + name;
    test::WriteFile(path, "x");
    return path;
  }
  test::TestHome home_;
};

// Only img sources naming an existing local file, as a plain path or as a link from FileLink, are
// listed in Pictures in document order and replaced by PictureKey(index). The missing gone.png and
// the web address keep their src, and tag and attribute names match in any case.
TEST_F(ViewDocumentFiles, LocalPicturesAreLoadedByKey) {
  const std::string sun = File("sun.png");
  const std::string blank = File("my pic.gif");
  const std::string html = "<img src=\"" + sun + "\"><BR>\r\n" +                   // plain path
                           "<IMG border=\"0\" SRC=\"" + FileLink(blank) + "\">" +  // encoded link
                           "<img src=\"" + home_.Root() + "/gone.png\">" +
                           "<img src=\"https://example.org/a.png\">";
  const ViewDocument doc = PrepareViewDocument(html);
  EXPECT_EQ(doc.Pictures, (std::vector<std::string>{sun, blank}));
  EXPECT_EQ(doc.Html, "<img src=\"" + PictureKey(0) + "\"><BR>\r\n<IMG border=\"0\" SRC=\"" +
                          PictureKey(1) + "\"><img src=\"" + home_.Root() +
                          "/gone.png\"><img src=\"https://example.org/a.png\">");
  // The page has no BGSOUND, so no sound is chosen.
  EXPECT_FALSE(doc.Sound);
}

// A plain path, a FileLink link or a "file:" prefix in any case all give the file's path; an empty
// link, the %AUTO% link and a folder all give an empty string.
TEST_F(ViewDocumentFiles, LinksNameLocalFiles) {
  const std::string wav = File("bell ring.wav");
  EXPECT_EQ(LocalFileOfLink(wav), wav);
  EXPECT_EQ(LocalFileOfLink(FileLink(wav)), wav);
  EXPECT_EQ(LocalFileOfLink("file:///" + wav), wav);  // a path typed after "file:///"
  EXPECT_EQ(LocalFileOfLink("FILE://" + wav), wav);
  EXPECT_EQ(LocalFileOfLink(""), "");
  EXPECT_EQ(LocalFileOfLink("file:///%AUTO%"), "");
  EXPECT_EQ(LocalFileOfLink(home_.Root()), "");  // a folder is no file
}

// Sounds are tried in document order: %AUTO% and the missing gone.wav are passed over, bell.wav is
// the first that exists and keeps its loop "infinite" as kForever, and horn.wav after it is
// ignored.
TEST_F(ViewDocumentFiles, FirstExistingBackgroundSoundPlays) {
  const std::string bell = File("bell.wav");
  const std::string horn = File("horn.wav");
  const ViewDocument doc = PrepareViewDocument(
      "<BGSOUND src=\"file:///%AUTO%\" loop=\"0\">\r\n"
      "<BGSOUND src=\"" +
      FileLink(home_.Root() + "/gone.wav") + "\" loop=\"2\">\r\n" + "<bgsound SRC=\"" +
      FileLink(bell) + "\" LOOP=\"infinite\">\r\n" + "<BGSOUND src=\"" + FileLink(horn) + "\">");
  ASSERT_TRUE(doc.Sound);
  EXPECT_EQ(*doc.Sound, (ViewSound{bell, ViewSound::kForever}));
  EXPECT_FALSE(PrepareViewDocument("<BGSOUND src=\"file:///%AUTO%\" loop=\"0\">").Sound);
}

// "infinite" in any case and "-1" mean kForever, and a positive whole number is its own count;
// zero, empty text, other negatives, trailing letters and the fourteen-digit count all fall back
// to one play.
TEST(SoundLoops, CountsAndWithoutEnd) {
  const struct {
    const char* loop;
    int loops;
  } cases[] = {{"infinite", ViewSound::kForever},
               {"INFINITE", ViewSound::kForever},
               {"-1", ViewSound::kForever},
               {"1", 1},
               {"3", 3},
               {"999", 999},
               // Played once: a count of none, or no count the view understands.
               {"0", 1},
               {"", 1},
               {"-2", 1},
               {"three", 1},
               {"3x", 1},
               {"99999999999999", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(SoundLoops(c.loop), c.loops) << c.loop;
}

// A count of 0 is written as loop="0" and read back as one play, 7 round-trips as 7, and the
// endless flag writes "infinite" whatever the count.
TEST_F(ViewDocumentFiles, SoundPreviewDocumentPlaysItsFile) {
  const std::string file = File("my bell.wav");
  const auto lines = SoundPreviewDocument(file, false, 0);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "<HTML>", "<HEAD>",
                "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1252\">",
                "</HEAD>", "<BODY>", "<BGSOUND src=\"" + FileLink(file) + "\" loop=\"0\">",
                "</BODY>", "</HTML>"}));
  // The search starts at index 9, just past "<BGSOUND" and its blank, so the first blank it finds
  // must be the one before loop=; a raw blank from "my bell.wav" would come earlier.
  EXPECT_EQ(lines[5].find(' ', 9), lines[5].find("\" loop") + 1) << "the blank is encoded";
  EXPECT_EQ(PrepareViewDocument(JoinCrLf(lines)).Sound, (ViewSound{file, 1}));
  EXPECT_EQ(PrepareViewDocument(JoinCrLf(SoundPreviewDocument(file, false, 7))).Sound,
            (ViewSound{file, 7}));
  const auto endless = SoundPreviewDocument(file, true, 7);
  EXPECT_EQ(endless[5], "<BGSOUND src=\"" + FileLink(file) + "\" loop=\"infinite\">");
  EXPECT_EQ(PrepareViewDocument(JoinCrLf(endless)).Sound, (ViewSound{file, ViewSound::kForever}));
}

}  // namespace
}  // namespace nimbalo
