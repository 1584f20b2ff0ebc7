#include "platform/window_close.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/text_file.h"

extern char** environ;

namespace nimbalo {

namespace {

// Runs `args` (argv[0] looked up in PATH unless it holds a "/") with standard error and input
// closed; its standard output when it exits with 0, else nothing.
std::string RunForOutput(const std::vector<std::string>& args) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return {};
  std::vector<char*> argv;
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = args.front().find('/') == std::string::npos
                     ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                     : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  std::string output;
  if (rc == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(pipe_fds[0]);
  if (rc != 0) return {};
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

// The next blank-separated field of `line` from `pos`; `pos` moves past it.
std::string NextField(const std::string& line, std::size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
    ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t')
    ++pos;
  return line.substr(start, pos - start);
}

}  // namespace

std::vector<std::string> WmctrlWindowsToClose(const std::string& listing,
                                              const std::string& lowerText) {
  std::vector<std::string> ids;
  for (const std::string& line : SplitLines(listing)) {
    std::size_t pos = 0;
    const std::string id = NextField(line, pos);
    NextField(line, pos);  // desktop
    // Class, machine and title follow; a class may hold blanks, so the test looks at them
    // together.
    if (id.rfind("0x", 0) != 0 || pos >= line.size()) continue;
    if (LowerAscii(line.substr(pos)).find(lowerText) != std::string::npos) ids.push_back(id);
  }
  return ids;
}

void WmctrlWindowCloser::RequestClose(const std::string& lowerText) {
  const std::string listing = RunForOutput({program_, "-l", "-x"});
  for (const std::string& id : WmctrlWindowsToClose(listing, lowerText))
    RunForOutput({program_, "-i", "-c", id});
}

}  // namespace nimbalo
