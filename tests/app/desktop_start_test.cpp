// How the program starts its desktop part, end to end: the real program, its own HOME.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "config/options.h"
#include "platform/registry.h"
#include "tests/support/test_home.h"

extern char** environ;

namespace nimbalo {
namespace {

struct Outcome {
  bool exited = false;  // false: ended by a signal (a crash, an abort)
  int code = -1;
  std::string out, err;
};

// This process's environment with `changes` applied; an empty value removes the variable.
std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (changes.count(text.substr(0, text.find('='))) == 0) result.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (!value.empty()) result.push_back(name + "=" + value);
  }
  return result;
}

class Program {
 public:
  Program(const test::TestHome& home, const std::vector<std::string>& args,
          const std::map<std::string, std::string>& environment)
      : out_(home.Root() + "/stdout"), err_(home.Root() + "/stderr") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{NIMBALO_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = Environment(environment);
    std::vector<char*> envp;
    for (auto& entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void Signal(int signal) const { ::kill(pid_, signal); }
  Outcome Wait() {
    Outcome run;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
      run.exited = WIFEXITED(status);
      run.code = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    pid_ = -1;
    run.out = test::ReadFile(out_);
    run.err = test::ReadFile(err_);
    return run;
  }

 private:
  std::string out_, err_;
  pid_t pid_ = -1;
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

// The desktop module shares the program's core: the settings it loads are the program's,
// the instance record it writes is found, and a termination request ends it cleanly.
TEST(DesktopStart, DesktopProgramRunsFromItsModuleAndEndsOnRequest) {
  test::TestHome home;
  RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true)
      ->WriteString("CityState", "Alabaster, Alabama");
  std::map<std::string, std::string> environment = kNoDisplay;
  environment["QT_QPA_PLATFORM"] = "offscreen";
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
  EXPECT_TRUE(recorded()) << "the running program records itself";
  program.Signal(SIGTERM);
  const Outcome run = program.Wait();
  EXPECT_TRUE(run.exited) << run.err;
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_FALSE(recorded()) << "the instance record is removed at the end";
}

}  // namespace
}  // namespace nimbalo
