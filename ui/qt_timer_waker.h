// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the counting timers from Qt's event loop: one precise single-shot timer at the
// service's planned wake-up, so the program has no timing thread and wakes once per tick.
#pragma once

#include <QTimer>

#include "base/minute_timer.h"

namespace nimbalo {

class QtTimerWaker : public TimerWaker {
 public:
  // Installs itself as `service`'s waker until destroyed. After QApplication exists.
  explicit QtTimerWaker(TimerService& service);
  ~QtTimerWaker() override;
  QtTimerWaker(const QtTimerWaker&) = delete;
  QtTimerWaker& operator=(const QtTimerWaker&) = delete;

  void PollAfter(std::optional<std::chrono::milliseconds> delay) override;

 private:
  TimerService& service_;
  QTimer timer_;
};

}  // namespace nimbalo
