// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/running_program.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/folders.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {

// The kernel keeps 15 bytes of a process name.
constexpr std::size_t kProcessNameLength = 15;

// The HOME a process was started with; none when its environment cannot be read or has
// no HOME.
std::optional<std::string> ProcessHome(const std::string& folder) {
  const auto environment = ReadFileBytes(folder + "/environ");
  if (!environment) return std::nullopt;
  std::string_view rest = *environment;
  while (!rest.empty()) {
    const auto end = rest.find('\0');
    const std::string_view entry = rest.substr(0, end);
    if (entry.rfind("HOME=", 0) == 0) return std::string(entry.substr(5));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::nullopt;
}

// A process that has ended but was not yet reaped shows "Z" as its state.
bool Ended(const std::string& folder) {
  const auto status = ReadFileBytes(folder + "/stat");
  if (!status) return true;
  const auto close = status->rfind(')');
  return close == std::string::npos || status->compare(close, 3, ") Z") == 0;
}

}  // namespace

bool ProgramRunning(std::string_view name) {
  const std::string wanted(name.substr(0, kProcessNameLength));
  const std::string home = NormalFolder(HomeFolder());
  const std::string self = std::to_string(::getpid());
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return false;
  bool running = false;
  while (const dirent* entry = ::readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    const std::string folder = "/proc/" + pid;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
    auto comm = ReadFileBytes(folder + "/comm");
    if (!comm) continue;
    if (!comm->empty() && comm->back() == '\n') comm->pop_back();
    if (*comm != wanted || Ended(folder)) continue;
    const auto process_home = ProcessHome(folder);
    if (!process_home || NormalFolder(*process_home) == home) {
      running = true;
      break;
    }
  }
  ::closedir(proc);
  return running;
}

}  // namespace nimbalo
