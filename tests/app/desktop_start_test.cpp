// SPDX-License-Identifier: GPL-3.0-or-later
// How the program starts its desktop part, end to end: the real program, its own HOME.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "config/options.h"
#include "platform/registry.h"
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
  EXPECT_NE(run.err.find("libcurl"), std::string::npos);  // the loader's report is there
  EXPECT_EQ(run.err.find("libQt6"), std::string::npos);
  EXPECT_EQ(run.err.find("nimbalo-desktop"), std::string::npos);
}

// The desktop program started into the tray on the offscreen platform with `environment`
// added, ended by a termination request once it has recorded its instance.
struct DesktopRun {
  bool recordedWhileRunning = false;
  bool recordedAtEnd = false;
  Outcome outcome;
};

DesktopRun RunDesktopUntilRecorded(const std::map<std::string, std::string>& added = {}) {
  test::TestHome home;
  RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true)
      ->WriteString("CityState", "Alabaster, Alabama");
  std::map<std::string, std::string> environment = kNoDisplay;
  environment["QT_QPA_PLATFORM"] = "offscreen";
  environment.insert(added.begin(), added.end());
  Program program(home, {"/minimized"}, environment);
  const std::string hive = home.ConfigFolder() + "/nimbalo/hkcr.reg";
  const auto recorded = [&hive] {
    return test::FileExists(hive) &&
           test::ReadFile(hive).find("\"Nimbalo\"=dword:") != std::string::npos;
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

}  // namespace
}  // namespace nimbalo
