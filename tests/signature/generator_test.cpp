// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/generator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <regex>

#include "base/program_info.h"
#include "platform/text_file.h"
#include "signature/utf8_signature.h"
#include "signature/weather_line.h"
#include "tests/signature/signature_fixture.h"

namespace nimbalo {
namespace {

using test::RecordingPrompt;

// Text template used as the required one: weather, first personal message, cookie and the
// created-by line, each on its own CRLF line.
const std::string kText = "%WEATHER%\r\n%PERSONAL_MSG1%\r\n%COOKIE%\r\n%SIGN_NIMBALO%\r\n";
const std::string kHtml = "<HTML><BODY>\r\n%WEATHER%<BR>\r\n%SIGN_NIMBALO%\r\n</BODY></HTML>\r\n";
const std::string kRtf = "{\\rtf1 %WEATHER%\\par\r\n%SIGN_NIMBALO%}\r\n";

// After SetUp the weather comes from PlainWeatherOnly, and the tests expect Weather() as the
// weather line it produces.
class GenerateSignaturesTest : public test::SignatureTest {
 protected:
  void SetUp() override {
    SignatureTest::SetUp();
    PlainWeatherOnly();
  }

  // Writes the three templates whose absence stops GenerateSignatures with an error.
  static void RequiredTemplates() {
    Template("nb_text.txt", kText);
    Template("nb_html.htm", kHtml);
    Template("nb_rtf.rtf", kRtf);
  }

  // Returns the lines for the main window, or nullopt when the run stopped before writing
  // signatures, as the error cases below show.
  std::optional<std::vector<std::string>> Generate() {
    return GenerateSignatures(converter_, prompt_);
  }

  // Sorted so comparisons do not depend on the order the directory lists its entries.
  static std::vector<std::string> SigFolderEntries() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Options.SigFolder))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static const std::string& Weather() {
    static const std::string line = "Currently in Alabaster, Alabama Clear, 50F Wind:Calm";
    return line;
  }

  DuzTextTemplateConverter converter_;
  RecordingPrompt prompt_;
};

// With the images folder removed, the templates folder holds nothing at all; this gives the
// MISSING message, unlike a templates folder that is absent entirely.
TEST_F(GenerateSignaturesTest, EmptyTemplatesFolderIsReported) {
  std::filesystem::remove_all(ImagesFolder());
  EXPECT_FALSE(Generate().has_value());
  ASSERT_EQ(prompt_.messages.size(), 1u);
  const auto& m = prompt_.messages[0];
  EXPECT_EQ(m.text,
            "Templates are MISSING!\n\r\n\rYou need to re-install or replace the templates in "
            "\n\rthe TEMPLATE FOLDER..");
  EXPECT_EQ(m.caption, "Error");
  EXPECT_EQ(m.icon, PromptIcon::Error);
  EXPECT_EQ(m.buttons, PromptButtons::Ok);
  // A run stopped by this error writes no signature.
  EXPECT_TRUE(SigFolderEntries().empty());
}

