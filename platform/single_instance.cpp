// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/registry.h"

namespace nimbalo {

namespace {
// Wire format of a request: three 32-bit fields sent as raw bytes in host order (12 bytes), so
// both ends must be this program on the same machine. ServePending looks only at Msg.
struct Message {
  std::uint32_t Msg;
  std::uint32_t WParam;
  std::uint32_t LParam;
};

// The size check leaves room for the terminating zero that memcpy copies with the path. A path
// that does not fit gives false, and then there is no socket to bind or connect to.
bool FillAddress(sockaddr_un& address, const std::string& path) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Reads or writes exactly `size` bytes, waiting at most `timeout_ms` for each step.
bool Transfer(int fd, void* data, std::size_t size, bool reading, int timeout_ms) {
  // send and recv may move fewer bytes than asked, so the loop keeps going until `size` is
  // reached. The timeout applies to each poll, not to the whole transfer.
  auto* bytes = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    pollfd p{fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return false;
    const ssize_t n = reading ? ::recv(fd, bytes + done, size - done, 0)
                              : ::send(fd, bytes + done, size - done, MSG_NOSIGNAL);
    // A zero from recv means the peer closed early; it counts as failure like an error.
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Returns 0 for "nobody to reach": no key, no value, a value that is not a DWORD, or a registry
// error. Callers never contact pid 0.
std::uint32_t RecordedPid(const std::string& title) {
  try {
    const auto key = RegKey::Open(Hive::ClassesRoot, kInstanceRecordKey, /*create=*/false);
    if (!key) return 0;
    const auto value = key->Read(title);
    return value && value->Type == RegType::Dword ? value->AsDword() : 0;
  } catch (const RegistryError&) {
    return 0;
  }
}
}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const std::string& title, const std::string& folder)
    : title_(title), folder_(folder) {
  // One lock file per title, so copies started with different titles do not exclude each other.
  const std::string lock_path = folder_ + "/DuzOnlyOne" + title_ + ".lock";
  lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a usable lock file nothing can tell the copies apart; run as the first one.
  first_ = lock_fd_ < 0 || ::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0;
  if (!first_) return;

  const auto pid = static_cast<std::uint32_t>(::getpid());
  // The socket is named after this pid. The unlink clears a leftover file at that path, which
  // would otherwise make bind fail.
  const std::string path = SocketPath(pid);
  sockaddr_un address{};
  if (FillAddress(address, path)) {
    ::unlink(path.c_str());
    // The listening socket is non-blocking, so accept4 in ServePending fails once no client waits,
    // and that ends its loop.
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listen_fd_ >= 0 &&
        (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
         ::listen(listen_fd_, 8) != 0)) {
      ::close(listen_fd_);
      // Without a listening socket this copy still counts as first; ServePending then returns at
      // once, and later copies time out in NotifyFirstInstance.
      listen_fd_ = -1;
    }
  }
  // The pid is recorded only after the socket is listening, so a copy that reads the record finds
  // something to connect to.
  try {
    if (auto key = RegKey::Open(Hive::ClassesRoot, kInstanceRecordKey, /*create=*/true)) {
      key->WriteDword(title_, pid);
    }
  } catch (const RegistryError&) {
    // A later copy then simply cannot reach this one; it still ends.
  }
}

SingleInstanceGuard::~SingleInstanceGuard() {
  if (first_) {
    const auto pid = static_cast<std::uint32_t>(::getpid());
    if (listen_fd_ >= 0) {
      ::close(listen_fd_);
      ::unlink(SocketPath(pid).c_str());
    }
    try {
      // The record is removed only while it still holds this pid, so a record written by another
      // process is left alone.
      if (RecordedPid(title_) == pid) {
        if (auto key = RegKey::Open(Hive::ClassesRoot, kInstanceRecordKey, false)) {
          key->DeleteValue(title_);
        }
      }
    } catch (const RegistryError&) {
      // The next first instance overwrites a record left behind.
    }
  }
  // The lock is released last, so cleanup of the record and socket finishes before another copy
  // can take the lock.
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

std::string SingleInstanceGuard::SocketPath(std::uint32_t pid) const {
  return folder_ + "/instance-" + std::to_string(pid) + ".sock";
}

// Serves every waiting connection, one at a time. A client gets 1 only for kBringForwardMessage
// and 0 for any other message. A client that sends fewer than 12 bytes within a second is closed
// without an answer.
void SingleInstanceGuard::ServePending() {
  if (listen_fd_ < 0) return;
  for (;;) {
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    Message message{};
    std::uint32_t answer = 0;
    if (Transfer(client, &message, sizeof message, true, 1000)) {
      if (message.Msg == kBringForwardMessage) {
        if (OnBringForward) OnBringForward();
        answer = 1;
      }
      Transfer(client, &answer, sizeof answer, false, 1000);
    }
    ::close(client);
  }
}

// do/while makes at least one attempt even with a zero timeout. The record is read again on every
// pass because the first copy may not have written it yet. One pass can block up to 2 s for
// sending and 5 s for the answer, so the call can run past `timeout`.
int SingleInstanceGuard::NotifyFirstInstance(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    const std::uint32_t pid = RecordedPid(title_);
    sockaddr_un address{};
    if (pid != 0 && FillAddress(address, SocketPath(pid))) {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd >= 0) {
        std::uint32_t answer = 0;
        const Message message{kBringForwardMessage, 0, 0};
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                        Transfer(fd, const_cast<Message*>(&message), sizeof message, false, 2000) &&
                        Transfer(fd, &answer, sizeof answer, true, 5000);
        ::close(fd);
        if (ok) return static_cast<int>(answer);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  return 0;
}

}  // namespace nimbalo
