// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/template_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "base/program_info.h"
#include "designer/template_document.h"
#include "designer/template_reader.h"
#include "signature/generator.h"
#include "tests/designer/designer_fixture.h"
#include "tests/support/fault_injection.h"

namespace nimbalo {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Names of the regular files in a folder, sorted so comparisons do not depend on directory order;
// subfolders are skipped.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The lines of a file, with the save time of an HTML template's third line blanked.
Lines WithoutSaveTime(Lines lines) {
  // Only an HTML template has the save-time comment in its third line, so text templates pass
  // through unchanged.
  if (lines.size() > 2 && lines[2].starts_with("<!-- TEMPLATE CREATED: ")) lines[2] = "-";
  return lines;
}

// The built-in templates name no address; saved by a build that names one, they carry it in
// the URL comment and around the picture.
Lines WithMakerAddress(Lines lines) {
  // With no address the shipped files compare as they are. Otherwise the empty URL comment gets
  // the address. Each line starting with "<img " loses its last four characters, its trailing
  // <BR>, and is wrapped in a link: <img src="x"><BR> becomes <a href="address"><img
  // src="x"></a><BR>.
  const std::string address = MakerAddress;
  if (address.empty()) return lines;
  for (std::string& line : lines) {
    if (line == "<!-- URL:  -->") line = "<!-- URL: " + address + " -->";
    if (line.starts_with("<img ")) {
      line = "<a href=\"" + address + "\">" + line.substr(0, line.size() - 4) + "</a><BR>";
    }
  }
  return lines;
}

class SaveTemplateTest : public test::DesignerTest {
 protected:
  // Each test starts from ResetSig's design with a white cell and a zero border, the values the
  // reader test expects for a template without a table.
  void SetUp() override {
    DesignerTest::SetUp();
    ResetSig(sig_);
    sig_.CellColor = "FFFFFF";
    sig_.BorderWidth = "0";
  }

  // With editing set, the design replaces the file in state_.TemplatePath; otherwise a new file
  // and list entry are made. The saved path comes back, or nothing when the save fails.
  std::optional<std::string> Save(const std::string& name, bool editing) {
    return SaveTemplate(sig_, state_, shown_, name, editing, prompt_);
  }

  std::optional<LoadedTemplate> Load(const std::string& name) {
    // Empty samples, because these tests look at the design read back, not at the preview.
    return LoadTemplate(name, PreviewSamples{}, sig_, state_, shown_, prompt_);
  }

  // Asserts exactly one OK prompt and then clears it, so the next check in the same test starts
  // from no messages.
  void ExpectOneMessage(const std::string& text, const std::string& caption, PromptIcon icon) {
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text, text);
    EXPECT_EQ(prompt_.messages[0].caption, caption);
    EXPECT_EQ(prompt_.messages[0].icon, icon);
    EXPECT_EQ(prompt_.messages[0].buttons, PromptButtons::Ok);
    prompt_.messages.clear();
  }
};

