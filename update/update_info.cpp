#include "update/update_info.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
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

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    i += length;
  }
  return true;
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
