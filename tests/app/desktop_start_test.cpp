// SPDX-License-Identifier: GPL-3.0-or-later
// How the program starts its desktop part, end to end: the real program, its own HOME.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "config/options.h"
#include "platform/registry.h"
#include "tests/support/http_test_server.h"
#include "tests/support/program_run.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

using Outcome = test::ProgramOutcome;

// The program under test, started with `args` and its environment changed by `environment`.
class Program : public test::ProgramRun {
 public:
  Program(const test::TestHome& home, const std::vector<std::string>& args,
          const std::map<std::string, std::string>& environment)
      : ProgramRun(NIMBALO_PROGRAM, home, args, environment) {}
};

const std::map<std::string, std::string> kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};

TEST(DesktopStart, WithoutADisplaySaysSoAndPointsToTheCommandLine) {
  test::TestHome home;
  const std::map<std::string, std::string> cases[] = {
      kNoDisplay,
      {{"DISPLAY", ":64999"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
  };
  for (const auto& environment : cases) {
    Program program(home, {}, environment);
    const Outcome run = program.Wait();
    EXPECT_TRUE(run.exited) << "ended by signal " << -run.code << "\n" << run.err;
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.rfind("nimbalo: no display found", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\"nimbalo --weather\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\"nimbalo --make-sig\""), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Reinstalling"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

// The command-line modes run from cron and mail programs: they must not load the GUI.
TEST(DesktopStart, CommandLineModesLoadNoGuiLibrary) {
  test::TestHome home;
  test::WriteFile(home.Root() + "/report.txt", test::ReadFile(NIMBALO_TEST_DATA "/KEET.TXT"));
  std::map<std::string, std::string> environment = kNoDisplay;
  environment["LD_DEBUG"] = "files";
  Program program(home, {"--weather", home.Root() + "/report.txt"}, environment);
  const Outcome run = program.Wait();
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Currently in Alabaster"), std::string::npos);
  EXPECT_NE(run.err.find("libstdc++"), std::string::npos);  // the loader's report is there
  EXPECT_EQ(run.err.find("libQt6"), std::string::npos);
  EXPECT_EQ(run.err.find("libcurl"), std::string::npos);  // a report read from a file
  EXPECT_EQ(run.err.find("nimbalo-desktop"), std::string::npos);
}

// The desktop program started into the tray on the offscreen platform with `environment`
// added, ended by a termination request once it has recorded its instance.
struct DesktopRun {
  bool recordedWhileRunning = false;
  bool recordedAtEnd = false;
  Outcome outcome;
};

// With `station`, the program downloads its observation (from where `added` points) and
// runs until `alsoDone` holds too.
DesktopRun RunDesktopUntilRecorded(const std::map<std::string, std::string>& added = {},
                                   const std::string& station = "",
                                   const std::function<bool()>& alsoDone = {}) {
  test::TestHome home;
  auto settings = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
  settings->WriteString("CityState", "Alabaster, Alabama");
  if (!station.empty()) settings->WriteString("StationID", station);
  std::map<std::string, std::string> environment = kNoDisplay;
  environment["QT_QPA_PLATFORM"] = "offscreen";
  environment.insert(added.begin(), added.end());
  Program program(home, {"/minimized"}, environment);
  const std::string hive = home.ConfigFolder() + "/nimbalo/hkcr.reg";
  const auto recorded = [&hive, &alsoDone] {
    return test::FileExists(hive) &&
           test::ReadFile(hive).find("\"Nimbalo\"=dword:") != std::string::npos &&
           (!alsoDone || alsoDone());
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!recorded() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  DesktopRun run;
  run.recordedWhileRunning = recorded();
  program.Signal(SIGTERM);
  run.outcome = program.Wait();
  run.recordedAtEnd = recorded();
  return run;
}

// The desktop module shares the program's core: the settings it loads are the program's,
// the instance record it writes is found, and a termination request ends it cleanly.
TEST(DesktopStart, DesktopProgramRunsFromItsModuleAndEndsOnRequest) {
  const DesktopRun run = RunDesktopUntilRecorded();
  EXPECT_TRUE(run.recordedWhileRunning) << "the running program records itself";
  EXPECT_TRUE(run.outcome.exited) << run.outcome.err;
  EXPECT_EQ(run.outcome.code, 0) << run.outcome.err;
  EXPECT_FALSE(run.recordedAtEnd) << "the instance record is removed at the end";
}

// Qt Multimedia and the sound libraries under it load with the first sound, not at start.
TEST(DesktopStart, DesktopProgramLoadsNoSoundLibraryUntilASoundPlays) {
  const DesktopRun run = RunDesktopUntilRecorded({{"LD_DEBUG", "files"}});
  ASSERT_TRUE(run.recordedWhileRunning);
  EXPECT_EQ(run.outcome.code, 0);
  const std::string& loaded = run.outcome.err;
  EXPECT_NE(loaded.find("nimbalo-desktop.so"), std::string::npos);  // the loader's report
  EXPECT_EQ(loaded.find("libQt6Multimedia"), std::string::npos);
  EXPECT_EQ(loaded.find("libQt6Network"), std::string::npos);
  EXPECT_EQ(loaded.find("nimbalo-sound"), std::string::npos);
}

// The process ids whose loader report (LD_DEBUG=files) names `file`, with or without its
// folder ("file=/usr/lib/x.so [0]; ...").
std::set<std::string> ProcessesThatLoaded(const std::string& loaderReport,
                                          const std::string& file) {
  std::set<std::string> processes;
  std::istringstream lines(loaderReport);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(':');
    const std::size_t named = line.find(file + " [");
    if (colon == std::string::npos || named == std::string::npos ||
        line.find("file=") == std::string::npos ||
        (line[named - 1] != '/' && line[named - 1] != '='))
      continue;
    const std::size_t first = line.find_first_not_of(' ');
    processes.insert(line.substr(first, colon - first));
  }
  return processes;
}

// Downloads run in a child process: libcurl and the TLS libraries under it never load into
// the long-lived desktop program.
TEST(DesktopStart, DesktopProgramDownloadsInAChildThatAloneLoadsLibcurl) {
  test::HttpTestServer server;
  server.Serve("/obs/KEET.TXT",
               test::HttpTestResponse::Text(200, test::ReadFile(NIMBALO_TEST_DATA "/KEET.TXT")));
  const DesktopRun run = RunDesktopUntilRecorded(
      {{"LD_DEBUG", "files"}, {"NIMBALO_OBSERVATION_URL", server.Url("/obs/")}}, "KEET",
      [&server] { return server.RequestCount() > 0; });
  ASSERT_TRUE(run.recordedWhileRunning) << run.outcome.err.substr(0, 4000);
  EXPECT_EQ(run.outcome.code, 0);
  const auto desktop = ProcessesThatLoaded(run.outcome.err, "nimbalo-desktop.so");
  const auto curl = ProcessesThatLoaded(run.outcome.err, "libcurl-gnutls.so.4");
  ASSERT_EQ(desktop.size(), 1u);
  EXPECT_EQ(curl.size(), 1u);
  EXPECT_EQ(curl.count(*desktop.begin()), 0u);
  EXPECT_EQ(server.Requests().at(0).target, "/obs/KEET.TXT");
}

}  // namespace
}  // namespace nimbalo
