// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace nimbalo {

namespace {
// Both pipe ends sit at file scope because a signal handler gets no object to reach; -1 marks a
// pipe that is not open.
int signal_pipe[2] = {-1, -1};
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// Only write is called here, which may run inside a signal handler. errno is saved and restored
// because the interrupted code may still read it. The write end is non-blocking, so on a full pipe
// the byte is dropped; the bytes already waiting still wake the watcher.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
  errno = saved;
}
}  // namespace

SessionEndWatcher::SessionEndWatcher(QObject* parent) : QObject(parent) {
  // If the pipe cannot be made, no handlers are installed, the signals keep their default action
  // and notifier_ stays null.
  if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEndWatcher::SignalArrived);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART restarts system calls the signal interrupts, instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
      ::sigaction(number, &action, nullptr);
  }
  // The session manager's request is connected even when the pipe could not be made.
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
    // Not cancelling the request agrees that the session may end.
    if (OnSessionEnding) OnSessionEnding();
  });
}

// The default actions are restored before the pipe is closed, so a late signal does not write into
// a closed or reused descriptor.
SessionEndWatcher::~SessionEndWatcher() {
  if (notifier_ == nullptr) return;
  for (const int number : kSignals)
    ::signal(number, SIG_DFL);
  ::close(signal_pipe[0]);
  ::close(signal_pipe[1]);
  signal_pipe[0] = signal_pipe[1] = -1;
}

// The read end is non-blocking, so the loop drains every waiting byte and stops when none is left.
// Several signals that arrive together therefore give one OnTerminate call.
void SessionEndWatcher::SignalArrived() {
  char buffer[16];
  while (::read(signal_pipe[0], buffer, sizeof buffer) > 0) {
  }
  if (OnTerminate) OnTerminate();
}

}  // namespace nimbalo
