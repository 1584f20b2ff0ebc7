// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line modes end to end: the real program, its own HOME, a server on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/program_info.h"
#include "platform/encoding.h"
#include "signature/generator.h"
#include "tests/support/fault_injection.h"
#include "tests/support/http_test_server.h"
#include "tests/support/program_run.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

using Outcome = test::ProgramOutcome;

// Starts the built program with the test HOME and `args`, and blocks until it ends.
Outcome RunNimbalo(const test::TestHome& home, const std::vector<std::string>& args) {
  return test::ProgramRun(NIMBALO_PROGRAM, home, args).Wait();
}

// SetUp changes this test process's own environment; the program runs that follow are pointed at
// the local server serving the KEET report.
class CommandLineEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Serve("/obs/KEET.TXT",
                  test::HttpTestResponse::Text(200, test::ReadFile(NIMBALO_TEST_DATA "/KEET.TXT")));
    ::setenv("NIMBALO_OBSERVATION_URL", server_.Url("/obs/").c_str(), 1);
  }
  // Ends in a slash so a file name can be appended directly.
  std::string Sigs() const { return home_.DataHome() + "/Nimbalo/sigs/"; }

  test::TestHome home_;
  test::HttpTestServer server_;
};

// The full line with both units and the wind in knots, as the printed signature carries it for
// KEET.TXT.
const char* kLine =
    "Currently in Alabaster, Alabama Mostly Cloudy, Light Rain 44°F(7°C) Wind:NW (320°) at 5mph "
    "(4KT)";

TEST_F(CommandLineEndToEnd, MakeSigInstallsGeneratesAndPrints) {
  const Outcome run = RunNimbalo(home_, {"--make-sig"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find(kLine), std::string::npos) << run.out;
  // The plain "Created by" form is the last line with text.
  const std::string createdBy = "\n" + Cp1252ToUtf8(CreatedByText());
  // Trailing newlines are cut before the last line is compared; an output made only of newlines
  // gives npos + 1 = 0, an empty text, and the assertion below fails cleanly.
  const std::string text = run.out.substr(0, run.out.find_last_not_of('\n') + 1);
  ASSERT_GE(text.size(), createdBy.size());
  EXPECT_EQ(text.substr(text.size() - createdBy.size()), createdBy);
  // The printed form is the plain one, with no HTML link in it.
  EXPECT_EQ(run.out.find("<a href"), std::string::npos);
  const std::string data = home_.DataHome() + "/Nimbalo/";
  EXPECT_TRUE(test::FileExists(data + "templates/nb_html.htm"));
  for (const char* name :
       {"SIG_nb_text.txt", "SIG_nb_html.htm", "SIG_nb_rtf.rtf", "SIG_eyes-animated.htm",
        "SIG_nb_centered_html.htm", "SIG_nb_default.htm"}) {
    EXPECT_TRUE(test::FileExists(Sigs() + name)) << name;
    // The bundled templates link nowhere; the "Created by" line carries the maker's address
    // only when the build names one.
    std::string sig = test::ReadFile(Sigs() + name);
    // The Created-by HTML is cut out once, so a link inside it does not count as a link in the
    // template.
    if (const auto at = sig.find(CreatedByHtml()); at != std::string::npos) {
      sig.erase(at, CreatedByHtml().size());
    }
    EXPECT_EQ(sig.find("http"), std::string::npos) << name;
  }
  EXPECT_NE(test::ReadFile(Sigs() + "SIG_nb_default.htm").find("Alabaster"), std::string::npos);
  // hkcu.reg holds the settings written during the run.
  EXPECT_TRUE(test::FileExists(home_.ConfigFolder() + "/nimbalo/hkcu.reg"));
}

TEST_F(CommandLineEndToEnd, FailedDownloadLeavesSignaturesAlone) {
  ASSERT_EQ(RunNimbalo(home_, {"--make-sig"}).code, 0);
  const std::string before = test::ReadFile(Sigs() + "SIG_nb_html.htm");
  // The good report is kept for the desktop program's next start without network.
  const std::string kept = home_.Root() + "/.cache/nimbalo/last_report.dat";
  // The kept report is a "station=" header line followed by the downloaded text, unchanged.
  EXPECT_EQ(test::ReadFile(kept), "station=KEET\n" + test::ReadFile(NIMBALO_TEST_DATA "/KEET.TXT"));
  // From now on the server answers the same path with 404, so the second run's download fails.
  server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(404, "<h1>Not Found</h1>"));
  const Outcome run = RunNimbalo(home_, {"--make-sig"});
  EXPECT_NE(run.code, 0);
  EXPECT_EQ(run.err, "HTTP Error #404: Document not found\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(test::ReadFile(Sigs() + "SIG_nb_html.htm"), before);
  // rfind with position 0 tests only whether the kept file still starts with the KEET header.
  EXPECT_EQ(test::ReadFile(kept).rfind("station=KEET\n", 0), 0u);
}

TEST_F(CommandLineEndToEnd, MakeSigFailsWhenASignatureIsNotWritten) {
  ASSERT_EQ(RunNimbalo(home_, {"--make-sig"}).code, 0);
  struct Case {
    const char* what;
    const char* reason;
  };
  // Each reason is the signature's file name followed by the system's error text in parentheses.
  for (const Case& c : {Case{"full disk", "SIG_nb_html.htm (File too large)"},
                        Case{"folder in the way", "SIG_nb_centered_html.htm (Is a directory)"}}) {
    Outcome run;
    // c.what is compared as a std::string, not as a pointer.
    if (c.what == std::string("full disk")) {
      // Writes past 1 KB fail: the report fits, the HTML signatures do not.
      const test::FileSizeLimit limit(1024);
      run = RunNimbalo(home_, {"--make-sig"});
    } else {
      // A folder under the signature's name makes its write fail with "Is a directory".
      std::filesystem::remove(Sigs() + "SIG_nb_centered_html.htm");
      std::filesystem::create_directory(Sigs() + "SIG_nb_centered_html.htm");
      run = RunNimbalo(home_, {"--make-sig"});
    }
    EXPECT_NE(run.code, 0) << c.what;
    EXPECT_NE(run.err.find(std::string("Signature not written: ") + c.reason), std::string::npos)
        << c.what << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.what;  // no signature printed as if all went well
  }
}

TEST_F(CommandLineEndToEnd, WeatherFromFileAndFromServer) {
  const std::string file = std::string(NIMBALO_TEST_DATA) + "/KEET.TXT";
  // Measure 1 prints Fahrenheit and mph, and measure 2 prints Celsius and knots; this form writes
  // the wind as "NW-320°".
  Outcome run = RunNimbalo(home_, {"--weather", file, "--measure", "1"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "Currently in Alabaster, Alabama Mostly Cloudy, Light Rain 44°F Wind:NW-320° at 5mph\n");
  // Without a file argument the report is downloaded from the server.
  run = RunNimbalo(home_, {"--weather", "--measure", "2"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "Currently in Alabaster, Alabama Mostly Cloudy, Light Rain 7°C Wind:NW-320° at 4KT\n");

  ::setenv("NIMBALO_OBSERVATION_URL", "http://127.0.0.1:9/", 1);
  run = RunNimbalo(home_, {"--weather"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Host Unreachable\n");
  // A measure of 4 exits with 2, not with the 1 of a failed download.
  EXPECT_EQ(RunNimbalo(home_, {"--weather", "--measure", "4"}).code, 2);
}

}  // namespace
}  // namespace nimbalo
