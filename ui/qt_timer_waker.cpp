// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_timer_waker.h"

namespace nimbalo {

QtTimerWaker::QtTimerWaker(TimerService& service) : service_(service) {
  timer_.setSingleShot(true);
  // The plan already allows each tick its lateness; a coarse timer would add its own on top.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { service_.Poll(); });
  service_.SetWaker(this);
}

QtTimerWaker::~QtTimerWaker() {
  service_.SetWaker(nullptr);
}

void QtTimerWaker::PollAfter(std::optional<std::chrono::milliseconds> delay) {
  if (delay) {
    timer_.start(*delay);
  } else {
    timer_.stop();
  }
}

}  // namespace nimbalo
