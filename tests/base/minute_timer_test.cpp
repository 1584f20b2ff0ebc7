// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/minute_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/queue_dispatcher.h"

namespace nimbalo {
namespace {

class FakeClock : public TimerClock {
 public:
  std::int64_t NowMs() override { return now; }
  std::int64_t now = 0;
};

class MinuteTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUiDispatcher(&ui_); }
  void TearDown() override { SetUiDispatcher(nullptr); }

  // Moves the clock to `ms`, waking the service at every tick due on the way as its thread
  // would, and delivers the ticks.
  void RunTo(std::int64_t ms) {
    for (auto at = service_.NextTickAt(); at && *at <= ms; at = service_.NextTickAt()) {
      clock_.now = *at;
      service_.Poll();
      ui_.ProcessEvents();
    }
    clock_.now = ms;
    service_.Poll();
    ui_.ProcessEvents();
  }

  FakeClock clock_;
  TimerService service_{clock_};
  QueueDispatcher ui_;
};

TEST_F(MinuteTimerTest, TicksAtEveryMultipleOfTheInterval) {
  MinuteTimer timer(service_);
  EXPECT_EQ(timer.Interval(), 1000u);
  EXPECT_TRUE(timer.Active());
  std::vector<std::int64_t> seen;
  timer.OnTimer = [&] { seen.push_back(clock_.now); };

  EXPECT_EQ(service_.NextTickAt(), 1000);
  RunTo(999);
  EXPECT_EQ(timer.TickCount(), 0u);
  RunTo(3000);
  EXPECT_EQ(timer.TickCount(), 3u);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1000, 2000, 3000}));
  EXPECT_EQ(service_.NextTickAt(), 4000);
}

TEST_F(MinuteTimerTest, RemainderIsCarried) {
  MinuteTimer timer(service_);
  RunTo(2500);
  EXPECT_EQ(timer.TickCount(), 2u);
  EXPECT_EQ(service_.NextTickAt(), 3000);  // 500 ms already counted
  RunTo(3000);
  EXPECT_EQ(timer.TickCount(), 3u);
}

TEST_F(MinuteTimerTest, LateWakeUpGivesOneTickAndKeepsTheRemainder) {
  MinuteTimer timer(service_);
  clock_.now = 3250;  // the service could not run for three intervals
  service_.Poll();
  ui_.ProcessEvents();
  EXPECT_EQ(timer.TickCount(), 1u);
  EXPECT_EQ(service_.NextTickAt(), 4000);
}

TEST_F(MinuteTimerTest, InactiveTimerKeepsCountAndAccumulatedTime) {
  MinuteTimer timer(service_);
  RunTo(1600);
  ASSERT_EQ(timer.TickCount(), 1u);
  timer.SetActive(false);
  EXPECT_EQ(service_.NextTickAt(), std::nullopt);  // nothing to wake up for
  RunTo(9000);
  EXPECT_EQ(timer.TickCount(), 1u);

  timer.SetActive(true);
  EXPECT_EQ(service_.NextTickAt(), 9400);  // the 600 ms from before continue
  RunTo(9400);
  EXPECT_EQ(timer.TickCount(), 2u);
}

// The service sleeps until the next tick is due, so switching happens between its wake-ups.
TEST_F(MinuteTimerTest, SwitchingBetweenWakeUpsCountsExactlyTheActiveTime) {
  MinuteTimer timer(service_);
  clock_.now = 900;
  timer.SetActive(false);
  clock_.now = 5000;
  timer.SetActive(true);
  EXPECT_EQ(service_.NextTickAt(), 5100);
  RunTo(5099);
  EXPECT_EQ(timer.TickCount(), 0u);
  RunTo(5100);
  EXPECT_EQ(timer.TickCount(), 1u);
}

TEST_F(MinuteTimerTest, InactiveFromCreationCountsOnlyActiveTime) {
  MinuteTimer timer(service_);
  timer.SetInterval(60000);
  timer.SetActive(false);
  RunTo(500000);
  timer.SetActive(true);
  RunTo(559999);
  EXPECT_EQ(timer.TickCount(), 0u);
  RunTo(560000);
  EXPECT_EQ(timer.TickCount(), 1u);
}

