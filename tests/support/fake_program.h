// SPDX-License-Identifier: GPL-3.0-or-later
// A process that looks like another program to the process table: a copy of sleep(1) under
// that program's name, started with the HOME given, ended when the object goes.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_file.h"

namespace nimbalo::test {

class FakeProgram {
 public:
  // `folder` holds the copy; `home` empty starts it without HOME.
  FakeProgram(const std::string& folder, const std::string& name, const std::string& home) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const std::string program = folder + "/" + name;
    fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all);
    std::vector<std::string> env{"PATH=/usr/bin:/bin"};
    if (!home.empty()) env.push_back("HOME=" + home);
    std::vector<char*> envp;
    for (std::string& entry : env)
      envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string arg0 = name, seconds = "60";
    char* argv[] = {arg0.data(), seconds.data(), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
      throw std::runtime_error("cannot start " + program);
    // The process table shows the name and the environment once the copy has been executed
    // (the name a moment before the environment).
    const std::string proc = "/proc/" + std::to_string(pid_);
    for (int i = 0; i < 500; ++i) {
      if (ReadFileBytes(proc + "/comm").value_or("") == name.substr(0, 15) + "\n" &&
          !ReadFileBytes(proc + "/environ").value_or("").empty())
        break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~FakeProgram() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // Ends it but leaves it unreaped, as a parent that has not looked yet does.
  void EndUnreaped() {
    ::kill(pid_, SIGKILL);
    const std::string stat = "/proc/" + std::to_string(pid_) + "/stat";
    for (int i = 0; i < 500 && ReadFileBytes(stat).value_or("").find(") Z ") == std::string::npos;
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  FakeProgram(const FakeProgram&) = delete;
  FakeProgram& operator=(const FakeProgram&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace nimbalo::test
