// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_timer_waker.h"

#include <QTest>
#include <QThread>
#include <filesystem>

#include "tests/ui/qt_test_support.h"

namespace nimbalo {

class QtTimerWakerTest : public QObject {
  Q_OBJECT

 private slots:
  void ticksComeFromTheEventLoopWithoutAThread();
};

namespace {
// Counts this process's threads as the entries of /proc/self/task, which Linux gives one per
// thread. The test uses it to show that the waker starts no thread of its own.
int ThreadsOfThisProcess() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}
}  // namespace

// The desktop program's timers: each tick is one wake-up of the user-interface thread.
void QtTimerWakerTest::ticksComeFromTheEventLoopWithoutAThread() {
  SteadyTimerClock clock;
  TimerService service(clock);
  QtTimerWaker waker(service);
  // Lets any deferred work from constructing the waker run before the baseline thread count is
  // taken.
  QCoreApplication::processEvents();
  const int threads = ThreadsOfThisProcess();

  MinuteTimer fast(service);
  fast.SetInterval(20);
  MinuteTimer slow(service);
  slow.SetInterval(60);
  bool onUiThread = true;
  // Stays true only if every fast tick so far has run on the application's thread.
  fast.OnTimer = [&] { onUiThread = onUiThread && QThread::currentThread() == qApp->thread(); };
  // With intervals of 20 and 60, three slow ticks leave time for about nine fast ones, so at least
  // eight are required. The long timeout allows for slow machines.
  QTRY_VERIFY_WITH_TIMEOUT(slow.TickCount() >= 3, 30000);
  QVERIFY(fast.TickCount() >= 8);
  QVERIFY(onUiThread);
  QCOMPARE(ThreadsOfThisProcess(), threads);

  // Switched off, neither ticks again.
  fast.SetActive(false);
  slow.SetActive(false);
  const auto ticks = fast.TickCount() + slow.TickCount();
  // Any tick still pending when the timers were switched off would be counted during this wait.
  QTest::qWait(150);
  QCOMPARE(fast.TickCount() + slow.TickCount(), ticks);
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::QtTimerWakerTest)
#include "qt_timer_waker_test.moc"
