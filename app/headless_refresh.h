// SPDX-License-Identifier: GPL-3.0-or-later
// One weather refresh without a window, for the command-line modes.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace nimbalo {

struct RefreshResult {
  bool Ok = false;
  // On success the status text a window would show; on failure what went wrong, one line
  // per failure.
  std::string Status;
  // The plain-text signature when signatures were generated.
  std::vector<std::string> Signature;
};

// Downloads the chosen station's report, stores and parses it, and with `makeSignatures`
// generates every signature. Messages that a window would show as boxes make the refresh
// fail and become its Status. `timeout` bounds the download (zero: the fetcher's default).
RefreshResult RunHeadlessRefresh(bool makeSignatures,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

// A message box's text and caption as one line: "Caption: text", line breaks turned into
// blanks, and no second caption when the text already starts with it.
std::string MessageLine(const std::string& text, const std::string& caption);

}  // namespace nimbalo