// A new save picks a file name of two lowercase letters and digits, ending in .txt in text mode
// and .htm otherwise. It lists the file under the display name and reports success once.
TEST_F(SaveTemplateTest, NewDesignGetsAFileOfItsOwnAndAnEntry) {
  struct Case {
    bool textMode;
    const char* pattern;
  };
  for (const Case c : {Case{false, "[a-z]{2}[0-9]+\\.htm"}, Case{true, "[a-z]{2}[0-9]+\\.txt"}}) {
    state_.TextMode = c.textMode;
    const auto path = Save("Mine", false);
    ASSERT_TRUE(path.has_value());
    const std::string file = fs::path(*path).filename().string();
    EXPECT_EQ(*path, TemplatesFolder() + file);
    EXPECT_TRUE(std::regex_match(file, std::regex(c.pattern))) << file;
    EXPECT_EQ(Listed(file), "Mine");
    ExpectOneMessage("Your new Signature has been saved ..", "Information",
                     PromptIcon::Information);

    const std::string bytes = test::ReadFile(*path);
    const Lines lines = SplitLines(bytes);
    EXPECT_EQ(bytes, JoinCrLf(lines));  // CR LF after every line, the last one too
    // Text mode writes exactly TextTemplateLines. HTML mode writes HtmlTemplateLines, equal apart
    // from the save time in the third line, which must still be a filled TEMPLATE CREATED comment.
    if (c.textMode) {
      EXPECT_EQ(lines, TextTemplateLines(sig_, shown_));
    } else {
      EXPECT_TRUE(std::regex_match(lines[2], std::regex("<!-- TEMPLATE CREATED: .+ -->")));
      EXPECT_EQ(WithoutSaveTime(lines),
                WithoutSaveTime(HtmlTemplateLines(sig_, shown_, "", "x", "Mine")));
    }
  }
  // Two saves under the same display name made two entries, so each new save gets its own file
  // name.
  EXPECT_EQ(ListedNames().size(), 2u);
}

TEST_F(SaveTemplateTest, EditingReplacesTheLoadedTemplate) {
  // The built-in text template may be edited: it becomes the design's placeholder lines and
  // keeps its file name under the new display name.
  Template("nb_text.txt", "Regards, Ann\r\n%WEATHER%\r\n");
  List("nb_text.txt", "Text Only");
  ASSERT_TRUE(Load("Text Only").has_value());
  EXPECT_TRUE(state_.TextMode);
  shown_ = ShownFlags{true, true, false, false, false, false, false};
  sig_.Order = {2, 1, 3, 4, 5, 6};
  // Saving twice while editing keeps one file and one entry. The old text is replaced by the
  // placeholders of the shown elements in the design's order, cookie before weather since the
  // order starts with 2. The entry takes the new display name.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Save("Short text", true), TemplatesFolder() + "nb_text.txt");
    ExpectOneMessage("Your changes have been saved..", "Information", PromptIcon::Information);
  }
  EXPECT_EQ(test::ReadFile(TemplatesFolder() + "nb_text.txt"), "%COOKIE%\r\n%WEATHER%\r\n");
  EXPECT_EQ(ListedNames(), Lines{"nb_text.txt"});
  EXPECT_EQ(Listed("nb_text.txt"), "Short text");
  EXPECT_EQ(Entries(TemplatesFolder()), Lines{"nb_text.txt"});
}

// Loading and saving must go through the listed name without changing either encoding. The folder
// keeps one file under its UTF-8 name, and the list keeps one entry under its program-text name.
TEST_F(SaveTemplateTest, TemplateWithAnAccentedNameLoadsAndSavesUnderItsEntry) {
  // The list holds "Café.htm" in program text, the folder the file in UTF-8.
  Template("Caf\xC3\xA9.htm", "<!-- CREATED BY: Nimbalo -->\r\n%WEATHER%\r\n");
  List("Caf\xE9.htm", "Coffee");
  ASSERT_TRUE(Load("Coffee").has_value());
  EXPECT_EQ(state_.TemplatePath, TemplatesFolder() + "Caf\xC3\xA9.htm");
  EXPECT_TRUE(shown_.SigWeather);
  EXPECT_EQ(Save("Coffee break", true), TemplatesFolder() + "Caf\xC3\xA9.htm");
  EXPECT_EQ(ListedNames(), Lines{"Caf\xE9.htm"});
  EXPECT_EQ(Listed("Caf\xE9.htm"), "Coffee break");
  EXPECT_EQ(Entries(TemplatesFolder()), Lines{"Caf\xC3\xA9.htm"});
}

