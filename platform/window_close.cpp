#include "platform/window_close.h"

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
                                              const std::string& lowerText) {
  std::vector<std::string> ids;
  for (const std::string& line : SplitLines(listing)) {
    std::size_t pos = 0;
    const std::string id = NextField(line, pos);
    NextField(line, pos);  // desktop
    // Class, machine and title follow; a class may hold blanks, so the test looks at them
    // together.
    if (id.rfind("0x", 0) != 0 || pos >= line.size()) continue;
    if (LowerAscii(line.substr(pos)).find(lowerText) != std::string::npos) ids.push_back(id);
  }
  return ids;
}

void WmctrlWindowCloser::RequestClose(const std::string& lowerText) {
  const std::string listing = RunForOutput({program_, "-l", "-x"});
  for (const std::string& id : WmctrlWindowsToClose(listing, lowerText))
    RunForOutput({program_, "-i", "-c", id});
}

}  // namespace nimbalo