TEST_F(MinuteTimerTest, ResetZeroesCountAndAccumulatedTime) {
  MinuteTimer timer(service_);
  RunTo(2300);
  ASSERT_EQ(timer.TickCount(), 2u);
  timer.Reset();
  EXPECT_EQ(timer.TickCount(), 0u);
  EXPECT_EQ(service_.NextTickAt(), 3300);
  RunTo(3299);
  EXPECT_EQ(timer.TickCount(), 0u);
  RunTo(3300);
  EXPECT_EQ(timer.TickCount(), 1u);
}

TEST_F(MinuteTimerTest, HandlerSeesTheNewCountAndCanStopItsTimer) {
  MinuteTimer timer(service_);
  std::vector<std::uint32_t> counts;
  timer.OnTimer = [&] {
    timer.SetActive(false);
    counts.push_back(timer.TickCount());
    if (counts.size() < 2) timer.SetActive(true);
  };
  RunTo(10000);
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_FALSE(timer.Active());
}

TEST_F(MinuteTimerTest, PostedTickIsDroppedWhenTheTimerIsGoneOrStopped) {
  int handled = 0;
  auto gone = std::make_unique<MinuteTimer>(service_);
  gone->OnTimer = [&] { ++handled; };
  MinuteTimer stopped(service_);
  stopped.OnTimer = [&] { ++handled; };

  clock_.now = 1000;
  service_.Poll();  // both ticks are now queued for the UI thread
  gone.reset();
  stopped.SetActive(false);
  ui_.ProcessEvents();
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(stopped.TickCount(), 0u);
}

TEST_F(MinuteTimerTest, HandlerMayDestroyItsTimer) {
  auto timer = std::make_unique<MinuteTimer>(service_);
  int handled = 0;
  timer->OnTimer = [&] {
    ++handled;
    timer.reset();
  };
  RunTo(5000);
  EXPECT_EQ(handled, 1);
}

TEST_F(MinuteTimerTest, TimersWithDifferentIntervals) {
  std::string order;
  MinuteTimer clockTimer(service_);
  clockTimer.OnTimer = [&] { order += 'c'; };
  MinuteTimer fast(service_);
  fast.SetInterval(400);
  fast.OnTimer = [&] { order += 'f'; };
  MinuteTimer idle(service_);
  idle.SetInterval(100);
  idle.SetActive(false);
  MinuteTimer never(service_);
  never.SetInterval(0);

  RunTo(2000);
  EXPECT_EQ(clockTimer.TickCount(), 2u);
  EXPECT_EQ(fast.TickCount(), 5u);
  EXPECT_EQ(idle.TickCount(), 0u);
  EXPECT_EQ(never.TickCount(), 0u);
  EXPECT_EQ(order, "ffcffcf");  // both due at 2000: one poll, in creation order
}

TEST_F(MinuteTimerTest, ZeroIntervalNeverTicks) {
  MinuteTimer timer(service_);
  timer.SetInterval(0);
  EXPECT_EQ(service_.NextTickAt(), std::nullopt);
  RunTo(100000);
  EXPECT_EQ(timer.TickCount(), 0u);
}

// Every wake-up of the waiting side costs the idle program; only a tick that moved before
// the planned wake-up may cause one.
TEST_F(MinuteTimerTest, HandlerSwitchingItsTimerOffAndOnDoesNotWakeTheWaitingSide) {
  MinuteTimer timer(service_);
  timer.OnTimer = [&] {
    timer.SetActive(false);
    timer.SetActive(true);
  };
  RunTo(100);
  const std::uint64_t before = service_.EarlyWakeUps();
  RunTo(5000);
  EXPECT_EQ(timer.TickCount(), 5u);
  EXPECT_EQ(service_.EarlyWakeUps(), before);
}

TEST_F(MinuteTimerTest, TickMovedBeforeThePlannedWakeUpWakesTheWaitingSide) {
  MinuteTimer slow(service_);
  slow.SetInterval(60000);
  RunTo(100);  // the waiting side plans for 60000
  const std::uint64_t before = service_.EarlyWakeUps();
  MinuteTimer fast(service_);  // due at 1100
  EXPECT_EQ(service_.EarlyWakeUps(), before + 1);
  fast.SetInterval(500);  // sooner again
  EXPECT_EQ(service_.EarlyWakeUps(), before + 2);
  fast.SetInterval(2000);  // later: the planned wake-up finds nothing due and plans anew
  fast.SetActive(false);
  fast.Reset();
  EXPECT_EQ(service_.EarlyWakeUps(), before + 2);
  RunTo(60000);
  EXPECT_EQ(slow.TickCount(), 1u);
  EXPECT_EQ(fast.TickCount(), 0u);
}

