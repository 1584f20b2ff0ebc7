// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/headless_refresh.h"
#include "app/startup.h"
#include "base/paths.h"
#include "base/program_info.h"
#include "config/options.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// The one observation report the server hands out in these tests. Every station in them gets this
// same text.
const char* kReport =
    "Sample Field Airport, AL, United States (KEET) 33-11N 086-47W\r\n"
    "Dec 08, 2009 - 09:15 PM EST / 2009.12.09 0215 UTC\r\n"
    "Wind: from the NW (320 degrees) at 5 MPH (4 KT):0\r\n"
    "Visibility: 10 mile(s):0\r\n"
    "Sky conditions: mostly cloudy\r\n"
    "Weather: light rain\r\n"
    "Temperature: 44 F (7 C)\r\n";

// `code` is empty when RunCommandLine leaves the arguments to the window, which runs no headless
// mode.
struct Outcome {
  std::optional<int> code;
  std::string out, err;
};

// Captures the exit code and both output streams of one run, so that a case can check all three.
Outcome RunWith(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome run;
  run.code = RunCommandLine(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Exit codes: 0 for success, 2 for a usage error that names the bad option, and none for no
// arguments or "/MINIMIZED", which belong to the window.
TEST(CommandLine, HelpVersionAndDesktop) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"--version"}, out, err), 0);
  // One version, the project's: the title carries its first two parts.
  const std::string version = ProgramVersion;
  // The title is "Nimbalo v" plus the version without its last part, so a version "1.4.2" gives
  // "Nimbalo v1.4".
  EXPECT_EQ(ProgramTitle, "Nimbalo v" + version.substr(0, version.rfind('.')));
  // rfind with position 0 tests only for a match at the start, so this checks that the output
  // begins with the title, the version and "released".
  EXPECT_EQ(out.str().rfind(std::string(ProgramTitle) + " (" + ProgramVersion + ", released ", 0),
            0u);
  EXPECT_EQ(RunCommandLine({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("--make-sig"), std::string::npos);
  EXPECT_NE(out.str().find("--timeout SECONDS"), std::string::npos);
  EXPECT_EQ(RunCommandLine({"--bogus"}, out, err), 2);
  EXPECT_NE(err.str().find("--bogus"), std::string::npos);
  EXPECT_EQ(RunCommandLine({}, out, err), std::nullopt);
  EXPECT_EQ(RunCommandLine({"/MINIMIZED"}, out, err), std::nullopt);
}

// File-system paths reach the terminal as the file system has them (UTF-8 here).
TEST(CommandLine, PathsArePrintedAsTheyAre) {
  test::TestHome home;
  const std::string data = home.Root() + "/j\xC3\xB3zef/share";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  // A plain file where the signature folder should be makes --make-sig fail. The message must show
  // the non-ASCII path as the UTF-8 bytes the file system has.
  test::WriteFile(data + "/Nimbalo/sigs", "a file where the folder should be");
  const Outcome run = RunWith({"--make-sig"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Cannot create " + data + "/Nimbalo/sigs\n");
}

TEST(CommandLine, BadTimeoutIsAUsageError) {
  // Covers a missing value, zero, a fraction, a negative number, text, a value above 86400, a
  // value that overflows, a stray argument and a second --timeout with no value.
  const std::vector<std::vector<std::string>> cases{
      {"--weather", "--timeout"},
      {"--weather", "--timeout", "0"},
      {"--weather", "--timeout", "1.5"},
      {"--weather", "--timeout", "-3"},
      {"--make-sig", "--timeout", "x"},
      {"--make-sig", "--timeout", "86401"},
      {"--make-sig", "--timeout", "99999999999"},
      {"--make-sig", "extra"},
      {"--make-sig", "--timeout", "5", "--timeout"},
  };
  for (const auto& args : cases) {
    const Outcome run = RunWith(args);
    EXPECT_EQ(run.code, 2) << args.back();
    // The usage line names the mode the run started with, which is the first argument.
    EXPECT_NE(run.err.find("usage: nimbalo " + args.front()), std::string::npos) << run.err;
  }
}

// The headless modes with their own HOME and a server on 127.0.0.1.
class HeadlessTest : public ::testing::Test {
 protected:
  // The observation URL must point at the local server before FixFolders and LoadSettings run, so
  // that every download in the test reaches it.
  void SetUp() override {
    ::setenv("NIMBALO_OBSERVATION_URL", server_.Url("/obs/").c_str(), 1);
    server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, kReport));
    FixFolders();
    LoadSettings();
  }

  test::TestHome home_;
  test::HttpTestServer server_;
};

// The report arrives slowly, one piece every 100 ms, so the one-second timeout ends the download.
// The run then fails with "Connection Lost" and prints nothing.
TEST_F(HeadlessTest, TimeoutEndsADrippingDownload) {
  test::HttpTestResponse dripping = test::HttpTestResponse::Text(200, kReport);
  dripping.drip = std::chrono::milliseconds(100);
  server_.Serve("/obs/KEET.TXT", dripping);
  const Outcome run = RunWith({"--weather", "--timeout", "1"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Connection Lost\n");
  EXPECT_EQ(run.out, "");
}

// The same page fails both ways. Read from a file, the message starts with "nimbalo: " and the
// path. Downloaded, the message stands alone.
TEST_F(HeadlessTest, TextThatIsNoReportFails) {
  const std::string page = home_.Root() + "/page.html";
  test::WriteFile(page, "<html>\n<body>\nLog in to the hotel network\n</body>\n</html>\n");
  Outcome run = RunWith({"--weather", page});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "nimbalo: " + page + ": Weather report not understood\n");
  EXPECT_EQ(run.out, "");

  server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, test::ReadFile(page)));
  run = RunWith({"--weather", "--timeout", "30"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Weather report not understood\n");
}

// With the text and HTML templates present but the RTF one missing, the result's status is exactly
// the RTF entry of kRequiredTemplates, and nothing else is added.
TEST_F(HeadlessTest, GeneratorMessageIsTheOnlyFailureLine) {
  test::WriteFile(TemplatesFolder() + "nb_text.txt", "%WEATHER%\r\n");
  test::WriteFile(TemplatesFolder() + "nb_html.htm", "<P>%WEATHER%</P>\r\n");
  test::MakeFolders(Options.SigFolder);
  const RefreshResult result = RunHeadlessRefresh(/*makeSignatures=*/true);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Status, "Error: Rich text format template file missing!");
}

// Both headless modes download politely: an unchanged report costs no body, and a server
// that asked for a pause is left alone until then, in this run and the next.
TEST_F(HeadlessTest, UnchangedReportAndServerPause) {
  // The first run stores the ETag. The 304 answer after it must give the same output, and its
  // request must carry that ETag in If-None-Match.
  test::HttpTestResponse report = test::HttpTestResponse::Text(200, kReport);
  report.headers.emplace_back("ETag", "\"a1\"");
  server_.Serve("/obs/KEET.TXT", report);
  const Outcome first = RunWith({"--weather"});
  ASSERT_EQ(first.code, 0) << first.err;

  test::HttpTestResponse unchanged;
  unchanged.status = 304;
  server_.Serve("/obs/KEET.TXT", unchanged);
  const Outcome again = RunWith({"--weather"});
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(server_.Requests().back().Header("If-None-Match"), "\"a1\"");

  // A 503 answer with Retry-After 600 fails the run. After that, both modes fail before asking the
  // server again, which the unchanged request count shows.
  test::HttpTestResponse busy = test::HttpTestResponse::Text(503, "busy");
  busy.headers.emplace_back("Retry-After", "600");
  server_.Serve("/obs/KEET.TXT", busy);
  const Outcome refused = RunWith({"--weather"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "HTTP Error #503\n");
  const std::size_t asked = server_.RequestCount();
  for (const char* mode : {"--weather", "--make-sig"}) {
    const Outcome waiting = RunWith({mode});
    EXPECT_EQ(waiting.code, 1) << mode;
    EXPECT_EQ(waiting.err.rfind("Weather server busy: no download before ", 0), 0u)
        << mode << ": " << waiting.err;
    EXPECT_EQ(server_.RequestCount(), asked) << mode;
  }
}

// A small catalogue: an accented place in one file, its plain spelling in the other, a
// region of two stations and an identifier that is also part of another station's name.
class StationTest : public HeadlessTest {
 protected:
  // The catalogues are written after the base SetUp has prepared the folders. Each station in them
  // is served the same report.
  void SetUp() override {
    HeadlessTest::SetUp();
    test::WriteFile(DataFolder + "nws_us.txt",
                    "*Alabama*\r\nKEET^Alabaster\r\nKBHM^Birmingham\r\n"
                    "*Georgia*\r\nKPDK^Katl Heights\r\nKATL^Atlanta\r\n");
    test::WriteFile(
        DataFolder + "nws_int.txt",
        "*Argentina*\r\nSACO^C\xF3rdoba\r\n*Spain*\r\nLEZL^Sevilla\r\nLEBA^Cordoba\r\n");
    for (const char* id : {"KEET", "KBHM", "KPDK", "KATL", "SACO", "LEZL", "LEBA"})
      server_.Serve(std::string("/obs/") + id + ".TXT", test::HttpTestResponse::Text(200, kReport));
  }
};

// "katl" must pick the station KATL and not "Katl Heights". "georgia" matches a whole region and
// lists it. An accented query matches the accented spelling in its Windows-1252 form.
TEST_F(StationTest, OneMatchIsStoredSeveralAreListedNoneIsSaid) {
  struct Case {
    const char* query;  // as typed in a UTF-8 terminal
    int code;
    const char* stationID;  // stored; KEET with no CityState stored when nothing was
    const char* cityState;  // Windows-1252
    bool international;
    int stateIdx, cityIdx;
    const char* out;  // the listing; for a match, a part of the weather line
    const char* err;
  };
  const Case cases[] = {
      {"alabaster", 0, "KEET", "Alabaster, Alabama", false, 0, 0, "Currently in Alabaster, Alabama",
       ""},
      {"SEVILLA", 0, "LEZL", "Sevilla, Spain", true, 1, 0, "Sevilla, Spain", ""},
      {"c\xC3\xB3rdoba, arg", 0, "SACO", "C\xF3rdoba, Argentina", true, 0, 0,
       "C\xC3\xB3rdoba, Argentina", ""},
      {"kbhm", 0, "KBHM", "Birmingham, Alabama", false, 0, 1, "Birmingham, Alabama", ""},
      {"katl", 0, "KATL", "Atlanta, Georgia", false, 1, 1, "Atlanta, Georgia", ""},
      {"CORDOBA", 1, nullptr, nullptr, false, 0, 0,
       "C\xC3\xB3rdoba, Argentina (SACO)\nCordoba, Spain (LEBA)\n",
       "nimbalo: 2 stations match \"CORDOBA\"; nothing was stored. Choose one by its "
       "identifier:\n"},
      {"georgia", 1, nullptr, nullptr, false, 0, 0,
       "Katl Heights, Georgia (KPDK)\nAtlanta, Georgia (KATL)\n",
       "nimbalo: 2 stations match \"georgia\"; nothing was stored. Choose one by its "
       "identifier:\n"},
      {"Z\xC3\xBCrich", 1, nullptr, nullptr, false, 0, 0, "",
       "nimbalo: no station matches \"Z\xC3\xBCrich\"\n"},
  };
  // Each case gets a fresh TestHome and runs SetUp again, so no case sees the station an earlier
  // case stored.
  for (const Case& c : cases) {
    test::TestHome home;
    SetUp();
    const Outcome run = RunWith({"--station", c.query, "--timeout", "30"});
    EXPECT_EQ(run.code, c.code) << c.query << ": " << run.err;
    EXPECT_EQ(run.err, c.err) << c.query;
    // Reloads the settings so that the checks below read what the run stored.
    LoadSettings();
    if (c.stationID) {
      EXPECT_NE(run.out.find(c.out), std::string::npos) << c.query << ": " << run.out;
      EXPECT_EQ(Options.StationID, c.stationID) << c.query;
      EXPECT_EQ(Options.CityState, c.cityState) << c.query;
      EXPECT_EQ(Options.International, c.international) << c.query;
      EXPECT_EQ(Options.StateIdx, c.stateIdx) << c.query;
      EXPECT_EQ(Options.CityIdx, c.cityIdx) << c.query;
      // The last request must be for the stored station's report, which shows that the weather was
      // fetched for the match.
      ASSERT_FALSE(server_.Requests().empty()) << c.query;
      EXPECT_EQ(server_.Requests().back().target, std::string("/obs/") + c.stationID + ".TXT")
          << c.query;
    } else {
      EXPECT_EQ(run.out, c.out) << c.query;
      // When the query fails, NewInstallation stays true, which shows that no settings were
      // written.
      EXPECT_TRUE(NewInstallation) << c.query << ": something was stored";
    }
  }
}

TEST_F(StationTest, UsageAndMissingCatalogue) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--station"},
                                               {"--station", "--timeout", "5"},
                                               {"--station", "a", "b"},
                                               {"--station", "a", "--measure", "4"}}) {
    const Outcome run = RunWith(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err,
              "nimbalo: usage: nimbalo --station QUERY [--measure 1|2|3] [--timeout SECONDS]\n");
  }
  // Without the international catalogue, a valid query fails with "City Files are Missing" rather
  // than with a usage error.
  std::remove((DataFolder + "nws_int.txt").c_str());
  const Outcome run = RunWith({"--station", "alabaster"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "City Files are Missing, re-install " + std::string(ProgramTitle) + "\n");
}

// As these cases expect, a run of line breaks becomes one blank, a trailing break is dropped, and
// the caption goes in front unless the text already starts with it and a colon. "Errors: two"
// still gets the caption, and an empty caption leaves the text as it is.
TEST(MessageLine, OneLineWithOneCaption) {
  struct Case {
    const char* text;
    const char* caption;
    const char* line;
  };
  for (const Case& c : {
           Case{"Error: Text template file missing!", "Error",
                "Error: Text template file missing!"},
           Case{"Templates are MISSING!\n\r\n\rYou need to re-install or replace the templates "
                "in \n\rthe TEMPLATE FOLDER..",
                "Error",
                "Error: Templates are MISSING! You need to re-install or replace the templates "
                "in the TEMPLATE FOLDER.."},
           Case{"Errors: two", "Error", "Error: Errors: two"},
           Case{"ends with a break\r\n", "Nimbalo", "Nimbalo: ends with a break"},
           Case{"no caption", "", "no caption"},
       }) {
    EXPECT_EQ(MessageLine(c.text, c.caption), c.line) << c.text;
  }
}

}  // namespace
}  // namespace nimbalo
