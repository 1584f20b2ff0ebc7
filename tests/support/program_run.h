// SPDX-License-Identifier: GPL-3.0-or-later
// The real program run as a child in a test's own HOME: its standard output and error go to
// files there and are read back when it ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/test_home.h"

extern char** environ;

namespace nimbalo::test {

struct ProgramOutcome {
  bool exited = false;  // false: ended by a signal (a crash, an abort)
  int code = -1;        // the exit code, or minus the signal's number
  std::string out, err;
};

// This process's environment with `changes` applied; an empty value removes the variable.
inline std::vector<std::string> ChangedEnvironment(
    const std::map<std::string, std::string>& changes) {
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

class ProgramRun {
 public:
  ProgramRun(const std::string& program, const TestHome& home, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& environment = {})
      : out_(home.Root() + "/stdout"), err_(home.Root() + "/stderr") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = ChangedEnvironment(environment);
    std::vector<char*> envp;
    for (auto& entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ProgramRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  void Signal(int signal) const { ::kill(pid_, signal); }
  ProgramOutcome Wait() {
    ProgramOutcome run;
    int status = 0;
    if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) {
      run.exited = WIFEXITED(status);
      run.code = run.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    pid_ = -1;
    run.out = ReadFile(out_);
    run.err = ReadFile(err_);
    return run;
  }

 private:
  std::string out_, err_;
  pid_t pid_ = -1;
};

}  // namespace nimbalo::test
