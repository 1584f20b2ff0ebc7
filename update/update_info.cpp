#include "update/update_info.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/encoding.h"
#include "platform/trim_blanks.h"

namespace nimbalo {

namespace {

// Position just past "#name" + `suffix` (ASCII case ignored), or npos.
std::size_t FindTag(const std::string& text, const std::string& name, const std::string& suffix) {
  const std::string tag = "#" + name + suffix;
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  const auto at = std::search(text.begin(), text.end(), tag.begin(), tag.end(), same);
  if (at == text.end()) return std::string::npos;
  return static_cast<std::size_t>(at - text.begin()) + tag.size();
}

}  // namespace

std::string UpdateInfoText(const std::string& body) {
  std::string_view text = body;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (IsUtf8(text)) return Utf8ToCp1252(text);
  return std::string(text);
}

std::string SingleLineTag(const std::string& text, const std::string& name) {
  const std::size_t start = FindTag(text, name, "=");
  if (start == std::string::npos) return {};
  const std::size_t end = text.find_first_of("\r\n", start);
  return std::string(TrimBlanks(text.substr(start, end == std::string::npos ? end : end - start)));
}

std::string MultiLineTag(const std::string& text, const std::string& name) {
  const std::size_t start = FindTag(text, name, "={");
  if (start == std::string::npos) return {};
  int depth = 1;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth == 0) {
      return text.substr(start, i - start);
    }
  }
  return text.substr(start);
}

UpdateInfo ParseUpdateInfo(const std::string& text) {
  UpdateInfo info;
  info.Version = SingleLineTag(text, "version");
  info.Date = SingleLineTag(text, "date");
  for (const char* name : {"url", "url0"}) {
    if (std::string address = SingleLineTag(text, name); !address.empty()) {
      info.Addresses.push_back(std::move(address));
    }
  }
  for (std::size_t n = info.Addresses.size() + 1;; ++n) {
    std::string address = SingleLineTag(text, "url" + std::to_string(n));
    if (address.empty()) break;
    info.Addresses.push_back(std::move(address));
  }
  info.Message = MultiLineTag(text, "message");
  info.Method = SingleLineTag(text, "method");
  return info;
}

}  // namespace nimbalo
