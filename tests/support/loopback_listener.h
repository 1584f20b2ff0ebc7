// SPDX-License-Identifier: GPL-3.0-or-later
// The socket side of the test servers on 127.0.0.1: a listener that hands each accepted
// connection to a handler on a thread of its own. Destruction stops accepting, wakes every
// socket a connection still blocks on (send, recv), and joins the connections.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

namespace nimbalo::test {

// How long the test servers' threads wait at a time before they look whether to stop.
inline constexpr int PollSliceMs = 20;

class LoopbackListener {
 public:
  // `number` counts the connections from 1. The handler ends each connection with Close.
  using Handler = std::function<void(int fd, int number)>;

  // Accepting when it returns; make it the last member of its owner, so that it is gone,
  // with every connection, before anything a handler uses.
  explicit LoopbackListener(Handler handler);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int Port() const { return port_; }
  bool Stopping() const { return stopping_; }
  int ConnectionCount() const;

  // Another socket a connection opened: woken at destruction as well.
  void Track(int fd);
  // Closes an accepted or tracked socket.
  void Close(int fd);

 private:
  void AcceptLoop();

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::set<int> openSockets_;
  int connectionCount_ = 0;
  std::thread acceptor_;
};

// A socket bound to a free 127.0.0.1 port, not yet listening; `port` gets the port.
int BoundLoopbackSocket(int& port);
// A connection to 127.0.0.1:`port`, or -1.
int ConnectLoopback(int port);
// Sends all of `bytes`; false when the connection failed.
bool SendAll(int fd, std::string_view bytes);

}  // namespace nimbalo::test
