// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/utf8_signature.h"

#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "signature/generator.h"
#include "tests/signature/signature_fixture.h"

namespace nimbalo {
namespace {

// Signature writes a source file into the signature folder, and Copy reads back the file that
// RefreshUtf8Signature writes there under kUtf8SignatureName.
class Utf8SignatureTest : public test::SignatureTest {
 protected:
  static void Signature(const std::string& name, const std::string& bytes) {
    test::WriteFile(Options.SigFolder + name, bytes);
  }
  static std::string Copy() { return test::ReadFile(Options.SigFolder + kUtf8SignatureName); }
};

// Degree sign and bullet are Windows-1252 bytes in the signatures and UTF-8 in the copy;
// every line ends with LF.
TEST_F(Utf8SignatureTest, TextSignatureBecomesUtf8WithLfLineEnds) {
  // The source ends one line with CRLF and another with a lone CR. Both become LF, and the last
  // line, which has no line end, gains a final LF.
  Signature("SIG_nb_default.txt",
            "Alabaster 44\xB0"
            "F\r\nCreated by x \x95 y\rlast");
  ASSERT_TRUE(RefreshUtf8Signature(Options.SigFolder, "my_sig.txt"));
  EXPECT_EQ(Copy(),
            "Alabaster 44\xC2\xB0"
            "F\nCreated by x \xE2\x80\xA2 y\nlast\n");
}

// The chosen file's extension picks the source. A .txt name, matched regardless of case as
// "Mine.TXT" shows, takes SIG_nb_default.txt. A .htm or .rtf name, or one with no extension, takes
// SIG_nb_text.txt.
TEST_F(Utf8SignatureTest, SourceFollowsTheChosenSignature) {
  Signature("SIG_nb_default.txt", "chosen text\r\n");
  Signature("SIG_nb_text.txt", "plain text\r\n");
  struct Case {
    const char* sigFile;
    const char* copy;
  };
  for (const Case& c : {Case{"nb_text.txt", "chosen text\n"}, Case{"Mine.TXT", "chosen text\n"},
                        Case{"nb_html.htm", "plain text\n"}, Case{"nb_rtf.rtf", "plain text\n"},
                        Case{"no_extension", "plain text\n"}}) {
    // Every case rewrites the same copy, so each check sees only its own case's result.
    ASSERT_TRUE(RefreshUtf8Signature(Options.SigFolder, c.sigFile));
    EXPECT_EQ(Copy(), c.copy) << c.sigFile;
  }
}

TEST_F(Utf8SignatureTest, LinkedCreatedByLineTurnsPlain) {
  // The text source holds the linked created-by line. The copy must hold its plain form, converted
  // to UTF-8, with no href left.
  Signature("SIG_nb_text.txt", "w\r\n" + CreatedByHtml() + "\r\n");
  ASSERT_TRUE(RefreshUtf8Signature(Options.SigFolder, "nb_html.htm"));
  const std::string copy = Copy();
  EXPECT_EQ(copy, "w\n" + Cp1252ToUtf8(CreatedByText()) + "\n");
  EXPECT_EQ(copy.find("href"), std::string::npos) << copy;
}

TEST_F(Utf8SignatureTest, WithoutSourceTheCopyStaysAsItWas) {
  // With no source present, the refresh still reports success but creates no copy. A copy that
  // already exists is left unchanged.
  EXPECT_TRUE(RefreshUtf8Signature(Options.SigFolder, "nb_html.htm"));
  EXPECT_FALSE(test::FileExists(Options.SigFolder + kUtf8SignatureName));
  Signature(kUtf8SignatureName, "earlier\n");
  EXPECT_TRUE(RefreshUtf8Signature(Options.SigFolder, "nb_html.htm"));
  EXPECT_EQ(Copy(), "earlier\n");
}

TEST_F(Utf8SignatureTest, GeneratorRefreshesItWithTheOthers) {
  Template("nb_text.txt", "%PERSONAL_MSG1%\r\n");
  Template("nb_html.htm", "<p>x</p>");
  Template("nb_rtf.rtf", "{\\rtf1 x}");
  Options.Cookies = false;
  Options.CreatedBy = false;
  Options.PersonalSigOn = true;
  Options.PersonSig1 =
      "Sunny 20\xB0"
      "C";
  DuzTextTemplateConverter converter;
  test::RecordingPrompt prompt;
  // GenerateSignatures writes the UTF-8 copy along with the other signatures. With these options
  // the text template yields only the personal message, and its CRLF becomes LF.
  GenerateSignatures(converter, prompt);
  EXPECT_EQ(Copy(),
            "Sunny 20\xC2\xB0"
            "C\n");
}

}  // namespace
}  // namespace nimbalo
