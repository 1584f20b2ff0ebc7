// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/myutil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/queue_dispatcher.h"
#include "tests/support/counting_dispatcher.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

TEST(IsHex, Cases) {
  // An empty string fails while one of only spaces passes, so spaces are skipped rather than
  // counted as digits; the x of a 0x prefix is no hex digit.
  EXPECT_FALSE(IsHex(""));
  EXPECT_TRUE(IsHex("1f A0"));
  EXPECT_TRUE(IsHex("   "));
  EXPECT_FALSE(IsHex("0x1F"));
  EXPECT_FALSE(IsHex("g"));
}

TEST(IsNumeric, Cases) {
  struct Case {
    const char* text;
    bool numeric;
  };
  // Leading zeros pass and an empty string counts as numeric; a sign, a leading space, a hex
  // prefix or anything above 2147483647 fails, so passing text fits a signed 32-bit integer.
  for (const Case c : {Case{"", true},
                       {"007", true},
                       {"2147483647", true},
                       {"-1", false},
                       {" 5", false},
                       {"2147483648", false},
                       {"99999999999999999999", false},
                       {"0x10", false},
                       {"+1", false}}) {
    EXPECT_EQ(IsNumeric(c.text), c.numeric) << c.text;
  }
}

TEST(ReplaceInList, NoRescanOfInsertedText) {
  std::vector<std::string> lines{"aaaa", "x%PERSONAL_MSG1%", "none", "AA"};
  // Matches are replaced left to right without rescanning, so aaaa gives aa, not a.
  ReplaceInList(lines, "aa", "a");
  EXPECT_EQ(lines[0], "aa");
  EXPECT_EQ(lines[3], "AA");  // case-sensitive
  // The replacement holds the pattern itself; inserted text is not searched again, so this ends
  // after one pass.
  ReplaceInList(lines, "%PERSONAL_MSG1%", "x %PERSONAL_MSG1% y");
  EXPECT_EQ(lines[1], "xx %PERSONAL_MSG1% y");
  // An empty pattern leaves every line unchanged.
  ReplaceInList(lines, "", "zzz");
  EXPECT_EQ(lines[2], "none");
}

TEST(StripAndTrim, Cases) {
  // Every repeat of the character is removed at one end, or at both for TrimChar, and an
  // all-matching string becomes empty.
  EXPECT_EQ(StripLeading("\\\\a\\b\\", '\\'), "a\\b\\");
  EXPECT_EQ(StripTrailing("\\a\\b\\\\", '\\'), "\\a\\b");
  EXPECT_EQ(TrimChar("\\C:\\Data\\", '\\'), "C:\\Data");
  EXPECT_EQ(TrimChar("", '\\'), "");
  EXPECT_EQ(TrimChar("\\\\\\", '\\'), "");
  EXPECT_EQ(StripLeading("xxx", 'x'), "");
  // Every occurrence goes, so a doubled && leaves nothing behind.
  EXPECT_EQ(RemoveChar("&Save && go&", '&'), "Save  go");
}

TEST(RandomName, Shape) {
  const std::string name = RandomName();
  ASSERT_GE(name.size(), 5u);
  EXPECT_TRUE(name[0] >= 'a' && name[0] <= 'z');
  EXPECT_TRUE(name[1] >= 'a' && name[1] <= 'z');
  for (std::size_t i = 2; i < name.size(); ++i)
    EXPECT_TRUE(name[i] >= '0' && name[i] <= '9');
}

std::atomic<std::uint32_t> fake_ticks{0};
// fetch_add returns the reading before the step, so each reading is 7 ms after the previous one.
std::uint32_t FakeTicks() {
  return fake_ticks.fetch_add(7);
}

TEST(Delay, SurvivesCounterWrapAndPumpsEvents) {
  fake_ticks = 0xFFFFFF00u;  // wraps after about 37 calls
  SetTickSource(&FakeTicks);
  test::CountingDispatcher dispatcher;
  int& pumped = dispatcher.pumped;
  Delay(1000);
  SetTickSource(nullptr);
  // 1000 ms at 7 ms a reading: about 143 turns, not a near-immediate return at the wrap.
  EXPECT_GE(pumped, 142);
  EXPECT_LE(pumped, 145);
  pumped = 0;
  // A zero or negative delay returns without pumping.
  Delay(0);
  Delay(-5);
  EXPECT_EQ(pumped, 0);
}

// Counts the waits of a real queue, so a Delay that spins instead of sleeping shows.
class CountingWaits : public QueueDispatcher {
 public:
  // Passes each wait on, so the real queue still sleeps and wakes on posted events.
  void WaitForEvents(std::chrono::milliseconds timeout) override {
    ++waits;
    QueueDispatcher::WaitForEvents(timeout);
  }
  int waits = 0;
};

TEST(Delay, SleepsUntilAnEventOrTheDeadline) {
  CountingWaits ui;
  SetUiDispatcher(&ui);
  bool handled = false;
  // Posts an event 50 ms into the delay, which Delay must run while still waiting the full 300 ms.
  std::thread poster([&ui, &handled] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ui.Post([&handled] { handled = true; });
  });
  const std::uint32_t start = SystemTickCount();
  Delay(300);
  // Unsigned subtraction gives the elapsed ticks even across a counter wrap.
  const std::uint32_t passed = SystemTickCount() - start;
  poster.join();
  SetUiDispatcher(nullptr);
  EXPECT_TRUE(handled);
  EXPECT_GE(passed, 300u);
  // Woken by the event, then by the deadline; a millisecond of rounding may add a turn.
  EXPECT_LE(ui.waits, 4);
}

TEST(CopyFileBlocks, Codes) {
  test::TestHome home;
  const std::string src = home.Root() + "/src.bin";
  const std::string dst = home.Root() + "/dst.bin";
  test::WriteFile(src, "");
  EXPECT_EQ(CopyFileBlocks(src, dst), 0);
  EXPECT_EQ(test::ReadFile(dst), "");

  std::string big(5000, 'x');
  big[4999] = '\x95';
  test::WriteFile(src, big);
  // Spaces around a path are trimmed, and all 5000 bytes, high last byte included, must arrive
  // unchanged.
  EXPECT_EQ(CopyFileBlocks(" " + src + " ", dst), 0);
  EXPECT_EQ(test::ReadFile(dst), big);

  // 1 means source and target are one file once trimmed, 2 an unreadable source, 3 a target that
  // cannot be created, 4 a failed write, as /dev/full reports on every write.
  EXPECT_EQ(CopyFileBlocks(src, "  " + src), 1);
  EXPECT_EQ(CopyFileBlocks(home.Root() + "/missing", dst), 2);
  EXPECT_EQ(CopyFileBlocks(src, home.Root() + "/no/such/folder/x"), 3);
  EXPECT_EQ(CopyFileBlocks(src, "/dev/full"), 4);
}

TEST(CopyFileBlocks, SourceThatIsNoFileLeavesTheTargetAlone) {
  test::TestHome home;
  const std::string dst = home.Root() + "/dst.bin";
  const std::string fifo = home.Root() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // would wait for a writer
  test::WriteFile(dst, "kept");
  // A directory, a FIFO and a device each give 2 before the target is opened, so its contents
  // stay.
  for (const std::string& source : {home.Root(), fifo, std::string("/dev/zero")}) {
    EXPECT_EQ(CopyFileBlocks(source, dst), 2) << source;
    EXPECT_EQ(test::ReadFile(dst), "kept") << source;
  }
}

}  // namespace
}  // namespace nimbalo
