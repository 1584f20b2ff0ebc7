// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_close.h"

#include <unistd.h>

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/process.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {

// The next blank-separated field of `line` from `pos`; `pos` moves past it.
std::string NextField(const std::string& line, std::size_t& pos) {
  const std::size_t start = std::min(line.find_first_not_of(" \t", pos), line.size());
  pos = std::min(line.find_first_of(" \t", start), line.size());
  return line.substr(start, pos - start);
}

}  // namespace

std::vector<std::string> WmctrlWindowsToClose(const std::string& listing,
                                              const std::string& lowerText,
                                              const std::string& host) {
  std::vector<std::string> ids;
  for (const std::string& line : SplitLines(listing)) {
    std::size_t pos = 0;
    const std::string id = NextField(line, pos);
    NextField(line, pos);  // desktop
    if (id.rfind("0x", 0) != 0 || pos >= line.size()) continue;
    // A class may hold blanks: it ends before the machine field, this machine or "N/A" for a
    // local window; for any other, at its first blank.
    const std::size_t start = std::min(line.find_first_not_of(" \t", pos), line.size());
    std::size_t end = std::string::npos;
    for (std::size_t at = start, field_end; at < line.size(); at = field_end) {
      at = line.find_first_not_of(" \t", at);
      if (at == std::string::npos) break;
      field_end = std::min(line.find_first_of(" \t", at), line.size());
      const std::string field = line.substr(at, field_end - at);
      if (at > start && (field == host || field == "N/A")) {
        end = at;
        break;
      }
    }
    if (end == std::string::npos) end = line.find_first_of(" \t", start);
    const std::string windowClass = LowerAscii(line.substr(start, end - start));
    if (windowClass.find(lowerText) != std::string::npos) ids.push_back(id);
  }
  return ids;
}

void WmctrlWindowCloser::RequestClose(const std::string& lowerText) {
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const std::string listing = RunForOutput({program_, "-l", "-x"});
  for (const std::string& id : WmctrlWindowsToClose(listing, lowerText, host))
    RunForOutput({program_, "-i", "-c", id});
}

}  // namespace nimbalo
