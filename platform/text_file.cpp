// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/encoding.h"

namespace nimbalo {

// Stops at whichever of CR or LF comes first. For "ab\r\n" from 0 it gives 2, the CR.
std::size_t FindLineBreak(std::string_view text, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == '\r' || text[at] == '\n') return at;
  }
  return std::string_view::npos;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = FindLineBreak(text, start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
    // CR followed by LF is one break, so "a\r\nb" gives "a","b", while "a\n\rb" gives "a","","b".
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

// The fail lambda stores the reason when asked and gives nullopt. st_size serves only for the
// first size check and the reserve; the limit is checked again while reading.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* whyNot) {
  const auto fail = [whyNot](const std::string& reason) -> std::optional<std::string> {
    if (whyNot) *whyNot = reason;
    return std::nullopt;
  };
  // strerror text is converted to Windows-1252, the encoding the program's strings use.
  const auto system_reason = [] { return Utf8ToCp1252(std::strerror(errno)); };
  const std::string too_large =
      "larger than " + std::to_string(kMaxTextFileSize / (1024 * 1024)) + " MB";
  // Non-blocking, so that a FIFO fails the type check below instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail(system_reason());
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxTextFileSize) {
    ::close(fd);
    return fail(too_large);
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried instead of being reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The reason is taken before close, which may change errno.
      const std::string reason = system_reason();
      ::close(fd);
      return fail(reason);
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(n) > kMaxTextFileSize) {
      ::close(fd);
      return fail(too_large);
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::vector<std::string> ReadLines(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  return bytes ? SplitLines(*bytes) : std::vector<std::string>();
}

}  // namespace nimbalo
