// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fault_injection.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace nimbalo::test {

// Ignoring SIGXFSZ makes writes past the limit fail with EFBIG instead of ending the process. Only
// the soft limit is lowered, so the destructor can raise it back to the saved value.
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &old_);
  rlimit limited = old_;
  limited.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limited);
}

// The limit is restored before the signal handler, so no write can raise SIGXFSZ while it is still
// ignored.
FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, old_signal_);
}

ChildEnd RunWithFileSizeLimit(off_t limit, SizeFault fault, const std::function<int()>& action) {
  // The limit is applied only in the forked child, so the test process keeps writing freely.
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // A zero core limit keeps a child killed by SIGXFSZ from writing a core file.
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    std::signal(SIGXFSZ, fault == SizeFault::Kill ? SIG_DFL : SIG_IGN);
    const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    // Exit code 125 means the limit could not be set, and 127 means the action threw. Both can be
    // told apart from the action's own codes.
    if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(125);
    int code = 126;
    try {
      code = action();
    } catch (...) {
      code = 127;
    }
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ChildEnd end;
  // Only SIGXFSZ counts as killed. Death by any other signal leaves killed false and code at -1.
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
  if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
  return end;
}

ChildEnd RunProgramWithFileSizeLimit(off_t limit, SizeFault fault, const std::string& folder,
                                     const std::vector<std::string>& argv) {
  return RunWithFileSizeLimit(limit, fault, [&] {
    // Code 124 means chdir failed, and 123 means execv returned. After chdir, a relative argv[0]
    // resolves inside `folder`.
    if (::chdir(folder.c_str()) != 0) return 124;
    std::vector<char*> args;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    return 123;
  });
}

}  // namespace nimbalo::test
