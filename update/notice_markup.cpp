// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/notice_markup.h"

#include <string_view>

#include "platform/ascii_case.h"

namespace nimbalo {

std::vector<MarkupRun> ParseNoticeMarkup(const std::string& text) {
  std::vector<MarkupRun> runs;
  bool bold = false;
  const auto append = [&runs, &bold](std::string_view piece) {
    if (piece.empty()) return;
    // A new run starts only when the style differs from the last run's, so neighbours of one style
    // are joined; for "a[b]b" the scan appends "a" as a plain run, then the tag sets bold, then
    // "b" opens a second, bold run.
    if (runs.empty() || runs.back().Bold != bold) runs.push_back({std::string(), bold});
    runs.back().Text += piece;
  };
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t open = rest.find('[');
    append(rest.substr(0, open));
    // With no '[' left, substr(0, npos) has already appended the whole rest.
    if (open == std::string_view::npos) break;
    rest.remove_prefix(open);
    if (StartsWithIgnoringCase(rest, "[b]")) {
      bold = true;
      rest.remove_prefix(3);
    } else if (StartsWithIgnoringCase(rest, "[]")) {
      bold = false;
      rest.remove_prefix(2);
    } else if (StartsWithIgnoringCase(rest, "[def]")) {
      bold = false;
      rest.remove_prefix(5);
    } else {
      // A '[' that opens no tag is kept as text and the scan moves one byte on, so "[x]" comes out
      // as "[x]": first "[", then "x]" on the next pass.
      append(rest.substr(0, 1));
      rest.remove_prefix(1);
    }
  }
  return runs;
}

}  // namespace nimbalo
