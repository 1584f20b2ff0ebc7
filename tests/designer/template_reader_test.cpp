// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/template_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "designer/template_document.h"
#include "signature/generator.h"
#include "tests/designer/designer_fixture.h"

namespace nimbalo {
namespace {

using Lines = std::vector<std::string>;

// An HTML template as the designer writes it, the element blocks given.
Lines DesignerHtml(const Lines& body, const std::string& order = "123456") {
  // The header carries the creator mark that ReadTemplate needs before it calls a file editable,
  // then the ORDER line with the given digits, then the element blocks inside BODY.
  Lines lines = {"<!-- CREATED BY: Nimbalo v1.5 -->",
                 "<!-- URL: x -->",
                 "<!-- TEMPLATE CREATED: now -->",
                 "<!-- NAME: Test -->",
                 "<!-- DATE: %DATETIME% -->",
                 "<!-- ORDER:" + order + " -->",
                 "<BODY>"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("</BODY>");
  return lines;
}

// ExtractBetween looks for start only after the first place the section occurs, and returns the
// text up to the next end. A missing section, start or end gives an empty string. In the first
// case the search begins after "S", finds x="1" and stops at its closing quote, so the later x="2"
// is never reached.
TEST(ExtractBetween, Cases) {
  struct Case {
    const char* text;
    const char* section;
    const char* start;
    const char* end;
    const char* result;
  };
  // In the last case the section match is the first "S". Start "S x=\"" is then searched in the
  // rest, " S x=\"1\"", and found there, giving "1".
  const Case cases[] = {
      {"a S x=\"1\" x=\"2\"", "S", "x=\"", "\"", "1"},
      {"x=\"0\" S x=\"1\"", "S", "x=\"", "\"", "1"},  // only after the section
      {"a S x=\"1", "S", "x=\"", "\"", ""},           // no end
      {"a S y=\"1\"", "S", "x=\"", "\"", ""},         // no start
      {"x=\"1\"", "S", "x=\"", "\"", ""},             // no section
      {"S x=\"\"", "S", "x=\"", "\"", ""},
      {"S S x=\"1\"", "S", "S x=\"", "\"", "1"},  // after the first section
  };
  // Streaming the text names the failing case in the test output.
  for (const Case& c : cases)
    EXPECT_EQ(ExtractBetween(c.text, c.section, c.start, c.end), c.result) << c.text;
}

// ReadOrder takes the characters after the first colon of the line, up to "-->", one per position
// of Order. A digit sets that position and anything else leaves it. Tracing "3x2-5 -->": the
// positions get 3, kept 6, 2, kept 6, 5, and the blank before "-->" keeps the last 6. Without
// "-->" nothing is set at all. A zero counts as a digit, so "0789-->" puts 0 first.
TEST(ReadOrder, DigitsSetTheirPositions) {
  struct Case {
    const char* line;
    std::array<std::int32_t, 6> order;
  };
  const Case cases[] = {
      {"<!-- ORDER:312456 -->", {3, 1, 2, 4, 5, 6}},
      {"<!-- ORDER:3x2-5 -->", {3, 6, 2, 6, 5, 6}},  // others keep what was there
      {"<!-- ORDER:21-->", {2, 1, 6, 6, 6, 6}},
      {"<!-- ORDER:21", {6, 6, 6, 6, 6, 6}},             // no "-->"
      {"x: <!-- ORDER:123456 -->", {6, 6, 6, 6, 6, 6}},  // the first colon counts
      {"<!-- ORDER:0789", {6, 6, 6, 6, 6, 6}},
      {"<!-- ORDER:0789-->", {0, 7, 8, 9, 6, 6}},
      {"<!-- ORDER:", {6, 6, 6, 6, 6, 6}},
  };
  // Each case starts from all sixes so that positions left alone are visible in the result.
  for (const Case& c : cases) {
    TSig sig;
    sig.Order = {6, 6, 6, 6, 6, 6};
    ReadOrder(c.line, sig);
    EXPECT_EQ(sig.Order, c.order) << c.line;
  }
}

// Reads into the fixture's design, designer state and shown flags. These persist from one Read to
// the next within a test, which is how the tests below see which fields a read overwrites.
class ReadTemplateTest : public test::DesignerTest {
 protected:
  bool Read(const std::string& fileName, const Lines& lines) {
    return ReadTemplate(fileName, lines, sig_, state_, shown_);
  }
};

// The weather block's bold tag lands in Styles[5], and the order read from the header is still in
// place after the blocks are parsed.
TEST_F(ReadTemplateTest, OrderSurvivesTheStyles) {
  EXPECT_TRUE(Read("a.htm", DesignerHtml({"<!-- WEATHER -->", "<B>%WEATHER%</B><BR>"}, "312456")));
  EXPECT_EQ(sig_.Order, (std::array<std::int32_t, 6>{3, 1, 2, 4, 5, 6}));
  EXPECT_TRUE(sig_.Styles[5].Bold);

  // Without an ORDER line the default order, whatever came before.
  EXPECT_FALSE(Read("b.htm", {"%COOKIE%"}));
  // A file without the creator mark reads as not editable, yet its order is still reset to 1 to 6,
  // replacing the 3,1,2 left by a.htm.
  EXPECT_EQ(sig_.Order, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
  // Non-digits in the comment keep the default order at their positions, also when the
  // comment is the first line.
  sig_.Order = {6, 5, 4, 3, 2, 1};
  // The reset to the default comes before the ORDER comment is parsed. From {6,5,4,3,2,1} the
  // order first becomes 1 to 6. Then "2x1 " sets 2, keeps 2, sets 1 and keeps 4, while positions
  // five and six keep 5 and 6.
  Read("c.htm", {"<!-- ORDER:2x1 -->"});
  EXPECT_EQ(sig_.Order, (std::array<std::int32_t, 6>{2, 2, 1, 4, 5, 6}));
}

// A file counts as editable when it carries the creator mark in the exact case DesignerHtml
// writes, or when ".txt" occurs in its name in any case; the name rule also switches to text mode.
// An HTML file without the mark, the lowercase mark and an RTF file are all read but not editable.
TEST_F(ReadTemplateTest, EditableOnlyWithTheDesignersMarkOrAsText) {
  struct Case {
    const char* fileName;
    Lines lines;
    bool editable;
    bool textMode;
  };
  const Case cases[] = {
      {"mine.htm", DesignerHtml({}), true, false},
      {"other.htm", {"<HTML>%WEATHER%</HTML>"}, false, false},
      {"lower.htm", {"<!-- created by: nimbalo -->"}, false, false},
      {"plain.txt", {"%WEATHER%"}, true, true},
      {"SHOUT.TXT", {}, true, true},
      {"notes.txt.htm", {}, true, true},  // ".txt" anywhere in the name
      {"nb_rtf.rtf", {"{\\rtf1 %WEATHER%}"}, false, false},
  };
  // TextMode is compared on every case, so each read must set it afresh rather than keep the
  // previous case's value.
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.fileName, c.lines), c.editable) << c.fileName;
    EXPECT_EQ(state_.TextMode, c.textMode) << c.fileName;
  }
}

// The cases show the order of ShownFlags: weather, cookie, SIGN_NIMBALO, the three personal
// messages, then the separator. A line of hyphens in a text file or the SEPARATOR marker sets the
// last flag, but "--&nbsp;<BR>" does not. Placeholders match only in upper case.
TEST_F(ReadTemplateTest, SeparatorAndElementMarks) {
  struct Case {
    const char* fileName;
    Lines lines;
    ShownFlags shown;
  };
  const Case cases[] = {
      {"a.txt",
       {"%WEATHER%", "-----------", "%PERSONAL_MSG2%"},
       {true, false, false, false, true, false, true}},
      {"b.htm",
       {"--&nbsp;<BR>", "%COOKIE% %SIGN_NIMBALO%"},
       {false, true, true, false, false, false, false}},
      {"c.htm",
       {"<!-- SEPARATOR -->", "%PERSONAL_MSG1%%PERSONAL_MSG3%"},
       {false, false, false, true, false, true, true}},
      {"d.htm", {"%weather%"}, {false, false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    // Cleared before each read so the comparison covers only what the case's lines set.
    shown_ = ShownFlags{};
    Read(c.fileName, c.lines);
    EXPECT_EQ(shown_, c.shown) << c.fileName;
  }
}

// Sound is read from the line after the BGSOUND marker. %AUTO% gives mode 1 with no file, and an
// existing file gives mode 2 with its full path. "infinite" sets the forever flag and a number
// sets the loop count. A missing file or a folder gives mode 0, though a valid loop count is still
// kept, as in the loop="3" case.
TEST_F(ReadTemplateTest, Sound) {
  const std::string music = home_.Root() + "/My Music/";
  test::WriteFile(music + "rain.wav", "RIFF");
  test::WriteFile(music + "50% off.wav", "RIFF");
  const std::string rain = music.substr(1) + "rain.wav";  // written after "file:///"
  struct Case {
    Lines lines;
    std::int32_t mode;
    std::int32_t forever;
    std::int32_t loops;
    std::string file;
  };
  // The percent-encoded name made by UrlText must decode back to "50% off.wav". Without the marker
  // line nothing is read, and every field ends at zero or empty, like the other failures.
  const Case cases[] = {
      {{"<!-- BGSOUND -->", "<BGSOUND src=\"file:///%AUTO%\" loop=\"0\">"}, 1, 0, 0, ""},
      {{"<!-- BGSOUND -->", "<BGSOUND src=\"file:///" + rain + "\" loop=\"infinite\">"},
       2,
       1,
       0,
       music + "rain.wav"},
      {{"<!-- BGSOUND -->", "<BGSOUND src=\"file:///" + rain + "\" loop=\"7\">"},
       2,
       0,
       7,
       music + "rain.wav"},
      {{"<!-- BGSOUND -->",
        "<BGSOUND src=\"file:///" + UrlText(music.substr(1) + "50% off.wav") + "\" loop=\"2\">"},
       2,
       0,
       2,
       music + "50% off.wav"},
      {{"<!-- BGSOUND -->", "<BGSOUND src=\"file:///gone/rain.wav\" loop=\"3\">"}, 0, 0, 3, ""},
      {{"<!-- BGSOUND -->", "<BGSOUND src=\"file:///" + music.substr(1) + "\" loop=\"x\">"},
       0,
       0,
       0,
       ""},  // a folder is no sound; "x" is no count
      {{"<BGSOUND src=\"file:///%AUTO%\" loop=\"5\">"}, 0, 0, 0, ""},  // no marker
      // The source ends at a double quote followed by a blank.
      {{"<!-- BGSOUND -->", "<BGSOUND src=\"file:///%AUTO%\">"}, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Each field is seeded with a value no case produces, so every expectation proves the read
    // wrote it, even where the result is zero or empty.
    sig_.SoundMode = 9;
    sig_.SoundForever = 9;
    sig_.SoundLoops = 9;
    sig_.SoundFile = "stale";
    Read("s.htm", c.lines);
    EXPECT_EQ(sig_.SoundMode, c.mode) << c.lines.back();
    EXPECT_EQ(sig_.SoundForever, c.forever) << c.lines.back();
    EXPECT_EQ(sig_.SoundLoops, c.loops) << c.lines.back();
    EXPECT_EQ(sig_.SoundFile, c.file) << c.lines.back();
  }
}

// The picture comes from the line after IMAGE_TOP, with %IMAGEPATH% standing for the images
// folder. %20 is decoded. Only an existing regular file directly inside that folder is taken;
// otherwise the path is empty. This holds even for "..%2fimages%2fsun.png", which would lead back
// to sun.png.
TEST_F(ReadTemplateTest, Picture) {
  test::WriteFile(ImagesFolder() + "sun.png", "png");
  // A real file outside the images folder makes the traversal cases fail because of where they
  // point, not because their target is missing.
  test::WriteFile(DataFolder + "secret/id_rsa", "key");
  test::WriteFile(ImagesFolder() + "my pic.png", "png");
  // A folder with a picture's name checks that directories are refused.
  std::filesystem::create_directories(ImagesFolder() + "folder.png");
  const std::string link = "<a href=\"x\"><img border=\"0\" src=\"%IMAGEPATH%";
  struct Case {
    Lines lines;
    std::string picture;
  };
  const Case cases[] = {
      {{"<!-- IMAGE_TOP -->", link + "sun.png\"></a><BR>"}, ImagesFolder() + "sun.png"},
      {{"<!-- IMAGE_TOP -->", link + "my%20pic.png\"></a><BR>"}, ImagesFolder() + "my pic.png"},
      {{"<!-- IMAGE_TOP -->", link + "my pic.png\"></a><BR>"}, ImagesFolder() + "my pic.png"},
      {{"<!-- IMAGE_TOP -->", link + "removed.png\"></a><BR>"}, ""},
      {{"<!-- IMAGE_TOP -->", link + "\"></a><BR>"}, ""},  // the folder itself
      {{"<!-- IMAGE_TOP -->", link + "folder.png\"></a><BR>"}, ""},
      {{link + "sun.png\"></a><BR>"}, ""},  // no marker
      // Only files of the images folder itself.
      {{"<!-- IMAGE_TOP -->", link + "..%2F..%2Fsecret%2Fid_rsa\"></a><BR>"}, ""},
      {{"<!-- IMAGE_TOP -->", link + "../../secret/id_rsa\"></a><BR>"}, ""},
      {{"<!-- IMAGE_TOP -->", link + "..%2fimages%2fsun.png\"></a><BR>"}, ""},
  };
  for (const Case& c : cases) {
    // Seeded so that a refused picture shows as a cleared path and not as a leftover.
    state_.PicturePath = "stale";
    Read("p.htm", c.lines);
    EXPECT_EQ(state_.PicturePath, c.picture) << c.lines.back();
  }
}

// Each marker fills the style slot of its element: WEATHER slot 5, COOKIE 6, PERSONAL2 2 and
// SIGN_NIMBALO 4. Bold, italic and underline tags set the first three flags and a SPAN sets the
// fourth. The span's font, size and colours are read without "pt" and "#", and empty span values
// read as empty strings. The TABLE and TABLE CELL lines give the border width and colour, the
// alignment and the cell colour, with the colour's case kept.
TEST_F(ReadTemplateTest, StylesTableAndCell) {
  const Lines lines = DesignerHtml({
      "<!-- TABLE -->",
      "<TABLE BORDER=\"3\" CELLSPACING=\"1\" WIDTH=\"100%\" BORDERCOLOR=\"#00ff00\">",
      "<!-- TABLE CELL -->",
      "<TR><TD WIDTH=\"100%\" ALIGN=\"RIGHT\" BGCOLOR=\"#EEF4FC\">",
      "<!-- WEATHER -->",
      "<B><I><U><SPAN STYLE=\"font-family: Trebuchet MS, Arial; color: #0148B2; font-size: 14pt; "
      "background-color: #FFFFFF\">%WEATHER%</B></I></U></SPAN><BR>",
      "<!-- COOKIE -->",
      "<SPAN STYLE=\"font-family: ; color: #; font-size: pt; background-color: #\">%COOKIE%</SPAN>",
      // The next line lacks any tag, so no style, although later blocks carry spans.
      "<!-- PERSONAL1 -->",
      "%PERSONAL_MSG1%<BR>",
      "<!-- PERSONAL2 -->",
      "<I>%PERSONAL_MSG2%</I><BR>",
      "<!-- SIGN_NIMBALO -->",
      "<SPAN STYLE=\"font-family: Georgia; color: #111111; font-size: 8pt; background-color: "
      "#222222\">%SIGN_NIMBALO%</SPAN><BR>",
  });
  // Setting slot 3 beforehand checks that a read clears every style, not just the ones the file
  // names.
  sig_.Styles[3] = {true, true, true, true};  // styles of an earlier design go
  sig_.FontFamily[3] = "Impact";
  EXPECT_TRUE(Read("t.htm", lines));

  // Compared against a default TSig, so any field the file does not set, order and sound included,
  // must come out at its default.
  TSig expected;
  expected.Styles[5] = {true, true, true, true};
  expected.FontFamily[5] = "Trebuchet MS, Arial";
  expected.FontSize[5] = "14";
  expected.TextColor[5] = "0148B2";
  expected.BackColor[5] = "FFFFFF";
  expected.Styles[6] = {false, false, false, true};
  expected.Styles[2] = {false, true, false, false};
  expected.Styles[4] = {false, false, false, true};
  expected.FontFamily[4] = "Georgia";
  expected.FontSize[4] = "8";
  expected.TextColor[4] = "111111";
  expected.BackColor[4] = "222222";
  expected.BorderWidth = "3";
  expected.BorderColor = "00ff00";
  expected.Alignment = "RIGHT";
  expected.CellColor = "EEF4FC";
  EXPECT_EQ(sig_, expected);
}

// With no table markers the table fields fall back to LEFT, FFFFFF and a zero border with no
// colour, replacing what the previous design held.
TEST_F(ReadTemplateTest, TemplatesWithoutTableGetTheDefaultTable) {
  sig_.BorderColor = "123456";
  Read("t.htm", {"<HTML>%WEATHER%</HTML>"});
  EXPECT_EQ(sig_.Alignment, "LEFT");
  EXPECT_EQ(sig_.CellColor, "FFFFFF");
  EXPECT_EQ(sig_.BorderWidth, "0");
  EXPECT_EQ(sig_.BorderColor, "");
  // Empty values are read as empty, not as the defaults.
  Read("u.htm", {"<!-- TABLE -->", "<TABLE BORDER=\"\" BORDERCOLOR=\"\">", "<!-- TABLE CELL -->",
                 "<TR><TD ALIGN=\"\" BGCOLOR=\"\">"});
  EXPECT_EQ(sig_.Alignment, "");
  // The cell colour differs from the other fields: an empty BGCOLOR still leaves FFFFFF.
  EXPECT_EQ(sig_.CellColor, "FFFFFF");
  EXPECT_EQ(sig_.BorderWidth, "");
  EXPECT_EQ(sig_.BorderColor, "");
}

// Markers are matched in any case. The weather values must come from the second weather marker,
// whose span runs on to the next line. They must stop at that span rather than run into the cookie
// span with its different values.
TEST_F(ReadTemplateTest, TemplateEditedByHand) {
  // Upper and lower case mixed, a span broken over two lines, a marker that also appears
  // earlier without its style line, and Windows line ends inside the text.
  const Lines lines = DesignerHtml({
      "<!-- weather -->",
      "%WEATHER%<br>",
      "<p>Hello</p>",
      "<!-- Weather -->",
      "<b><SPAN STYLE=\"font-family: Verdana;",
      "  color: #AA0000; font-size: 12pt; background-color: #EEEEEE\">%WEATHER%</b></span><br>",
      "<!-- COOKIE -->",
      "<SPAN STYLE=\"font-family: Wrong; color: #000000; font-size: 99pt; "
      "background-color: #000000\">%COOKIE%</SPAN>",
  });
  EXPECT_TRUE(Read("h.htm", lines));
  EXPECT_TRUE(sig_.Styles[5].Bold);
  EXPECT_TRUE(sig_.Styles[5].Styled);
  EXPECT_EQ(sig_.FontFamily[5], "Verdana");
  EXPECT_EQ(sig_.TextColor[5], "AA0000");
  EXPECT_EQ(sig_.FontSize[5], "12");
  EXPECT_EQ(sig_.BackColor[5], "EEEEEE");
  EXPECT_TRUE(shown_.SigWeather);
  EXPECT_TRUE(shown_.SigCookie);
}

// A text template sets text mode and the default order but leaves the styles and table fields of
// the previous design alone.
TEST_F(ReadTemplateTest, TextTemplateKeepsStylesAndTakesTheDefaultOrder) {
  sig_.Styles[1].Bold = true;
  sig_.FontFamily[1] = "Impact";
  sig_.Alignment = "RIGHT";
  sig_.Order = {6, 5, 4, 3, 2, 1};
  EXPECT_TRUE(Read("nb_text.txt", {"%COOKIE%", "%WEATHER%"}));
  EXPECT_TRUE(state_.TextMode);
  EXPECT_EQ(sig_.Order, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(sig_.Styles[1].Bold);
  EXPECT_EQ(sig_.FontFamily[1], "Impact");
  EXPECT_EQ(sig_.Alignment, "RIGHT");
}

// The shipped templates must all read as editable HTML with the first six elements shown, the
// separator not, and every slot styled. Their pictures are copied into the images folder so the
// picture check can find them.
TEST_F(ReadTemplateTest, BuiltInTemplatesOpenForEditing) {
  const std::string data = NIMBALO_DATA_TEMPLATES;
  std::filesystem::copy(data + "/images", ImagesFolder(), std::filesystem::copy_options::recursive);
  struct Case {
    const char* file;
    std::string picture;
    std::string alignment;
  };
  for (const Case& c :
       {Case{"nb_html.htm", "", "LEFT"}, Case{"nb_centered_html.htm", "sun_cloud.png", "CENTER"},
        Case{"eyes-animated.htm", "eyes.gif", "LEFT"}}) {
    // Each file starts from a default design so results do not carry over from the previous file.
    sig_ = TSig{};
    EXPECT_TRUE(Read(c.file, SplitLines(test::ReadFile(data + "/" + c.file)))) << c.file;
    EXPECT_FALSE(state_.TextMode);
    // An empty expected picture stands for none; otherwise it is the full path in the images
    // folder.
    EXPECT_EQ(state_.PicturePath, c.picture.empty() ? "" : ImagesFolder() + c.picture) << c.file;
    EXPECT_EQ(sig_.Alignment, c.alignment) << c.file;
    EXPECT_EQ(shown_, (ShownFlags{true, true, true, true, true, true, false})) << c.file;
    for (int k = 1; k <= 6; ++k)
      EXPECT_TRUE(sig_.Styles[k].Styled) << c.file << k;
    EXPECT_TRUE(sig_.Styles[5].Bold) << c.file;
  }
  // The shipped text template is editable too and switches to text mode.
  EXPECT_TRUE(Read("nb_text.txt", SplitLines(test::ReadFile(data + "/nb_text.txt"))));
  EXPECT_TRUE(state_.TextMode);
}

// LoadTemplate finds the file by its display name in the list, reads it into the fixture's members
// and builds a preview from these samples. A sample that itself holds a placeholder is not
// expanded again, as the preview test shows.
class LoadTemplateTest : public test::DesignerTest {
 protected:
  std::optional<LoadedTemplate> Load(const std::string& name) {
    PreviewTexts texts{"Now in", "Ann %PERSONAL_MSG1%", "555", "Oslo"};
    return LoadTemplate(name, MakePreviewSamples(texts), sig_, state_, shown_, prompt_);
  }
};

// The list maps file names to display names. The first entry whose display name equals the request
// exactly wins, so b.htm is loaded rather than a.htm, and its creator mark makes it editable. The
// stale picture is cleared because b.htm has none.
TEST_F(LoadTemplateTest, FindsTheFirstEntryOfTheName) {
  Template("b.htm", "<!-- CREATED BY: Nimbalo -->\r\n%WEATHER%\r\n");
  Template("a.htm", "%COOKIE%\r\n");
  List("b.htm", "Blue");
  List("a.htm", "Blue");
  List("c.htm", "blue");
  state_.PicturePath = "stale";
  auto loaded = Load("Blue");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->DisplayName, "Blue");
  EXPECT_TRUE(loaded->Editable);
  EXPECT_EQ(state_.TemplatePath, TemplatesFolder() + "b.htm");
  EXPECT_EQ(state_.PicturePath, "");
  EXPECT_TRUE(shown_.SigWeather);
  EXPECT_FALSE(shown_.SigCookie);

  // The name is compared exactly; an unknown name loads nothing.
  state_.TemplatePath.clear();
  // TemplatePath was cleared so these checks show that a name without an entry leaves it untouched
  // and shows no message.
  EXPECT_FALSE(Load("BLUE").has_value());
  EXPECT_FALSE(Load("Green").has_value());
  EXPECT_EQ(state_.TemplatePath, "");
  EXPECT_TRUE(prompt_.messages.empty());
}

// The template path is set before the read fails. The message joins the path and the system's
// reason with "\n\r", in that order, under an Error caption and icon.
TEST_F(LoadTemplateTest, UnreadableFileIsReported) {
  List("gone.htm", "Gone");
  ASSERT_FALSE(Load("Gone").has_value());
  EXPECT_EQ(state_.TemplatePath, TemplatesFolder() + "gone.htm");
  ASSERT_EQ(prompt_.messages.size(), 1u);
  EXPECT_EQ(prompt_.messages[0].text, "Cannot read the signature template " + TemplatesFolder() +
                                          "gone.htm\n\rNo such file or directory");
  EXPECT_EQ(prompt_.messages[0].caption, "Error");
  EXPECT_EQ(prompt_.messages[0].icon, PromptIcon::Error);

  // A folder in the template's place: the reader's reason, not whatever errno held.
  prompt_.messages.clear();
  List("folder.htm", "Folder");
  std::filesystem::create_directories(TemplatesFolder() + "folder.htm");
  // errno is preset to another reason to show that the message reports the reader's own
  // regular-file check, not whatever errno held.
  errno = ENOENT;
  ASSERT_FALSE(Load("Folder").has_value());
  ASSERT_EQ(prompt_.messages.size(), 1u);
  EXPECT_EQ(prompt_.messages[0].text, "Cannot read the signature template " + TemplatesFolder() +
                                          "folder.htm\n\rnot a regular file");
}

// A file name is not a display name: with no list entry nothing loads, and no message is shown.
TEST_F(LoadTemplateTest, EmptyListLoadsNothing) {
  Template("a.htm", "%WEATHER%");
  EXPECT_FALSE(Load("a.htm").has_value());
  EXPECT_TRUE(prompt_.messages.empty());
}

// In the preview each placeholder gets its sample or option value. Weather starts with the sample
// prefix. The cookie is the cookie file's text without its line end. SIGN_NIMBALO gives the plain
// created-by text even with HTML on, and the three personal samples appear as given. %IMAGEPATH%
// becomes the images folder. %DATETIME% and %AUTO% stay as written, and a file without the creator
// mark is not editable.
TEST_F(LoadTemplateTest, PreviewFillsTheSamples) {
  test::WriteFile(Options.CookieFile, "Be kind.\r\n");
  Options.Html = true;  // the preview still shows the plain "Created by" line
  Template("p.htm",
           "<!-- DATE: %DATETIME% -->\r\n<img src=\"%IMAGEPATH%sun.png\">\r\n%WEATHER%|%COOKIE%|"
           "%SIGN_NIMBALO%|%PERSONAL_MSG1%|%PERSONAL_MSG2%|%PERSONAL_MSG3%|%AUTO%\r\n");
  List("p.htm", "P");
  const auto loaded = Load("P");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->Preview,
            (Lines{"<!-- DATE: %DATETIME% -->", "<img src=\"" + ImagesFolder() + "sun.png\">",
                   "Now in Alabaster, Alabama Clear, 50F Wind:Calm|Be kind.|" + CreatedByText() +
                       "|Ann %PERSONAL_MSG1%|555|Oslo|%AUTO%"}));
  EXPECT_FALSE(loaded->Editable);

  // Without a cookie file the cookie is empty; the template file is never changed.
  std::filesystem::remove(Options.CookieFile);
  // The template is compared byte for byte before and after the load, to show that loading never
  // writes it back.
  const std::string before = test::ReadFile(TemplatesFolder() + "p.htm");
  EXPECT_NE(Load("P")->Preview[2].find("Calm||Created by"), std::string::npos);
  EXPECT_EQ(test::ReadFile(TemplatesFolder() + "p.htm"), before);
}

}  // namespace
}  // namespace nimbalo
