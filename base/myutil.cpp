// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/myutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/dispatcher.h"

namespace nimbalo {

namespace {
// Null means Delay reads SystemTickCount; Delay also takes null as the sign that real time moves,
// so it may sleep.
TickSource tick_source = nullptr;

// Reads errno when the exception is built, so call it straight after the failing call, before
// anything else can change errno.
[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Closes `fd`, throwing on failure unless an error is already on its way.
void CloseChecked(int fd, const std::string& path) {
  if (::close(fd) != 0) ThrowErrno("Cannot close " + path);
}
}  // namespace

// The steady clock's milliseconds cut to 32 bits. Callers subtract two readings in unsigned
// arithmetic, so the wrap is harmless.
std::uint32_t SystemTickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

void SetTickSource(TickSource source) {
  tick_source = source;
}

void Delay(int milliseconds) {
  if (milliseconds <= 0) return;
  // Picks the clock once for the whole wait, so start and every later reading come from the same
  // counter.
  const TickSource ticks = tick_source != nullptr ? tick_source : &SystemTickCount;
  const std::uint32_t start = ticks();
  const auto wanted = static_cast<std::uint32_t>(milliseconds);
  // Sleeps between events instead of spinning: the events are still handled as they come.
  // An injected tick source is a test's clock, which real time does not move: then each turn
  // only handles what is queued.
  const bool real_time = tick_source == nullptr;
  // The unsigned difference survives a wrap: start 4294967290 and a later reading of 10 give
  // passed = 16.
  for (auto passed = static_cast<std::uint32_t>(ticks() - start); passed < wanted;
       passed = static_cast<std::uint32_t>(ticks() - start)) {
    // Sleeps for at most the time still wanted; with a test's clock it waits 0 ms, handling only
    // what is queued, and loops until the test moves the clock.
    UiDispatcher().WaitForEvents(std::chrono::milliseconds(real_time ? wanted - passed : 0));
  }
}

// Blanks count as hex digits, so "0A FF" and even "   " are accepted.
bool IsHex(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const bool ok =
        c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!ok) return false;
  }
  return true;
}

// The minute and second are not zero-padded, so a name is 5 to 8 characters long.
std::string RandomName() {
  std::string name;
  name += static_cast<char>('a' + std::rand() % 26);
  name += static_cast<char>('a' + std::rand() % 26);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  name += std::to_string(local.tm_min);
  name += std::to_string(local.tm_sec);
  name += std::to_string(std::rand() % 100);
  return name;
}

std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement) {
  if (search.empty()) return text;
  std::string out;
  std::size_t from = 0;
  // The search resumes after the matched text in the original, never inside the replacement: "aaa"
  // with "aa" replaced by "b" gives "ba".
  for (std::size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
    out.append(text, from, at - from);
    out += replacement;
    from = at + search.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::vector<std::string>& ReplaceInList(std::vector<std::string>& lines, const std::string& search,
                                        const std::string& replacement) {
  // An empty search would find a match at every position, so it is refused here, as in ReplaceAll.
  if (search.empty()) return lines;
  for (auto& line : lines)
    line = ReplaceAll(line, search, replacement);
  return lines;
}

std::string StripLeading(const std::string& text, char c) {
  // A text made only of `c`, or an empty text, gives "".
  const auto first = text.find_first_not_of(c);
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string StripTrailing(const std::string& text, char c) {
  const auto last = text.find_last_not_of(c);
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimChar(const std::string& text, char c) {
  return StripTrailing(StripLeading(text, c), c);
}

std::string RemoveChar(const std::string& text, char c) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    if (ch != c) out += ch;
  }
  return out;
}

// An empty text passes, because the loop never runs.
bool IsNumeric(const std::string& text) {
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the value stays far inside long long. "2147483647" passes,
    // "2147483648" fails, and leading zeros are allowed.
    if (value > 2147483647LL) return false;
  }
  return true;
}

int CopyFileBlocks(const std::string& source, const std::string& target) {
  const std::string from = TrimChar(source, ' ');
  const std::string to = TrimChar(target, ' ');
  // Only the trimmed texts are compared; two spellings of one file are not recognised.
  if (from == to) return 1;
  // Only a regular file is a source: a folder cannot be read, a FIFO would wait for a writer
  // (hence non-blocking) and a device may never end. Checked before the target is touched.
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (in < 0) return 2;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return 2;
  }
  // Truncates an existing target. The mode 0644 is reduced by the process umask.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return 3;
  }
  char buffer[2048];
  bool complete = true;
  try {
    for (;;) {
      // A read interrupted by a signal is retried, not treated as an error.
      const ssize_t got = ::read(in, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        ThrowErrno("Cannot read " + from);
      }
      if (got == 0) break;
      // Out of space is not thrown: put is then negative, below got, and the copy ends as
      // incomplete.
      ssize_t put = ::write(out, buffer, static_cast<std::size_t>(got));
      if (put < 0 && errno != ENOSPC) ThrowErrno("Cannot write " + to);
      // A short write is not resumed; the target keeps what was written and the result is 4.
      if (put < got) {
        complete = false;
        break;
      }
    }
  } catch (...) {
    ::close(in);
    ::close(out);
    // Both descriptors are closed before the error goes on; the partly written target stays.
    throw;
  }
  // The source's close result is kept but thrown only after the target is closed, so neither
  // descriptor stays open.
  const int in_closed = ::close(in);
  CloseChecked(out, to);
  if (in_closed != 0) ThrowErrno("Cannot close " + from);
  return complete ? 0 : 4;
}

}  // namespace nimbalo
