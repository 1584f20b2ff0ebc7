// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/update_info.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include "platform/encoding.h"
#include "platform/trim_blanks.h"

namespace nimbalo {

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Position just past "#name" + `suffix` (ASCII case ignored), or npos.
std::size_t FindTag(const std::string& text, const std::string& name, const std::string& suffix) {
  const std::string tag = "#" + name + suffix;
  const auto same = [](char a, char b) { return Lower(a) == Lower(b); };
  // The search compares each byte through Lower, so "#Version=" matches the tag "#version=", and
  // the first match in the text wins.
  const auto at = std::search(text.begin(), text.end(), tag.begin(), tag.end(), same);
  if (at == text.end()) return std::string::npos;
  return static_cast<std::size_t>(at - text.begin()) + tag.size();
}

std::string SingleLineValue(const std::string& text, std::size_t start) {
  const std::size_t end = text.find_first_of("\r\n", start);
  // When no line break follows, npos is passed as the length and the value runs to the end of the
  // text; otherwise its length is end - start.
  return std::string(TrimBlanks(text.substr(start, end == std::string::npos ? end : end - start)));
}

std::string MultiLineValue(const std::string& text, std::size_t start) {
  // Depth starts at 1 for the brace already passed in "={", so for the value text "a{b}c}" the
  // inner pair goes up to 2 and back to 1, and the final "}" returns "a{b}c".
  int depth = 1;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth == 0) {
      return text.substr(start, i - start);
    }
  }
  // An opening brace that is never matched takes the rest of the text.
  return text.substr(start);
}

// Every tag of a text found in one pass: for each lower-cased name, where the value of its
// first "#name=" and of its first "#name={" starts. A name holds neither "#" nor "=", so the
// scan from one "#" ends at the next and each byte is looked at once.
class TagIndex {
 public:
  explicit TagIndex(const std::string& text) {
    std::size_t at = text.find('#');
    while (at != std::string::npos) {
      // A name runs up to the next "=" or "#"; when "#" comes first, the earlier "#" began no tag
      // and the scan restarts at the new one.
      const std::size_t end = text.find_first_of("#=", at + 1);
      if (end == std::string::npos) break;
      if (text[end] == '=') {
        std::string name = text.substr(at + 1, end - at - 1);
        for (char& c : name)
          c = Lower(c);
        // For "#message={", both starts are kept: the multi-line one past the brace and the
        // single-line one just after "=". try_emplace keeps each name's first position, as FindTag
        // returns the first match.
        if (end + 1 < text.size() && text[end + 1] == '{') multi_.try_emplace(name, end + 2);
        single_.try_emplace(std::move(name), end + 1);
        // The next tag is sought from just past "=", so any "#" in a value is looked at as well.
        at = text.find('#', end + 1);
      } else {
        at = end;
      }
    }
  }

  std::size_t Single(const std::string& name) const { return Find(single_, name); }
  std::size_t Multi(const std::string& name) const { return Find(multi_, name); }

 private:
  static std::size_t Find(const std::unordered_map<std::string, std::size_t>& tags,
                          const std::string& name) {
    const auto found = tags.find(name);
    return found == tags.end() ? std::string::npos : found->second;
  }

  std::unordered_map<std::string, std::size_t> single_, multi_;
};

}  // namespace

std::string UpdateInfoText(const std::string& body) {
  std::string_view text = body;
  // The UTF-8 byte-order mark's three bytes are dropped before the encoding check.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (IsUtf8(text)) return Utf8ToCp1252(text);
  return std::string(text);
}

std::string SingleLineTag(const std::string& text, const std::string& name) {
  const std::size_t start = FindTag(text, name, "=");
  return start == std::string::npos ? std::string() : SingleLineValue(text, start);
}

std::string MultiLineTag(const std::string& text, const std::string& name) {
  const std::size_t start = FindTag(text, name, "={");
  return start == std::string::npos ? std::string() : MultiLineValue(text, start);
}

UpdateInfo ParseUpdateInfo(const std::string& text) {
  // One scan serves every lookup below; the names asked for are lower-case, as the index's keys
  // are.
  const TagIndex tags(text);
  const auto single = [&](const std::string& name) {
    const std::size_t start = tags.Single(name);
    return start == std::string::npos ? std::string() : SingleLineValue(text, start);
  };
  UpdateInfo info;
  info.Version = single("version");
  info.Date = single("date");
  // "#url" and "#url0" are taken first, each only when its value is not empty.
  for (const char* name : {"url", "url0"}) {
    if (std::string address = single(name); !address.empty()) {
      info.Addresses.push_back(std::move(address));
    }
  }
  // The numbered tags continue from one above the count found so far: with "#url" and "#url0" both
  // present the loop asks for "#url3" first, and with "#url" alone it asks for "#url2".
  for (std::size_t n = info.Addresses.size() + 1;; ++n) {
    std::string address = single("url" + std::to_string(n));
    // The first missing or empty numbered tag ends the list.
    if (address.empty()) break;
    info.Addresses.push_back(std::move(address));
  }
  // The message is taken only from the "={" form; a plain "#message=" line is not read.
  if (const std::size_t start = tags.Multi("message"); start != std::string::npos) {
    info.Message = MultiLineValue(text, start);
  }
  info.Method = single("method");
  return info;
}

}  // namespace nimbalo
