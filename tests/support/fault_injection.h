// SPDX-License-Identifier: GPL-3.0-or-later
// Faults at a chosen point without root: a child process whose files cannot grow past a
// limit is killed at the first write beyond it, or sees that write fail as on a full disk.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace nimbalo::test {

enum class SizeFault {
  Kill,      // the child dies at that write (SIGXFSZ), as if killed there
  DiskFull,  // the write fails (EFBIG) and the child goes on, as on a full disk
};

struct ChildEnd {
  bool killed = false;  // ended by the size limit's signal
  int code = -1;        // exit code when not killed
};

// In this process: writes beyond `bytes` fail (EFBIG) while it lives; works for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_signal_)(int) = nullptr;
};

// Runs `action` in a forked child under the limit; its result is the child's exit code.
ChildEnd RunWithFileSizeLimit(off_t limit, SizeFault fault, const std::function<int()>& action);

// Runs a program (argv[0] is its path) in `folder` under the limit.
ChildEnd RunProgramWithFileSizeLimit(off_t limit, SizeFault fault, const std::string& folder,
                                     const std::vector<std::string>& argv);

}  // namespace nimbalo::test
