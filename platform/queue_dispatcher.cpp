// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/queue_dispatcher.h"

#include <utility>

namespace nimbalo {

namespace {
QueueDispatcher& DefaultDispatcher() {
  static QueueDispatcher instance;
  return instance;
}
// When null, UiDispatcher falls back to the static QueueDispatcher, so SetUiDispatcher(nullptr)
// restores the default.
Dispatcher* current = nullptr;
}  // namespace

Dispatcher& UiDispatcher() {
  return current != nullptr ? *current : DefaultDispatcher();
}

void SetUiDispatcher(Dispatcher* dispatcher) {
  current = dispatcher;
}

void QueueDispatcher::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  // Notified after the lock is released, so woken waiters do not block at once on the mutex.
  ready_.notify_all();
}

void QueueDispatcher::ProcessEvents() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // The queue is swapped out under the lock and the batch runs unlocked, so a callback may Post;
    // that work waits for the next call.
    batch.swap(queue_);
  }
  for (auto& fn : batch)
    fn();
}

void QueueDispatcher::WaitForEvents(std::chrono::milliseconds timeout) {
  WaitAndProcess(timeout);
}

bool QueueDispatcher::WaitAndProcess(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // The predicate ignores spurious wakeups; false means the timeout passed with the queue still
    // empty.
    if (!ready_.wait_for(lock, timeout, [this] { return !queue_.empty(); })) return false;
  }
  ProcessEvents();
  return true;
}

bool QueueDispatcher::RunUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    // Each wait is capped at 50 ms, so `done()` is checked again at least that often even when
    // nothing is posted.
    WaitAndProcess(std::min<std::chrono::milliseconds>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now),
        std::chrono::milliseconds(50)));
  }
  return true;
}

}  // namespace nimbalo
