// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/dispatcher.h"
#include "platform/folders.h"

extern char** environ;

namespace nimbalo {

namespace {
// Spawns argv[0] (looked up in PATH when it has no "/") in `folder` (the current one when
// empty). With `output` >= 0, its standard output goes there and its input and error to
// /dev/null. -1 when it cannot be started.
pid_t Spawn(const std::vector<std::string>& args, const std::string& folder, int output = -1) {
  // With no program named there is nothing to start, so this fails before any spawn state is set
  // up.
  if (args.empty()) return -1;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawn needs argv to end in a null pointer. Its entries point into the strings of `args`,
  // which stay alive for the whole call.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder change happens only in the child, so the parent's current folder stays as it was.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (output >= 0) {
    // dup2 gives the child a copy on descriptor 1 without close-on-exec. The original pipe end,
    // opened with O_CLOEXEC, closes at exec.
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  // posix_spawnp searches PATH; posix_spawn takes a name with "/" as a path.
  const int rc = args.front().find('/') == std::string::npos
                     ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                     : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // rc is an error number, and pid is only filled in on success.
  return rc == 0 ? pid : -1;
}
}  // namespace

int RunAndWait(const std::vector<std::string>& args, bool wait, const std::string& folder) {
  const pid_t pid = Spawn(args, folder);
  if (pid < 0) return -1;
  if (!wait) {
    // Reap it in the background so that it leaves no zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return 0;
  }
  for (;;) {
    int status = 0;
    // WNOHANG polls instead of blocking, so the user-interface events below keep running while the
    // child lives.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // An interrupted waitpid is simply polled again.
    if (done < 0 && errno != EINTR) return -1;
    UiDispatcher().ProcessEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string RunForOutput(const std::vector<std::string>& args) {
  int pipe_fds[2];
  // O_CLOEXEC keeps these pipe ends out of other programs spawned meanwhile, which would otherwise
  // hold the write end open.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = Spawn(args, {}, pipe_fds[1]);
  ::close(pipe_fds[1]);
  std::string output;
  // The parent's write end is already closed, so read returns 0 once the child and its descendants
  // have closed theirs.
  if (pid >= 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(pipe_fds[0]);
  if (pid < 0) return {};
  int status = 0;
  // A blocking wait, retried when a signal interrupts it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

bool OpenWithDesktop(const std::string& target) {
  const bool is_address = target.find("://") != std::string::npos;
  // Web addresses go to xdg-open unchecked; plain paths must name an existing file.
  if (!is_address && !FileExists(target)) return false;
  const pid_t pid = Spawn({"xdg-open", target}, {});
  if (pid < 0) return false;
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace nimbalo
