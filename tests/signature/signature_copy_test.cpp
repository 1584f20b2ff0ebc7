// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/signature_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/options.h"
#include "signature/generator.h"
#include "tests/signature/signature_fixture.h"

namespace nimbalo {
namespace {

// The HTML default signature as the generator writes it, its picture linked through
// %IMAGEPATH%.
std::string Html(const std::string& weather, const std::string& picture = "sun_cloud.png") {
  // Escapes only the file URL of the images folder and appends the picture name as given, so an
  // already escaped name such as sun%5Fcloud.png reaches the signature unchanged.
  return "<P>" + weather + "</P><IMG SRC=\"" + EscapeUrl("file://" + ImagesFolder()) + picture +
         "\">\r\n";
}

class SignatureCopyTest : public test::SignatureTest {
 protected:
  // The base SetUp resets Options and creates the images folder, so it has to run before the
  // picture is written there; the profile is made, but not its nimbalo subfolder.
  void SetUp() override {
    SignatureTest::SetUp();
    test::WriteFile(ImagesFolder() + "sun_cloud.png", "png");
    test::MakeFolders(profile_);
  }
  std::string CopyFolder() const { return profile_ + "/nimbalo/"; }
  // Mirrors Html for the copy: the escaped file URL of the copy's images folder, with the picture
  // name appended unescaped.
  std::string CopiedLink(const std::string& picture) const {
    return EscapeUrl("file://" + CopyFolder() + "images/") + picture;
  }

  // A profile folder whose name needs escaping in a link.
  std::string profile_ = home_.Root() + "/snap/thunderbird/common/.thunderbird/ab c.default";
};

TEST_F(SignatureCopyTest, HtmlCopyLeadsToItsCopiedPictures) {
  // Starts with the images folder link but climbs out with ../, so the copy has to leave this link
  // as it is.
  const std::string away = EscapeUrl("file://" + ImagesFolder()) + "../secret.png";
  test::WriteFile(Options.SigFolder + "SIG_nb_default.htm", Html("sunny", "sun_cloud.png") +
                                                                Html("rain", "sun%5Fcloud.png") +
                                                                "<IMG SRC=\"" + away + "\">");
  const std::string copy = CopyFolder() + "SIG_nb_default.htm";
  // CopySignature returns an empty result on success and a failure record otherwise, so
  // EXPECT_FALSE means the copy worked.
  EXPECT_FALSE(CopySignature(Options.SigFolder, copy));

  // An escaped name is the same picture; one that leaves the images folder keeps its link.
  EXPECT_EQ(test::ReadFile(copy), "<P>sunny</P><IMG SRC=\"" + CopiedLink("sun_cloud.png") +
                                      "\">\r\n<P>rain</P><IMG SRC=\"" +
                                      CopiedLink("sun%5Fcloud.png") + "\">\r\n<IMG SRC=\"" + away +
                                      "\">");
  // Both rewritten links lead to this one copied file, which keeps the source bytes.
  EXPECT_EQ(test::ReadFile(CopyFolder() + "images/sun_cloud.png"), "png");
  // The copy folder is created readable only by its owner.
  EXPECT_EQ(std::filesystem::status(CopyFolder()).permissions(), std::filesystem::perms(0700));
}

TEST_F(SignatureCopyTest, TextCopyIsTheSameBytesAndAMissingSignatureWritesNothing) {
  const std::string copy = CopyFolder() + "SIG_nb_default.txt";
  // With no text signature in the source folder the call still succeeds, and not even the copy
  // folder is created.
  EXPECT_FALSE(CopySignature(Options.SigFolder, copy));
  EXPECT_FALSE(test::FileExists(CopyFolder()));

  // A file link into the images folder and a high byte before CRLF: a text copy keeps both
  // unchanged and copies no pictures.
  const std::string text = "file://" + ImagesFolder() + "sun_cloud.png\r\nCurrently\xE9\r\n";
  test::WriteFile(Options.SigFolder + "SIG_nb_default.txt", text);
  EXPECT_FALSE(CopySignature(Options.SigFolder, copy));
  EXPECT_EQ(test::ReadFile(copy), text);
  EXPECT_FALSE(test::FileExists(CopyFolder() + "images"));
}

TEST_F(SignatureCopyTest, AFailureNamesTheFile) {
  test::WriteFile(Options.SigFolder + "SIG_nb_default.htm", Html("sunny"));
  // A regular file where the copy folder belongs makes folder creation fail, and the failure names
  // that folder with the system's error text.
  test::WriteFile(profile_ + "/nimbalo", "a file where the folder goes");
  const auto failed = CopySignature(Options.SigFolder, CopyFolder() + "SIG_nb_default.htm");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->file, CopyFolder());
  EXPECT_EQ(failed->why, "Not a directory");
}

class GeneratedCopyTest : public SignatureCopyTest {
 protected:
  void SetUp() override {
    SignatureCopyTest::SetUp();
    PlainWeatherOnly();
    Template("nb_text.txt", "%WEATHER%\r\n");
    // Only the HTML template links a picture, through %IMAGEPATH%.
    Template("nb_html.htm", "<P>%WEATHER%</P><IMG SRC=\"%IMAGEPATH%sun_cloud.png\">\r\n");
    Template("nb_rtf.rtf", "{\\rtf1 %WEATHER%}\r\n");
  }
  void Generate() {
    DuzTextTemplateConverter converter;
    GenerateSignatures(converter, prompt_);
  }

