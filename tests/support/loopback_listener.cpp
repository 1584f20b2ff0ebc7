// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace nimbalo::test {

namespace {

// Port and address are converted to network byte order.
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

// Binding port 0 lets the kernel choose a port, and getsockname reads the choice back. errno is
// saved before close, which may change it.
int BoundLoopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    const int error = errno;
    ::close(fd);
    throw std::system_error(error, std::generic_category(), "bind");
  }
  port = ntohs(address.sin_port);
  return fd;
}

// Reports failure as -1 rather than throwing, so tests can check a refused connection.
int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const sockaddr_in address = Loopback(port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would
    // end the test process. EINTR is retried, and any other failure returns false.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

LoopbackListener::LoopbackListener(Handler handler) : handler_(std::move(handler)) {
  listener_ = BoundLoopbackSocket(port_);
  if (::listen(listener_, 16) != 0) {
    const int error = errno;
    ::close(listener_);
    throw std::system_error(error, std::generic_category(), "listen");
  }
  // The acceptor starts only after the socket is listening and port_ is set.
  acceptor_ = std::thread(&LoopbackListener::AcceptLoop, this);
}

// Accepting stops first, so no new connection thread can appear. Threads are swapped out under the
// lock but joined outside it, since handlers call Close, which takes the same mutex. The listening
// socket closes last.
LoopbackListener::~LoopbackListener() {
  stopping_ = true;
  acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    // Wakes connections blocked in send or recv.
    for (const int fd : openSockets_)
      ::shutdown(fd, SHUT_RDWR);
    connections.swap(connections_);
  }
  for (auto& connection : connections)
    connection.join();
  ::close(listener_);
}

int LoopbackListener::ConnectionCount() const {
  std::lock_guard lock(mutex_);
  return connectionCount_;
}

void LoopbackListener::Track(int fd) {
  std::lock_guard lock(mutex_);
  openSockets_.insert(fd);
}

void LoopbackListener::Close(int fd) {
  std::lock_guard lock(mutex_);
  openSockets_.erase(fd);
  ::close(fd);
}

// Polling in slices lets stopping_ be noticed, and a failed accept just retries. Each socket is
// tracked before its thread starts, and connections are numbered from 1.
void LoopbackListener::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, PollSliceMs) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    openSockets_.insert(fd);
    connections_.emplace_back(handler_, fd, ++connectionCount_);
  }
}

}  // namespace nimbalo::test
