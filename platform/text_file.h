// SPDX-License-Identifier: GPL-3.0-or-later
// Text files as the program reads them: bytes unchanged, lines ending at CR, LF or CR LF.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbalo {

// The text split into lines; a line ends at CR, at LF or at CR LF, and a break at the very
// end does not start another line ("" has no lines, "\r\n" one empty line).
std::vector<std::string> SplitLines(std::string_view text);
// Where the first CR or LF at or after `from` is; npos when there is none. (A plain scan: the
// library's find_first_of looks each byte up in the set with a call of its own.)
std::size_t FindLineBreak(std::string_view text, std::size_t from);
// Local files read whole (templates, cookie files, observation reports) are small; one of
// several megabytes is a mistake, and reading a huge or endless one would exhaust memory.
inline constexpr std::size_t kMaxTextFileSize = 4 * 1024 * 1024;

// The whole file; none when it cannot be read, is not a regular file (a folder, a FIFO, a
// device) or holds more than kMaxTextFileSize bytes. Then `whyNot`, when given, says why in
// a few words: "not a regular file", "larger than 4 MB" or the system's reason.
std::optional<std::string> ReadFileBytes(const std::string& path, std::string* whyNot = nullptr);
// The lines of a file; none when ReadFileBytes gives nothing.
std::vector<std::string> ReadLines(const std::string& path);

}  // namespace nimbalo