TEST_F(GenerateSignaturesTest, FirstMissingRequiredTemplateIsReported) {
  struct Case {
    std::vector<const char*> present;
    const char* message;
  };
  // The checks run in the order text, html, rtf and only the first missing one is reported; a
  // folder with just unrelated templates still reports the text template.
  const Case cases[] = {
      {{"other.htm"}, "Error: Text template file missing!"},
      {{"nb_html.htm", "nb_rtf.rtf"}, "Error: Text template file missing!"},
      {{"nb_text.txt", "nb_rtf.rtf"}, "Error: Html template file missing!"},
      {{"nb_text.txt", "nb_html.htm"}, "Error: Rich text format template file missing!"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(TemplatesFolder());
    // The images folder is recreated so the folder is not empty, which would give the MISSING
    // message instead.
    test::MakeFolders(ImagesFolder());
    for (const char* name : c.present)
      Template(name, "x");
    prompt_.messages.clear();
    EXPECT_FALSE(Generate().has_value());
    ASSERT_EQ(prompt_.messages.size(), 1u) << c.message;
    EXPECT_EQ(prompt_.messages[0].text, c.message);
    EXPECT_EQ(prompt_.messages[0].caption, "Error");
    EXPECT_EQ(prompt_.messages[0].icon, PromptIcon::Error);
    EXPECT_TRUE(SigFolderEntries().empty()) << c.message;
  }
}

// With the whole folder gone, the report is the missing text template, not the empty-folder
// message.
TEST_F(GenerateSignaturesTest, MissingTemplatesFolderReportsTheTextTemplate) {
  std::filesystem::remove_all(TemplatesFolder());
  EXPECT_FALSE(Generate().has_value());
  ASSERT_EQ(prompt_.messages.size(), 1u);
  EXPECT_EQ(prompt_.messages[0].text, "Error: Text template file missing!");
}

TEST_F(GenerateSignaturesTest, FillsEveryPlaceholder) {
  // The C locale fixes the date as mm/dd/yy for the regular expression below.
  std::setlocale(LC_TIME, "C");
  RequiredTemplates();
  // %AUTO% and %OTHER% are not placeholders and must come out unchanged.
  Template("all.txt",
           "%WEATHER%|%IMAGEPATH%|%DATETIME%|%SIGN_NIMBALO%|%PERSONAL_MSG1%|%PERSONAL_MSG2%|"
           "%PERSONAL_MSG3%|%COOKIE%|%AUTO%|%OTHER%");
  Options.PersonalSigOn = true;
  Options.PersonSig1 = "Ann";
  Options.PersonSig2 = "555";
  Options.PersonSig3 = "Oslo";
  Options.Cookies = true;
  test::WriteFile(Options.CookieFile, "Be kind.\r\n");
  Options.CreatedBy = true;
  Options.Html = false;

  Generate();
  EXPECT_TRUE(prompt_.messages.empty());
  const std::string out = Output("all.txt");
  // Groups: 1 weather line, 2 image path, 3 date with the time as optional group 4 (it is left out
  // at midnight), 5 created-by line; a final CRLF is added to the template.
  const std::regex shape(
      "(.*)\\|(.*)\\|(\\d\\d/\\d\\d/\\d\\d( \\d\\d:\\d\\d:\\d\\d)?)\\|(.*)\\|Ann\\|555\\|Oslo\\|"
      "Be kind\\.\\|%AUTO%\\|%OTHER%\r\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(out, m, shape)) << out;
  EXPECT_EQ(m[1], Weather());
  // The image path is the images folder written as a file URL.
  EXPECT_EQ(m[2], "file://" + ImagesFolder());
  // With Html off, the plain-text form of the created-by line is used.
  EXPECT_EQ(m[5], CreatedByText());
}

TEST_F(GenerateSignaturesTest, SwitchedOffElementsLoseOnlyTheirPlaceholder) {
  RequiredTemplates();
  // The fixture leaves personal message, cookie and created-by off: each placeholder becomes empty
  // while the markup and line ends around it stay.
  Template("lines.htm", "%PERSONAL_MSG1%<BR>\r\n%COOKIE%<BR>\r\n<I>%SIGN_NIMBALO%</I>\r\n");
  test::WriteFile(Options.CookieFile, "unused");
  Generate();
  EXPECT_EQ(Output("lines.htm"), "<BR>\r\n<BR>\r\n<I></I>\r\n");
}

TEST_F(GenerateSignaturesTest, CreatedByLine) {
  RequiredTemplates();
  // A lower-case placeholder is still replaced, so placeholder matching ignores case.
  Template("lower.txt", "%sign_nimbalo%\r\n");
  Options.CreatedBy = true;
  Options.Html = true;
  // Templates without the placeholder get it as a last line, after the closing tag or brace.
  Template("nb_html.htm", "<HTML>%WEATHER%</HTML>");
  Template("nb_rtf.rtf", "{\\rtf1 x}");
  Generate();
  // With Html on, the html form goes in as a new line after the closing tag; the rtf file gets the
  // same html form after its closing brace.
  EXPECT_EQ(Output("nb_html.htm"), "<HTML>" + Weather() + "</HTML>\r\n" + CreatedByHtml() + "\r\n");
  EXPECT_EQ(Output("nb_rtf.rtf"), "{\\rtf1 x}\r\n" + CreatedByHtml() + "\r\n");
  // The appended line is tested case-sensitively: a lower-case placeholder gets both.
  EXPECT_EQ(Output("lower.txt"), CreatedByHtml() + "\r\n" + CreatedByHtml() + "\r\n");

  Options.CreatedBy = false;
  Generate();
  EXPECT_EQ(Output("nb_html.htm"), "<HTML>" + Weather() + "</HTML>\r\n");
  // With CreatedBy off, the placeholder becomes empty and no line is appended, leaving only the
  // line end.
  EXPECT_EQ(Output("lower.txt"), "\r\n");
}

TEST_F(GenerateSignaturesTest, CreatedByForms) {
  const std::string lead = std::string("Created by ") + ProgramTitle;
  struct Form {
    std::string address, text, html;
  };
  for (const Form& f : {
           // A build without the maker's address: no bullet, no address, no link.
           Form{"", lead, lead},
           Form{"https://nimbalo.test", lead + " \x95 https://nimbalo.test",
                lead + " \x95 <a href=\"https://nimbalo.test\">https://nimbalo.test</a>"},
       }) {
    EXPECT_EQ(CreatedByText(f.address), f.text) << f.address;
    EXPECT_EQ(CreatedByHtml(f.address), f.html) << f.address;
  }
  // The no-argument forms use MakerAddress.
  EXPECT_EQ(CreatedByText(), CreatedByText(MakerAddress));
  EXPECT_EQ(CreatedByHtml(), CreatedByHtml(MakerAddress));

  RequiredTemplates();
  struct Case {
    bool createdBy;
    bool html;
    std::string sign;
  };
  // All four combinations of CreatedBy and Html; Html on puts the html form even into the .txt
  // signature.
  for (const Case& c : {Case{false, false, ""}, Case{false, true, ""},
                        Case{true, false, CreatedByText()}, Case{true, true, CreatedByHtml()}}) {
    Options.CreatedBy = c.createdBy;
    Options.Html = c.html;
    const auto memo = Generate();
    // The text template's lines: weather, empty personal message, empty cookie, then the
    // created-by line or nothing.
    EXPECT_EQ(Output("nb_text.txt"), Weather() + "\r\n\r\n\r\n" + c.sign + "\r\n")
        << c.createdBy << c.html;
    // The main window always shows the plain line, whatever the file holds.
    ASSERT_TRUE(memo.has_value());
    // The last memo line is the plain form or empty, whatever Html is set to.
    EXPECT_EQ(memo->back(), c.createdBy ? CreatedByText() : "") << c.createdBy << c.html;
  }
}

TEST_F(GenerateSignaturesTest, LineEndsBecomeCrLf) {
  RequiredTemplates();
  Template("lf.txt", "one\ntwo\n");
  Template("cr.txt", "one\rtwo");
  // "\n\r" counts as two line ends, \n and then \r: "a\r\nb\n\rc" gives a, b, an empty line and c,
  // each ending in CRLF, the last one added.
  Template("mixed.htm", "a\r\nb\n\rc");
  // An empty template produces no signature file at all.
  Template("zero.txt", "");
  Generate();
  EXPECT_EQ(Output("lf.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(Output("cr.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(Output("mixed.htm"), "a\r\nb\r\n\r\nc\r\n");
  EXPECT_FALSE(OutputExists("zero.txt"));
}

// The dot-named template gets no SIG_ file; the list also holds the default htm copy and the UTF-8
// signature.
TEST_F(GenerateSignaturesTest, OnlyOrdinaryFilesAreTemplates) {
  RequiredTemplates();
  Template(".hidden.htm", "h");
  Generate();
  EXPECT_EQ(SigFolderEntries(),
            (std::vector<std::string>{"SIG_nb_default.htm", "SIG_nb_default.utf8.txt",
                                      "SIG_nb_html.htm", "SIG_nb_rtf.rtf", "SIG_nb_text.txt"}));
}

// From the cases: a .txt name in either case refreshes both default files, .htm and .html only the
// htm one, .rtf neither, and a missing chosen template leaves both as they were.
TEST_F(GenerateSignaturesTest, DefaultFilesFollowTheChosenSignature) {
  struct Case {
    const char* sigFile;
    const char* defaultTxt;  // nullptr: left as it was
    const char* defaultHtm;
  };
  const Case cases[] = {
      {"nb_text.txt", "nb_text.txt", "nb_text.txt"},
      {"NOTES.TXT", "NOTES.TXT", "NOTES.TXT"},
      {"nb_html.htm", nullptr, "nb_html.htm"},
      {"page.html", nullptr, "page.html"},
      {"nb_rtf.rtf", nullptr, nullptr},
      {"missing.htm", nullptr, nullptr},  // a failed copy is ignored
  };
  RequiredTemplates();
  Template("NOTES.TXT", "notes");
  Template("page.html", "<P>page</P>");
  for (const auto& c : cases) {
    // Both defaults are reset before each case, so "old" content shows that a file was not
    // refreshed.
    test::WriteFile(Options.SigFolder + "SIG_nb_default.txt", "old txt");
    test::WriteFile(Options.SigFolder + "SIG_nb_default.htm", "old htm");
    Options.Sig_File = c.sigFile;
    Generate();
    // A refreshed default holds exactly the chosen signature's output.
    EXPECT_EQ(Output("nb_default.txt"), c.defaultTxt ? Output(c.defaultTxt) : "old txt")
        << c.sigFile;
    EXPECT_EQ(Output("nb_default.htm"), c.defaultHtm ? Output(c.defaultHtm) : "old htm")
        << c.sigFile;
  }
}

// A missing signature folder stops the run without a message and is not created.
TEST_F(GenerateSignaturesTest, MissingSignatureFolderWritesNothing) {
  RequiredTemplates();
  std::filesystem::remove_all(Options.SigFolder);
  EXPECT_FALSE(Generate().has_value());
  EXPECT_TRUE(prompt_.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(Options.SigFolder));
}

// Fifty cookie lines make it unlikely that separate picks for a.txt and b.htm agree by chance in
// all five runs.
TEST_F(GenerateSignaturesTest, OneCookiePerRun) {
  RequiredTemplates();
  Template("a.txt", "%COOKIE%");
  Template("b.htm", "%COOKIE%");
  Options.Cookies = true;
  std::string cookies;
  for (int i = 0; i < 50; ++i)
    cookies += "cookie " + std::to_string(i) + "\n";
  test::WriteFile(Options.CookieFile, cookies);
  for (int run = 0; run < 5; ++run) {
    Generate();
    EXPECT_EQ(Output("a.txt"), Output("b.htm"));
    // rfind at position 0 checks that the output starts with a cookie line.
    EXPECT_EQ(Output("a.txt").rfind("cookie ", 0), 0u);
  }
}

// Cookie and personal text go in without escaping and without expansion: %COOKIE% inside the
// personal text and %WEATHER% inside the cookie stay literal.
TEST_F(GenerateSignaturesTest, CookieAndPersonalTextGoInAsWritten) {
  RequiredTemplates();
  Template("c.htm", "%PERSONAL_MSG1%|%COOKIE%");
  Options.Cookies = true;
  Options.PersonalSigOn = true;
  Options.PersonSig1 = "<B>Ann</B> says %COOKIE%";
  test::WriteFile(Options.CookieFile, "<I>%WEATHER%</I>");
  Generate();
  EXPECT_EQ(Output("c.htm"), "<B>Ann</B> says <I>%WEATHER%</I>|<I>%WEATHER%</I>\r\n");

  struct Case {
    bool cookies;
    const char* file;  // nullptr: no cookie file
  };
  // Cookies off, no cookie file and an empty cookie file each give an empty cookie.
  for (const Case c : {Case{false, "<I>x</I>"}, Case{true, nullptr}, Case{true, ""}}) {
    std::filesystem::remove(Options.CookieFile);
    if (c.file) test::WriteFile(Options.CookieFile, c.file);
    Options.Cookies = c.cookies;
    Generate();
    EXPECT_EQ(Output("c.htm"), "<B>Ann</B> says |\r\n");
  }
}

// Weather fields are escaped for each output kind: entities in .html, backslashes before braces
// and backslashes in .rtf, nothing in plain text.
TEST_F(GenerateSignaturesTest, WeatherTextCannotAddMarkup) {
  RequiredTemplates();
  Template("w.txt", "%WEATHER%");
  Template("w.html", "<P>%WEATHER%</P>");
  CurrentWeather.SkyConditions = "<script>a&b</script>";
  CurrentWeather.Wind = "{\\b x}";
  Generate();
  const std::string line = WeatherLine(Options.PreText);
  EXPECT_EQ(Output("w.txt"), line + "\r\n");
  EXPECT_EQ(Output("w.html"),
            "<P>Currently in Alabaster, Alabama &lt;script&gt;a&amp;b&lt;/script&gt;, 50F "
            "Wind:{\\b x}</P>\r\n");
  // In rtf the braces and backslash of the wind text get a backslash each, while angle brackets
  // and the ampersand stay; the empty sign line leaves "}" on its own line.
  EXPECT_EQ(Output("nb_rtf.rtf"),
            "{\\rtf1 Currently in Alabaster, Alabama <script>a&b</script>, 50F Wind:\\{\\\\b "
            "x\\}\\par\r\n"
            "}\r\n");
}

// A report holding placeholders must not pull paths, dates or cookies into every copy of
// the weather line (one report had the signatures grow thirty-fold that way).
TEST_F(GenerateSignaturesTest, WeatherTextIsNeverExpanded) {
  RequiredTemplates();
  Template("w.txt", "%WEATHER%|%COOKIE%");
  Options.Cookies = true;
  test::WriteFile(Options.CookieFile, "be kind");
  CurrentWeather.SkyConditions = "%IMAGEPATH%%DATETIME%";
  // A lower-case %cookie% and a stray trailing % must also survive untouched.
  CurrentWeather.Wind = "%cookie%%PERSONAL_MSG1%%";
  Generate();
  EXPECT_EQ(Output("w.txt"), WeatherLine(Options.PreText) + "|be kind\r\n");
  // The placeholders appear verbatim inside the weather part, so the cookie appears only once,
  // from the template's own %COOKIE%.
  EXPECT_NE(Output("w.txt").find("%IMAGEPATH%%DATETIME%, 50F Wind:%cookie%%PERSONAL_MSG1%%|"),
            std::string::npos);
}

TEST_F(GenerateSignaturesTest, UnwritableOutputIsReportedAndDoesNotStopTheRun) {
  RequiredTemplates();
  Template("blocked.htm", "x");
  test::MakeFolders(Options.SigFolder + "SIG_blocked.htm");  // cannot be replaced by a file
  Options.Sig_File = "blocked.htm";
  const auto memo = Generate();
  ASSERT_TRUE(memo.has_value());
  // The run goes on after the failed write: the memo still starts with the weather line.
  EXPECT_EQ(memo->front(), Weather());
  EXPECT_TRUE(std::filesystem::is_directory(Options.SigFolder + "SIG_blocked.htm"));
  // The other signatures are still written in full.
  EXPECT_EQ(Output("nb_rtf.rtf"), "{\\rtf1 " + Weather() + "\\par\r\n}\r\n");
  // No temporary file left behind.
  EXPECT_EQ(SigFolderEntries(),
            (std::vector<std::string>{"SIG_blocked.htm", "SIG_nb_default.utf8.txt",
                                      "SIG_nb_html.htm", "SIG_nb_rtf.rtf", "SIG_nb_text.txt"}));
  ASSERT_EQ(prompt_.messages.size(), 1u);
  // Messages are joined with "\n\r" into one warning; the default htm copy fails too, naming its
  // source SIG_blocked.htm, which is not a regular file.
  EXPECT_EQ(prompt_.messages[0].text,
            "Signature not written: SIG_blocked.htm (Is a directory)\n\r"
            "Signature not written: SIG_nb_default.htm (SIG_blocked.htm: not a regular file)");
  EXPECT_EQ(prompt_.messages[0].caption, "Warning");
  EXPECT_EQ(prompt_.messages[0].icon, PromptIcon::Warning);
}

// A link planted by another user in a shared signature folder is not followed, to write or
// to copy from: signatures, default copies and the UTF-8 signature alike are reported as not
// written, and the file the link names is neither replaced nor copied into the folder.
TEST_F(GenerateSignaturesTest, AnotherUsersLinkIsNotFollowed) {
  struct Case {
    const char* sigFile;
    std::vector<const char*> links;
    const char* warning;
  };
  // First case: with html chosen, the links block the text signature, the htm default copy and the
  // UTF-8 signature. Second case: one link at the chosen text signature also makes both default
  // copies fail, each naming that source.
  const Case cases[] = {
      {"nb_html.htm",
       {"SIG_nb_text.txt", "SIG_nb_default.htm", kUtf8SignatureName},
       "Signature not written: SIG_nb_text.txt (Operation not permitted)\n\r"
       "Signature not written: SIG_nb_default.htm (Operation not permitted)\n\r"
       "Signature not written: SIG_nb_default.utf8.txt (Operation not permitted)"},
      {"nb_text.txt",
       {"SIG_nb_text.txt"},
       "Signature not written: SIG_nb_text.txt (Operation not permitted)\n\r"
       "Signature not written: SIG_nb_default.txt (SIG_nb_text.txt: Operation not permitted)\n\r"
       "Signature not written: SIG_nb_default.htm (SIG_nb_text.txt: Operation not permitted)"},
  };
  RequiredTemplates();
  const std::string victim = home_.Root() + "/victim.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigFile);
    std::filesystem::remove_all(Options.SigFolder);
    test::MakeFolders(Options.SigFolder);
    prompt_.messages.clear();
    Options.Sig_File = c.sigFile;
    for (const char* name : c.links) {
      const std::string link = Options.SigFolder + name;
      ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
      // Giving the link another uid needs root; without it the case cannot be built and the test
      // is skipped.
      if (::lchown(link.c_str(), 54321, 54321) != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    }
    // The victim file is written after the links, so its known content shows whether anything
    // wrote through them.
    test::WriteFile(victim, "victim's");
    Generate();
    EXPECT_EQ(test::ReadFile(victim), "victim's");
    for (const std::string& name : SigFolderEntries()) {
      // No regular file in the folder may hold the victim's content, which would mean a copy was
      // made through a link.
      if (!std::filesystem::is_symlink(Options.SigFolder + name)) {
        EXPECT_NE(test::ReadFile(Options.SigFolder + name), "victim's") << name;
      }
    }
    ASSERT_EQ(prompt_.messages.size(), 1u);
    EXPECT_EQ(prompt_.messages[0].text, c.warning);
  }
}

TEST_F(GenerateSignaturesTest, InputsThatCannotBeReadAreSkippedByName) {
  RequiredTemplates();
  Template("huge.htm", "");
  // Truncating to one byte over kMaxTextFileSize makes a template just past the size limit without
  // writing its bytes.
  ASSERT_EQ(::truncate((TemplatesFolder() + "huge.htm").c_str(), kMaxTextFileSize + 1), 0);
  Template("locked.txt", "x");
  ::chmod((TemplatesFolder() + "locked.txt").c_str(), 0);
  const bool root = ::geteuid() == 0;  // reads anything
  Options.Cookies = true;
  // /dev/zero is not a regular file, so the cookie file is skipped instead of read without end.
  Options.CookieFile = "/dev/zero";  // never ends
  const auto memo = Generate();
  ASSERT_TRUE(memo.has_value());
  EXPECT_FALSE(OutputExists("huge.htm"));
  // The huge template is skipped but the other templates are still written, the empty sign leaving
  // an empty line.
  EXPECT_EQ(Output("nb_html.htm"),
            "<HTML><BODY>\r\n" + Weather() + "<BR>\r\n\r\n</BODY></HTML>\r\n");
  ASSERT_EQ(prompt_.messages.size(), 1u);
  // The cookie message comes first, then template messages by name; the locked template is
  // reported only when not running as root.
  EXPECT_EQ(prompt_.messages[0].text,
            "Cookie file skipped: /dev/zero (not a regular file)\n\r"
            "Template skipped: huge.htm (larger than 4 MB)" +
                std::string(root ? "" : "\n\rTemplate skipped: locked.txt (Permission denied)"));
}

TEST_F(GenerateSignaturesTest, TemplateNamedLikeADefaultFileIsSkippedWithAWord) {
  // The default copy owns SIG_nb_default.*: a template of that name keeps its own signature
  // only when it is the chosen one, or when the chosen one refreshes no default file.
  struct Case {
    const char* sigFile;
    std::vector<std::string> skipped;
  };
  // Html chosen refreshes the htm default, so only nb_default.htm is skipped; text chosen
  // refreshes both; rtf refreshes neither; nb_default.htm as the chosen one keeps its own
  // signature.
  const Case cases[] = {
      {"nb_html.htm", {"nb_default.htm"}},
      {"nb_text.txt", {"nb_default.htm", "nb_default.txt"}},
      {"nb_rtf.rtf", {}},
      {"nb_default.htm", {}},
  };
  RequiredTemplates();
  Template("nb_default.htm", "mine htm");
  Template("nb_default.txt", "mine txt");
  for (const Case& c : cases) {
    prompt_.messages.clear();
    std::filesystem::remove(Options.SigFolder + "SIG_nb_default.htm");
    std::filesystem::remove(Options.SigFolder + "SIG_nb_default.txt");
    Options.Sig_File = c.sigFile;
    Generate();
    std::string expected;
    for (const std::string& name : c.skipped) {
      expected += (expected.empty() ? "" : "\n\r") +
                  ("Template skipped: " + name + " (its signature file SIG_" + name +
                   " is the default signature; rename the "
                   "template)");
    }
    // Only the first message is compared, or an empty string when there is none.
    EXPECT_EQ(prompt_.messages.empty() ? "" : prompt_.messages[0].text, expected) << c.sigFile;
    const std::string chosen = Output(c.sigFile);
    // When the template is skipped, the default htm holds the chosen signature; otherwise it holds
    // the template's own output.
    EXPECT_EQ(Output("nb_default.htm"), c.skipped.empty() ? "mine htm\r\n" : chosen) << c.sigFile;
  }
}

TEST_F(GenerateSignaturesTest, TemplateNamesAreUtf8OnDisk) {
  RequiredTemplates();
  // The file name is UTF-8 on disk while the content holds the single byte \xE9, which must be
  // copied unchanged.
  test::WriteFile(TemplatesFolder() + "Caf\xC3\xA9.htm", "caf\xE9");  // "Café.htm"
  test::WriteFile(TemplatesFolder() + "\xE6\x97\xA5.htm", "x");       // no Windows-1252 form
  // The chosen name in program text is matched against the UTF-8 name on disk.
  Options.Sig_File = "Caf\xE9.htm";  // program text, as the signature list holds it
  Generate();
  // The signature file name is UTF-8 too; the content only gains the CRLF ending.
  EXPECT_EQ(test::ReadFile(Options.SigFolder + "SIG_Caf\xC3\xA9.htm"), "caf\xE9\r\n");
  EXPECT_EQ(Output("nb_default.htm"), "caf\xE9\r\n");
  ASSERT_EQ(prompt_.messages.size(), 1u);
  // The name with no program-text form is shown with ? for its character and skipped.
  EXPECT_EQ(prompt_.messages[0].text,
            "Template skipped: ?.htm (its name has characters this program cannot use; rename "
            "it)");
}

// Space, # % * + < >, bytes below 0x20 and bytes from 0x80 up become %XX in upper-case hex; 0x7F
// and the punctuation listed below pass through unchanged.
TEST(EscapeUrl, UnsafeBytes) {
  EXPECT_EQ(EscapeUrl("file:///home/User Name/.local/share/Nimbalo/templates/images/"),
            "file:///home/User%20Name/.local/share/Nimbalo/templates/images/");
  EXPECT_EQ(EscapeUrl("#%*+<>"), "%23%25%2A%2B%3C%3E");
  EXPECT_EQ(EscapeUrl("\x01\x1F\x7F\x80\xFF"), "%01%1F\x7F%80%FF");
  EXPECT_EQ(EscapeUrl(":\\/?&=~.-_"), ":\\/?&=~.-_");
  EXPECT_EQ(EscapeUrl("Jos\xC3\xA9"), "Jos%C3%A9");  // a UTF-8 folder name, byte by byte
}

// Dates come out as mm/dd/yy (tm_mon 2 is March, printed 03); the time is left out only at exactly
// 00:00:00, so one second past midnight or noon shows it.
TEST(SignatureDateTime, TimeLeftOutAtMidnight) {
  // Also through the conversion from a UTF-8 time locale, where one is installed.
  for (const char* locale : {"C", "C.UTF-8"}) {
    // Locales that are not installed are skipped.
    if (std::setlocale(LC_TIME, locale) == nullptr) continue;
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    EXPECT_EQ(SignatureDateTime(t), "03/05/24") << locale;
    t.tm_sec = 1;
    EXPECT_EQ(SignatureDateTime(t), "03/05/24 00:00:01") << locale;
    t.tm_sec = 0;
    t.tm_hour = 12;
    EXPECT_EQ(SignatureDateTime(t), "03/05/24 12:00:00") << locale;
  }
  // Leaves LC_TIME as "C" for the tests that run after.
  std::setlocale(LC_TIME, "C");
}

}  // namespace
}  // namespace nimbalo
