// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/design_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "signature/generator.h"
#include "tests/designer/designer_fixture.h"

namespace nimbalo {
namespace {

using Lines = std::vector<std::string>;

class DesignPreviewTest : public test::DesignerTest {
 protected:
  // ResetSig empties the cell colour and border width, so they are set again here; without this
  // the table line would read BGCOLOR="#" and BORDER="".
  void SetUp() override {
    DesignerTest::SetUp();
    ResetSig(sig_);
    sig_.CellColor = "FFFFFF";
    sig_.BorderWidth = "0";
  }

  // sig_ is passed so that BuildDesignPreview can store the chosen alignment in it, which the
  // later saves then write.
  Lines Preview(AlignmentChoice alignment = AlignmentChoice::Left) {
    return BuildDesignPreview(sig_, state_, shown_, alignment, samples_);
  }

  // Each sample is a short marker, so every expected line shows which element produced it: 1 is W,
  // 2 is C, 3 is S, and 4 to 6 are P1 to P3.
  PreviewSamples samples_{"W", "C", "S", "P1", "P2", "P3"};
};

TEST_F(DesignPreviewTest, HtmlDesign) {
  // Trace of this order: 3 gives S, 1 gives W, 9 stands for nothing, 2 gives C, 4 gives P1, and 5
  // is dropped because SigPerson2 is hidden.
  sig_.Order = {3, 1, 9, 2, 4, 5};
  // Styles[5] is the entry that styles the weather line: bold, no italic, underline, and the SPAN;
  // the unset size and back colour leave "pt" and "#" empty.
  sig_.Styles[5] = {true, false, true, true};
  sig_.FontFamily[5] = "Arial";
  sig_.TextColor[5] = "FF0000";
  sig_.BorderWidth = "2";
  sig_.BorderColor = "000000";
  shown_.SigPerson2 = false;
  // The preview writes the picture path as it is, space included, on a line above the elements.
  state_.PicturePath = "/home/ann/My Pictures/sun.png";
  EXPECT_EQ(Preview(AlignmentChoice::Center),
            (Lines{"-- <BR>",
                   "<TABLE BORDER=\"2\" CELLSPACING=\"1\" WIDTH=\"100%\" id=\"AutoNumber1\" "
                   "BORDERCOLOR=\"000000\" >",
                   "<TR><TD WIDTH=\"100%\" ALIGN=\"CENTER\" BGCOLOR=\"#FFFFFF\">",
                   "<img src=\"/home/ann/My Pictures/sun.png\"><BR>", "S<BR>",
                   "<B><U><SPAN STYLE=\"font-family: Arial; color: #FF0000; font-size: pt; "
                   "background-color: #\">W</B></U></SPAN><BR>",
                   "C<BR>", "P1<BR>", "</TD></TR></TABLE>"}));
  // The radio buttons decide the alignment the next save writes.
  EXPECT_EQ(sig_.Alignment, "CENTER");
  // This call is made only for its side effect on sig_.Alignment; the returned lines are not
  // checked.
  Preview(AlignmentChoice::Right);
  EXPECT_EQ(sig_.Alignment, "RIGHT");
  Preview(AlignmentChoice::Left);
  EXPECT_EQ(sig_.Alignment, "LEFT");
}

// The weather comes from the network: in the HTML previews it stays text, as in the
// signatures; the text previews show it as it is.
TEST_F(DesignPreviewTest, WeatherStaysTextInHtml) {
  samples_.Weather = "<BGSOUND src=\"/tmp/a.wav\"> & <IMG src=x>";
  const std::string shown = "&lt;BGSOUND src=\"/tmp/a.wav\"&gt; &amp; &lt;IMG src=x&gt;";
  sig_.Order = {1};
  // Only the first flag is set, so with order {1} the weather line is the only element and sits at
  // index 2, after the two table opening lines.
  shown_ = ShownFlags{true, false, false, false, false, false, false};
  EXPECT_EQ(Preview()[2], shown + "<BR>");
  state_.TextMode = true;
  // In text mode there are no table lines and no escaping, so the raw weather is the whole
  // preview.
  EXPECT_EQ(Preview(), Lines{samples_.Weather});

  const Lines stored{"<B>%WEATHER%</B>"};
  // %WEATHER% is replaced in a stored template, and it is escaped only when html is true; the
  // markup around it is kept.
  EXPECT_EQ(StoredTemplatePreview(stored, samples_, /*html=*/true), Lines{"<B>" + shown + "</B>"});
  EXPECT_EQ(StoredTemplatePreview(stored, samples_, /*html=*/false),
            Lines{"<B>" + samples_.Weather + "</B>"});
}

TEST_F(DesignPreviewTest, NothingShown) {
  shown_ = ShownFlags{false, false, false, false, false, false, false};
  // BORDERCOLOR stays "" because ResetSig empties it, while BORDER comes from SetUp; the table
  // lines are still written with no elements.
  EXPECT_EQ(Preview(), (Lines{"<TABLE BORDER=\"0\" CELLSPACING=\"1\" WIDTH=\"100%\" "
                              "id=\"AutoNumber1\" BORDERCOLOR=\"\" >",
                              "<TR><TD WIDTH=\"100%\" ALIGN=\"LEFT\" BGCOLOR=\"#FFFFFF\">",
                              "</TD></TR></TABLE>"}));
  state_.TextMode = true;
  // A text design with nothing shown gives no lines at all, not even the separator.
  EXPECT_TRUE(Preview().empty());
}

TEST_F(DesignPreviewTest, TextDesign) {
  state_.TextMode = true;
  state_.PicturePath = "/p.png";
  sig_.Styles[5].Bold = true;
  // Trace of this order: 2 gives C, 1 gives W, 0 gives nothing, 6 is dropped because SigPerson3 is
  // hidden, then 5 gives P2 and 4 gives P1; the bold style and the picture play no part in text.
  sig_.Order = {2, 1, 0, 6, 5, 4};
  sig_.Alignment = "RIGHT";
  shown_.SigPerson3 = false;
  EXPECT_EQ(Preview(AlignmentChoice::Center), (Lines{"--", "C", "W", "P2", "P1"}));
  EXPECT_EQ(sig_.Alignment, "RIGHT");  // a text design has no alignment
}

TEST_F(DesignPreviewTest, SamplesComeFromTheDialog) {
  Options.Html = true;
  Options.Cookies = false;  // not consulted
  test::WriteFile(Options.CookieFile, "Only line\r\n");
  // The three non-empty texts become personal samples P1 to P3. The weather sample uses the
  // fixture's sky, temperature and wind, but not its "N/A" present weather.
  const PreviewSamples s = MakePreviewSamples({"", "Ann", "555", "Oslo"});
  EXPECT_EQ(s.Weather, " Alabaster, Alabama Clear, 50F Wind:Calm");
  // The cookie file is read even though Cookies is false, and its trailing CR LF is dropped.
  EXPECT_EQ(s.Cookie, "Only line");
  EXPECT_EQ(s.Sign, CreatedByText());
  EXPECT_EQ(s.ForElement(1), s.Weather);
  EXPECT_EQ(s.ForElement(2), "Only line");
  EXPECT_EQ(s.ForElement(3), CreatedByText());
  EXPECT_EQ(s.ForElement(4), "Ann");
  EXPECT_EQ(s.ForElement(5), "555");
  EXPECT_EQ(s.ForElement(6), "Oslo");
  // Element numbers outside 1 to 6 give an empty sample.
  EXPECT_EQ(s.ForElement(7), "");
  std::filesystem::remove(Options.CookieFile);
  // With the cookie file gone, the cookie sample is empty rather than a failure.
  EXPECT_EQ(MakePreviewSamples({}).Cookie, "");
}

}  // namespace
}  // namespace nimbalo
