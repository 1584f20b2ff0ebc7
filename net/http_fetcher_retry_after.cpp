// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_fetcher_retry_after.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace nimbalo {

std::optional<std::int64_t> RetryAfterUntil(std::string_view value, std::int64_t now) {
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
  std::int64_t until = 0;
  if (value.find_first_not_of("0123456789") == std::string_view::npos) {
    // Digits past a day's worth all mean the longest wait; no overflow.
    std::int64_t seconds = 0;
    for (const char digit : value) {
      seconds = std::min<std::int64_t>(seconds * 10 + (digit - '0'), MaxRetryAfterSeconds);
    }
    until = now + seconds;
  } else {
    const std::string date(value);
    const time_t parsed = curl_getdate(date.c_str(), nullptr);
    if (parsed == -1) return std::nullopt;
    until = std::min<std::int64_t>(parsed, now + MaxRetryAfterSeconds);
  }
  if (until <= now) return std::nullopt;
  return until;
}

std::string ServerOfUrl(std::string_view url) {
  const std::size_t scheme = url.find("://");
  const std::size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  std::string server(url.substr(0, url.find_first_of("/?#", hostStart)));
  if (scheme == std::string_view::npos) server = "http://" + server;
  std::transform(server.begin(), server.end(), server.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return server;
}

}  // namespace nimbalo
