// SPDX-License-Identifier: GPL-3.0-or-later
// The update-information file the maker publishes: plain text with "#name=value" tags.
#pragma once

#include <string>
#include <vector>

namespace nimbalo {

struct UpdateInfo {
  std::string Version;  // "#version"
  std::string Date;     // "#date"; versions are compared by number, so it is only read
  // "#url", "#url0", then "#url" + n from one above the count found so far up to the first
  // missing number.
  std::vector<std::string> Addresses;
  std::string Message;  // "#message={...}"
  std::string Method;   // "#method": "2" opens the first address
};

// The value of the single-line tag "#`name`=": the tag is found without regard to case,
// its value runs to the end of that line and loses surrounding blanks and tabs. Empty when
// the tag is missing.
std::string SingleLineTag(const std::string& text, const std::string& name);

// The value of the multi-line tag "#`name`={...}": everything between the braces, line
// breaks included. Braces inside the value that pair up are part of it; when the opening
// brace is never matched, the value runs to the end of the text.
std::string MultiLineTag(const std::string& text, const std::string& name);

// The file's bytes as the program's Windows-1252 text: a UTF-8 byte-order mark is dropped, a
// file that is valid UTF-8 is converted, anything else is taken as Windows-1252 already.
std::string UpdateInfoText(const std::string& body);

// `text` as returned by UpdateInfoText.
UpdateInfo ParseUpdateInfo(const std::string& text);

}  // namespace nimbalo