// Ticks may come a little late (5% of the interval), so the minute timers ride along with
// the one-second clock instead of waking the program on their own.
TEST_F(MinuteTimerTest, OneWakeUpServesEveryTimerDueByThen) {
  MinuteTimer second(service_);
  clock_.now = 400;
  MinuteTimer minute(service_);
  minute.SetInterval(60000);  // due at 60400, between two ticks of the clock
  int wakeUps = 0;
  for (auto at = service_.WakeAt(); at && *at <= 180000; at = service_.WakeAt()) {
    clock_.now = *at;
    service_.Poll();
    ui_.ProcessEvents();
    ++wakeUps;
  }
  EXPECT_EQ(minute.TickCount(), 2u);
  EXPECT_EQ(second.TickCount(), 179u);  // 50 ms late each, without drifting
  EXPECT_EQ(wakeUps, 179);
}

// The desktop program polls from its event loop: the waker is asked for each planned
// wake-up, sooner when a tick moves before it, and told to stop when nothing can tick.
class RecordingWaker : public TimerWaker {
 public:
  void PollAfter(std::optional<std::chrono::milliseconds> delay) override {
    asked.push_back(delay);
  }
  std::vector<std::optional<std::chrono::milliseconds>> asked;
};

TEST_F(MinuteTimerTest, WakerIsAskedForEachPlannedWakeUpInPlaceOfTheThread) {
  using std::chrono::milliseconds;
  RecordingWaker waker;
  service_.SetWaker(&waker);
  EXPECT_EQ(waker.asked.back(), std::nullopt);  // no timer yet

  MinuteTimer second(service_);
  EXPECT_EQ(waker.asked.back(), milliseconds(1050));
  MinuteTimer minute(service_);
  minute.SetInterval(60000);
  const std::size_t asks = waker.asked.size();  // a later tick does not move the plan
  int wakeUps = 0;
  while (minute.TickCount() == 0) {
    clock_.now += waker.asked.back()->count();
    service_.Poll();
    ui_.ProcessEvents();
    ++wakeUps;
  }
  EXPECT_EQ(wakeUps, 60);  // the minute's tick rides along with the clock's 60th
  EXPECT_EQ(second.TickCount(), 60u);
  EXPECT_EQ(waker.asked.size(), asks + 60);

  second.SetActive(false);
  minute.SetActive(false);
  service_.Poll();
  EXPECT_EQ(waker.asked.back(), std::nullopt);
  service_.SetWaker(nullptr);
}

std::size_t ThreadsOfThisProcess() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// A command-line refresh creates the download's timer and switches it off at once: it must
// not pay for a timing thread.
TEST(TimerServiceShared, StartsItsThreadOnlyWhenATimerCanTick) {
  QueueDispatcher ui;
  SetUiDispatcher(&ui);
  const std::size_t threads = ThreadsOfThisProcess();
  {
    MinuteTimer off;
    off.SetActive(false);
    ui.ProcessEvents();
  }
  EXPECT_EQ(ThreadsOfThisProcess(), threads);

  MinuteTimer timer;
  timer.SetInterval(2);
  ui.ProcessEvents();
  EXPECT_EQ(ThreadsOfThisProcess(), threads + 1);
  EXPECT_TRUE(ui.RunUntil([&] { return timer.TickCount() >= 2; }, std::chrono::seconds(30)));
  timer.SetActive(false);
  SetUiDispatcher(nullptr);
}

TEST(TimerServiceThread, DeliversTicksOnTheUserInterfaceThread) {
  QueueDispatcher ui;
  SetUiDispatcher(&ui);
  SteadyTimerClock clock;
  {
    TimerService service(clock);
    service.StartThread();
    MinuteTimer timer(service);
    timer.SetInterval(2);
    const auto uiThread = std::this_thread::get_id();
    bool onUiThread = true;
    timer.OnTimer = [&] { onUiThread = onUiThread && std::this_thread::get_id() == uiThread; };
    EXPECT_TRUE(ui.RunUntil([&] { return timer.TickCount() >= 3; }, std::chrono::seconds(30)));
    EXPECT_TRUE(onUiThread);
  }
  SetUiDispatcher(nullptr);
}

}  // namespace
}  // namespace nimbalo