// FileSizeLimit makes writes past 16 bytes fail, so both the edit and the new save fail. The
// edited file keeps its old content, and no new file or list entry appears. Each failure prompts
// once, and the first message names the file and the system's reason.
TEST_F(SaveTemplateTest, FailedWriteKeepsTheTemplateAndMakesNoEntry) {
  Template("mine.htm", "the design before\r\n");
  state_.TemplatePath = TemplatesFolder() + "mine.htm";
  {
    const test::FileSizeLimit limit(16);
    EXPECT_FALSE(Save("Mine", true).has_value());
    EXPECT_FALSE(Save("New", false).has_value());
  }
  ASSERT_EQ(prompt_.messages.size(), 2u);
  EXPECT_EQ(prompt_.messages[0].text, "Cannot save the signature template " + TemplatesFolder() +
                                          "mine.htm\n\rFile too large");
  EXPECT_EQ(prompt_.messages[0].caption, "Error");
  EXPECT_EQ(prompt_.messages[0].icon, PromptIcon::Error);
  EXPECT_EQ(test::ReadFile(TemplatesFolder() + "mine.htm"), "the design before\r\n");
  EXPECT_EQ(Entries(TemplatesFolder()), Lines{"mine.htm"});
  EXPECT_TRUE(ListedNames().empty());

  // Editing with no template loaded writes nothing anywhere.
  prompt_.messages.clear();
  // With editing on but no TemplatePath, the save fails with an error and writes nothing.
  state_.TemplatePath.clear();
  EXPECT_FALSE(Save("Mine", true).has_value());
  ASSERT_EQ(prompt_.messages.size(), 1u);
  EXPECT_EQ(prompt_.messages[0].caption, "Error");
}

// A file where the configuration folder should be stops the list from being written. The template
// is still saved, and only the success message is shown.
TEST_F(SaveTemplateTest, UnwritableListStillSavesTheFile) {
  test::WriteFile(home_.ConfigFolder() + "/nimbalo", "not a folder");
  const auto path = Save("Mine", false);
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(test::FileExists(*path));
  ExpectOneMessage("Your new Signature has been saved ..", "Information", PromptIcon::Information);
}

// A picture outside the images folder is copied in under its own name, and the template links it
// through %IMAGEPATH%.
TEST_F(SaveTemplateTest, PictureIsCopiedIntoTheImagesFolderOnce) {
  const std::string outside = home_.Root() + "/Pictures/";
  test::WriteFile(outside + "sky.png", "first sky");
  state_.PicturePath = outside + "sky.png";
  const auto path = Save("Sky", false);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(test::ReadFile(ImagesFolder() + "sky.png"), "first sky");
  const Lines lines = SplitLines(test::ReadFile(*path));
  const auto top = std::find(lines.begin(), lines.end(), "<!-- IMAGE_TOP -->");
  ASSERT_NE(top, lines.end());
  EXPECT_NE((top + 1)->find("src=\"%IMAGEPATH%sky.png\""), std::string::npos);

  // Another picture of the same name is not copied over it, but beside it under a free name;
  // the same picture again takes the name it has there.
  test::WriteFile(home_.Root() + "/Other/sky.png", "second sky");
  // sky-2.png is taken by a third picture, so the second sky must go to sky-3.png. The second
  // round checks that the same picture is found there and not copied again.
  test::WriteFile(ImagesFolder() + "sky-2.png", "third sky");
  for (const char* name : {"Sky 2", "Sky 2 again"}) {
    state_.PicturePath = home_.Root() + "/Other/sky.png";
    const auto second = Save(name, false);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(test::ReadFile(*second).find("src=\"%IMAGEPATH%sky-3.png\""), std::string::npos);
  }
  EXPECT_EQ(test::ReadFile(ImagesFolder() + "sky.png"), "first sky");
  EXPECT_EQ(test::ReadFile(ImagesFolder() + "sky-2.png"), "third sky");
  EXPECT_EQ(test::ReadFile(ImagesFolder() + "sky-3.png"), "second sky");
  // The first sky again matches its existing copy and keeps the name sky.png.
  state_.PicturePath = outside + "sky.png";
  const auto again = Save("Sky again", false);
  ASSERT_TRUE(again.has_value());
  EXPECT_NE(test::ReadFile(*again).find("src=\"%IMAGEPATH%sky.png\""), std::string::npos);

  // A picture that cannot be copied leaves its link and nothing in the images folder.
  state_.PicturePath = outside + "missing.png";
  // A missing picture still gets its link but no file, so the images folder ends with only the
  // three earlier pictures.
  const auto missing = Save("Gone", false);
  ASSERT_TRUE(missing.has_value());
  EXPECT_NE(test::ReadFile(*missing).find("%IMAGEPATH%missing.png"), std::string::npos);
  EXPECT_EQ(Entries(ImagesFolder()), (Lines{"sky-2.png", "sky-3.png", "sky.png"}));
}