  test::RecordingPrompt prompt_;
};

// Every generation refreshes the stored copy, as it does the default signature itself.
TEST_F(GeneratedCopyTest, EveryGenerationRefreshesTheStoredCopy) {
  const std::string copy = CopyFolder() + "SIG_nb_default.htm";
  // Storing the copy path is what turns copying on for later generations.
  SaveThunderbirdSigCopy(copy);
  Generate();
  EXPECT_EQ(test::ReadFile(copy),
            "<P>Currently in Alabaster, Alabama Clear, 50F Wind:Calm</P><IMG SRC=\"" +
                CopiedLink("sun_cloud.png") + "\">\r\n");
  EXPECT_EQ(test::ReadFile(CopyFolder() + "images/sun_cloud.png"), "png");

  // New weather and new picture bytes between runs show that the text and the picture are both
  // copied again, not kept from the first run.
  CurrentWeather.Temperature = "60F";
  test::WriteFile(ImagesFolder() + "sun_cloud.png", "new png");
  Generate();
  EXPECT_NE(test::ReadFile(copy).find("Clear, 60F"), std::string::npos);
  EXPECT_EQ(test::ReadFile(CopyFolder() + "images/sun_cloud.png"), "new png");
  EXPECT_TRUE(prompt_.messages.empty());

  // A profile removed since is not made again; with no copy stored, none is made.
  std::filesystem::remove_all(profile_);
  Generate();
  EXPECT_FALSE(test::FileExists(profile_));
  SaveThunderbirdSigCopy({});
  test::MakeFolders(profile_);
  Generate();
  EXPECT_FALSE(test::FileExists(CopyFolder()));
  EXPECT_TRUE(prompt_.messages.empty());
}

TEST_F(GeneratedCopyTest, ACopyThatCannotBeWrittenIsReported) {
  SaveThunderbirdSigCopy(CopyFolder() + "SIG_nb_default.htm");
  test::WriteFile(profile_ + "/nimbalo", "a file where the folder goes");
  Generate();
  // The failure reaches the user once, as the path and the error text in parentheses after a fixed
  // prefix.
  ASSERT_EQ(prompt_.messages.size(), 1u);
  EXPECT_EQ(prompt_.messages[0].text,
            "Signature not written: " + CopyFolder() + " (Not a directory)");
}

}  // namespace
}  // namespace nimbalo
