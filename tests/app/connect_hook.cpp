// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the program by a test, as a proxy wrapper would be: every connect() is noted
// in the file that NIMBALO_TEST_CONNECT_LOG names, then passed on.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int connect(int fd, const sockaddr* address, socklen_t length) {
  using Connect = int (*)(int, const sockaddr*, socklen_t);
  static const auto next = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "connect"));
  if (const char* log = std::getenv("NIMBALO_TEST_CONNECT_LOG")) {
    const int out = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out >= 0) {
      static constexpr char kLine[] = "connect\n";
      [[maybe_unused]] const ssize_t written = ::write(out, kLine, sizeof kLine - 1);
      ::close(out);
    }
  }
  return next(fd, address, length);
}