// The 50000-byte limit breaks the copy of a 100000-byte picture halfway. The template is still
// saved and no truncated copy is left, which is why the next save can use big.png and copy it
// whole.
TEST_F(SaveTemplateTest, PartialPictureCopyLeavesNothingBehind) {
  const std::string big = home_.Root() + "/big.png";
  test::WriteFile(big, std::string(100000, 'p'));
  state_.PicturePath = big;
  std::optional<std::string> path;
  {
    const test::FileSizeLimit limit(50000);
    path = Save("Big", false);
  }
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(Entries(ImagesFolder()).empty());
  // The next save copies it whole.
  ASSERT_TRUE(Save("Big again", false).has_value());
  EXPECT_EQ(test::ReadFile(ImagesFolder() + "big.png"), std::string(100000, 'p'));
}

// A design saved and read back is the same design, and saving it again gives the same
// lines, the save time aside.
TEST_F(SaveTemplateTest, RoundTrip) {
  test::WriteFile(ImagesFolder() + "sun.png", "png");
  const std::string sound = home_.Root() + "/My Music/rain drops.wav";
  test::WriteFile(sound, "RIFF");

  // Each design gives its display name, the design itself, its shown flags and a picture path,
  // empty for none.
  struct Design {
    const char* name;
    TSig sig;
    ShownFlags shown;
    std::string picture;
  };
  std::vector<Design> designs;
  {
    // A simple design with one styled element and a bordered, centred table.
    Design d{"Example", sig_, ShownFlags{true, true, true, true, false, false, true}, ""};
    d.sig.Styles[5] = {true, false, false, true};
    d.sig.FontFamily[5] = "Arial";
    d.sig.FontSize[5] = "10";
    d.sig.TextColor[5] = "FF0000";
    d.sig.BackColor[5] = "FFFFFF";
    d.sig.BorderWidth = "1";
    d.sig.BorderColor = "000000";
    d.sig.Alignment = "CENTER";
    designs.push_back(d);
  }
  // Nothing shown: the file must still read back to the same design.
  designs.push_back(
      {"Nothing shown", sig_, ShownFlags{false, false, false, false, false, false, false}, ""});
  {
    // Reversed order, a picture, a sound played forever and a different style for each slot.
    Design d{"Everything", sig_, ShownFlags{}, ImagesFolder() + "sun.png"};
    d.sig.Order = {6, 5, 4, 3, 2, 1};
    const char* families[] = {"Arial", "Courier", "Comic Sans MS", "Georgia", "Impact", ""};
    for (int k = 1; k <= 6; ++k) {
      // For slot k the flags are bold for even k, italic for multiples of 3, underline unless k is
      // 4, and a span unless k is 6; k = 2 gives {true, false, true, true}. Sizes are 6 + 2k, so k
      // = 1 gives "8". Colours are "0000" followed by 10 + k, so k = 1 gives "000011". Slot 2 has
      // no size and slot 3 no colour, to check empty values inside a span.
      d.sig.Styles[k] = {k % 2 == 0, k % 3 == 0, k != 4, k != 6};
      d.sig.FontFamily[k] = families[k - 1];
      d.sig.FontSize[k] = k == 2 ? "" : std::to_string(6 + 2 * k);
      d.sig.TextColor[k] = k == 3 ? "" : "0000" + std::to_string(10 + k);
      d.sig.BackColor[k] = "ABCDEF";
    }
    // Slot 6 is bold without a span and its text fields are emptied, since the design read back
    // must equal this one.
    d.sig.Styles[6] = {true, false, false, false};
    d.sig.FontFamily[6] = d.sig.FontSize[6] = d.sig.TextColor[6] = d.sig.BackColor[6] = "";
    d.sig.Alignment = "RIGHT";
    d.sig.CellColor = "EEF4FC";
    d.sig.BorderWidth = "5";
    d.sig.BorderColor = "0148B2";
    d.sig.SoundMode = 2;
    d.sig.SoundForever = 1;
    d.sig.SoundFile = sound;
    designs.push_back(d);
  }
  {
    // Automatic sound needs no file.
    Design d{"Automatic sound", sig_, ShownFlags{true, false, true, false, true, false, false}, ""};
    d.sig.SoundMode = 1;
    d.sig.Order = {2, 1, 3, 6, 5, 4};
    d.sig.Alignment = "LEFT";
    designs.push_back(d);
  }
  {
    // A counted sound, and empty table values that must come back empty.
    Design d{"Counted sound", sig_, ShownFlags{}, ""};
    d.sig.SoundMode = 2;
    d.sig.SoundLoops = 7;
    d.sig.SoundFile = sound;
    d.sig.CellColor = d.sig.BorderWidth = d.sig.Alignment = "";
    designs.push_back(d);
  }

  for (const Design& d : designs) {
    sig_ = d.sig;
    shown_ = d.shown;
    // The state starts from the design's picture, no template path and HTML mode.
    state_ = TDesignerState{d.picture, "", false, 0};
    const auto path = Save(d.name, false);
    ASSERT_TRUE(path.has_value()) << d.name;
    const Lines first = SplitLines(test::ReadFile(*path));

    // Everything is cleared before loading, so each compared field comes from the file.
    sig_ = TSig{};
    shown_ = ShownFlags{};
    state_ = TDesignerState{};
    const auto loaded = Load(d.name);
    ASSERT_TRUE(loaded.has_value()) << d.name;
    EXPECT_TRUE(loaded->Editable) << d.name;
    EXPECT_EQ(sig_, d.sig) << d.name;
    EXPECT_EQ(shown_, d.shown) << d.name;
    EXPECT_EQ(state_.PicturePath, d.picture) << d.name;
    EXPECT_EQ(state_.TemplatePath, *path) << d.name;
    EXPECT_FALSE(state_.TextMode) << d.name;

    // Saving the loaded design back over its file gives the same path and the same lines.
    EXPECT_EQ(Save(d.name, true), path) << d.name;
    EXPECT_EQ(WithoutSaveTime(SplitLines(test::ReadFile(*path))), WithoutSaveTime(first)) << d.name;
  }
}

