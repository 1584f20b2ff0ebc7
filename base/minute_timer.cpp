// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/minute_timer.h"

#include <algorithm>
#include <chrono>

#include "platform/dispatcher.h"

namespace nimbalo {

std::int64_t SteadyTimerClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

TimerService::TimerService(TimerClock& clock) : clock_(clock), last_(clock.NowMs()) {}

TimerService::~TimerService() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

namespace {
// How late a tick may come: 5% of its interval, at least 2 ms. One wake-up then serves every
// timer due by then (the minute timers ride along with the one-second clock), and a handler
// that switches its timer off and on, which moves that timer's next tick by the millisecond
// or so it ran, needs no second wake-up. The delay counts towards the next tick: no drift.
std::int64_t Lateness(std::uint32_t interval) {
  return std::max<std::int64_t>(2, interval / 20);
}
}  // namespace

TimerService& TimerService::Shared() {
  static SteadyTimerClock clock;
  static TimerService& service = []() -> TimerService& {
    static TimerService instance(clock);
    instance.thread_on_demand_ = true;
    return instance;
  }();
  return service;
}

void TimerService::StartThread() {
  thread_ = std::thread(&TimerService::Run, this);
}

void TimerService::SetWaker(TimerWaker* waker) {
  if (waker_) waker_->PollAfter(std::nullopt);
  waker_ = waker;
  std::optional<std::int64_t> wake;
  {
    std::lock_guard lock(mutex_);
    planned_wake_ = WakeAtLocked();
    wake = planned_wake_;
  }
  PlanWaker(wake);
  if (thread_on_demand_) StartThreadIfNeeded();
}

void TimerService::StartThreadIfNeeded() {
  if (!waker_ && !thread_.joinable() && NextTickAt()) StartThread();
}

void TimerService::Poll() {
  DueTicks due;
  std::optional<std::int64_t> wake;
  {
    std::lock_guard lock(mutex_);
    due = AdvanceLocked();
    planned_wake_ = WakeAtLocked();
    wake = planned_wake_;
  }
  PlanWaker(wake);
  Deliver(due);
}

void TimerService::PlanWaker(std::optional<std::int64_t> wake) {
  if (!waker_) return;
  if (!wake) {
    waker_->PollAfter(std::nullopt);
    return;
  }
  waker_->PollAfter(std::chrono::milliseconds(std::max<std::int64_t>(0, *wake - clock_.NowMs())));
}

std::optional<std::int64_t> TimerService::NextTickAt() {
  std::lock_guard lock(mutex_);
  return NextTickAtLocked();
}

std::optional<std::int64_t> TimerService::WakeAt() {
  std::lock_guard lock(mutex_);
  return WakeAtLocked();
}

std::uint64_t TimerService::EarlyWakeUps() {
  std::lock_guard lock(mutex_);
  return changes_;
}

void TimerService::Register(const std::shared_ptr<Slot>& slot) {
  Change(*slot, [this, &slot](Slot&) { slots_.push_back(slot); });
}

void TimerService::Unregister(const Slot* slot) {
  // A later next tick needs no wake-up: the thread finds nothing due and sleeps again.
  std::lock_guard lock(mutex_);
  std::erase_if(slots_, [slot](const std::shared_ptr<Slot>& s) { return s.get() == slot; });
}

void TimerService::Change(Slot& slot, const std::function<void(Slot&)>& change) {
  DueTicks due;
  bool earlier = false;
  std::optional<std::int64_t> wake;
  {
    std::lock_guard lock(mutex_);
    due = AdvanceLocked();
    change(slot);
    const auto next = WakeAtLocked();
    // Only a tick due before the waiting side's planned wake-up needs it woken. A handler that
    // switches its own timer off and on leaves the tick where the plan already has it.
    earlier = next && (!planned_wake_ || *next < *planned_wake_);
    if (earlier) {
      ++changes_;
      planned_wake_ = next;
      wake = next;
    }
  }
  if (earlier && waker_) {
    PlanWaker(wake);
  } else if (earlier) {
    changed_.notify_all();
    // Started from the event loop: by then a command-line run has switched its timer off.
    if (thread_on_demand_ && !thread_.joinable()) {
      UiDispatcher().Post([this] { StartThreadIfNeeded(); });
    }
  }
  Deliver(due);
}

// However long the wait was (a suspended machine), a timer gets at most one tick per poll and
// keeps only the remainder.
TimerService::DueTicks TimerService::AdvanceLocked() {
  const std::int64_t now = clock_.NowMs();
  const std::int64_t elapsed = std::max<std::int64_t>(0, now - last_);
  last_ = now;
  DueTicks due;
  for (const auto& slot : slots_) {
    if (!slot->active || slot->interval == 0) continue;
    slot->accumulated += elapsed;
    if (slot->accumulated >= slot->interval) {
      slot->accumulated %= slot->interval;
      due.push_back(slot);
    }
  }
  return due;
}

std::optional<std::int64_t> TimerService::EarliestTickLocked(bool withLateness) const {
  std::optional<std::int64_t> earliest;
  for (const auto& slot : slots_) {
    if (!slot->active || slot->interval == 0) continue;
    std::int64_t at = last_ + slot->interval - slot->accumulated;
    if (withLateness) at += Lateness(slot->interval);
    if (!earliest || at < *earliest) earliest = at;
  }
  return earliest;
}

std::optional<std::int64_t> TimerService::WakeAtLocked() const {
  return EarliestTickLocked(/*withLateness=*/true);
}

std::optional<std::int64_t> TimerService::NextTickAtLocked() const {
  return EarliestTickLocked(/*withLateness=*/false);
}

void TimerService::Deliver(const DueTicks& due) {
  for (const auto& weak : due) {
    UiDispatcher().Post([weak] {
      if (const auto slot = weak.lock()) slot->owner->Tick();
    });
  }
}

void TimerService::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const DueTicks due = AdvanceLocked();
    if (!due.empty()) {
      lock.unlock();
      Deliver(due);
      lock.lock();
      continue;
    }
    const std::uint64_t seen = changes_;
    const auto woken = [this, seen] { return stopping_ || changes_ != seen; };
    planned_wake_ = WakeAtLocked();
    if (planned_wake_) {
      const std::int64_t wait = std::max<std::int64_t>(0, *planned_wake_ - clock_.NowMs());
      changed_.wait_for(lock, std::chrono::milliseconds(wait), woken);
    } else {
      changed_.wait(lock, woken);
    }
  }
}

MinuteTimer::MinuteTimer(TimerService& service)
    : service_(service), slot_(std::make_shared<TimerService::Slot>(this)) {
  service_.Register(slot_);
}

MinuteTimer::~MinuteTimer() {
  service_.Unregister(slot_.get());
}

void MinuteTimer::SetInterval(std::uint32_t milliseconds) {
  interval_ = milliseconds;
  service_.Change(*slot_, [milliseconds](TimerService::Slot& s) { s.interval = milliseconds; });
}

void MinuteTimer::SetActive(bool active) {
  active_ = active;
  service_.Change(*slot_, [active](TimerService::Slot& s) { s.active = active; });
}

void MinuteTimer::Reset() {
  count_ = 0;
  service_.Change(*slot_, [](TimerService::Slot& s) { s.accumulated = 0; });
}

// A tick that was already on its way when the timer was switched off is dropped.
void MinuteTimer::Tick() {
  if (!active_) return;
  ++count_;
  // A copy, so the handler may replace OnTimer or destroy this timer.
  const std::function<void()> handler = OnTimer;
  if (handler) handler();
}

}  // namespace nimbalo