// Text mode writes the separator as "--" and the shown elements in the design's order, cookie
// first for order {2,1,...}. Reading the file back restores the shown flags but gives the default
// order. The bold flag set before loading survives, because a text read leaves styles alone.
TEST_F(SaveTemplateTest, TextDesignComesBackInTheDefaultOrder) {
  state_.TextMode = true;
  sig_.Order = {2, 1, 3, 4, 5, 6};
  shown_ = ShownFlags{true, true, false, true, false, false, true};
  const auto path = Save("Plain", false);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(test::ReadFile(*path), "--\r\n%COOKIE%\r\n%WEATHER%\r\n%PERSONAL_MSG1%\r\n");

  sig_.Styles[2].Bold = true;
  const auto loaded = Load("Plain");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(shown_, (ShownFlags{true, true, false, true, false, false, true}));
  EXPECT_EQ(sig_.Order, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(sig_.Styles[2].Bold);
}

// Every built-in HTML template is in the designer's format: loaded and saved unchanged, it
// gives back its own lines.
TEST_F(SaveTemplateTest, BuiltInTemplatesSaveBackUnchanged) {
  // The shipped files are copied into the templates folder, so each edit-save overwrites a copy
  // and the originals stay for the comparison.
  const std::string data = NIMBALO_DATA_TEMPLATES;
  fs::copy(data, TemplatesFolder(), fs::copy_options::recursive);
  struct Case {
    const char* file;
    const char* name;
  };
  for (const Case c :
       {Case{"nb_html.htm", "Default Signature"},
        Case{"nb_centered_html.htm", "Centered Signature"},
        Case{"eyes-animated.htm", "Eyes animated"}, Case{"nb_text.txt", "Text Only"}}) {
    List(c.file, c.name);
    ASSERT_TRUE(Load(c.name).has_value()) << c.file;
    ASSERT_TRUE(Save(c.name, true).has_value()) << c.file;
    EXPECT_EQ(WithoutSaveTime(SplitLines(test::ReadFile(TemplatesFolder() + c.file))),
              WithMakerAddress(WithoutSaveTime(SplitLines(test::ReadFile(data + "/" + c.file)))))
        << c.file;
  }
  // Saving the shipped designs copies no picture under a new name: only the two pictures they use
  // are in the images folder.
  EXPECT_EQ(Entries(ImagesFolder()), (Lines{"eyes.gif", "sun_cloud.png"}));
}

// What the designer saves, the generator turns into a signature with every element filled.
TEST_F(SaveTemplateTest, SavedTemplateMakesASignature) {
  // The options switch on the created-by line, HTML, a personal message and the cookie, so the
  // generator has a value for each element the design shows.
  const std::string data = NIMBALO_DATA_TEMPLATES;
  fs::copy(data, TemplatesFolder(), fs::copy_options::recursive);
  Options.CreatedBy = true;
  Options.Html = true;
  Options.PersonalSigOn = true;
  Options.PersonSig1 = "Ann Example";
  Options.Cookies = true;
  test::WriteFile(Options.CookieFile, "Be kind.\r\n");

  sig_.Styles[5] = {true, false, false, true};
  sig_.FontFamily[5] = "Arial";
  sig_.FontSize[5] = "10";
  sig_.TextColor[5] = "FF0000";
  sig_.BackColor[5] = "FFFFFF";
  sig_.Alignment = "CENTER";
  shown_ = ShownFlags{true, true, true, true, false, false, true};
  state_.PicturePath = ImagesFolder() + "sun_cloud.png";
  const auto path = Save("Sunny", false);
  ASSERT_TRUE(path.has_value());

  // The generator writes SIG_ followed by the template's file name into the signature folder.
  DuzTextTemplateConverter converter;
  GenerateSignatures(converter, prompt_);
  const std::string sig =
      test::ReadFile(Options.SigFolder + "SIG_" + fs::path(*path).filename().string());
  EXPECT_NE(sig.find("<B><SPAN STYLE=\"font-family: Arial; color: #FF0000; font-size: 10pt; "
                     "background-color: #FFFFFF\">Currently in Alabaster, Alabama Clear, 50F "
                     "Wind:Calm</B></SPAN><BR>"),
            std::string::npos);
  EXPECT_NE(sig.find("src=\"file://" + ImagesFolder() + "sun_cloud.png\""), std::string::npos);
  EXPECT_NE(sig.find("\r\nBe kind.<BR>\r\n"), std::string::npos);
  EXPECT_NE(sig.find("\r\n" + CreatedByHtml() + "<BR>\r\n"), std::string::npos);
  EXPECT_NE(sig.find("\r\nAnn Example<BR>\r\n"), std::string::npos);
  // No placeholder such as %WEATHER% or %PERSONAL_MSG1% may be left in the signature.
  EXPECT_FALSE(std::regex_search(sig, std::regex("%[A-Z_]+[0-9]?%"))) << sig;
}

}  // namespace
}  // namespace nimbalo
