// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_fetcher_retry_after.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

namespace nimbalo {

namespace {
// An HTTP date in any of its three forms ("Sun, 06 Nov 1994 08:49:37 GMT", "Sunday,
// 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"), as seconds since 1970; none when it
// is not one.
std::optional<std::int64_t> HttpDate(const std::string& text) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char weekday[16] = {};
  char month[4] = {};
  char zone[4] = "GMT";  // the third form names none
  int day = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  const char* c = text.c_str();
  // Each form must take the whole text (%n: how much was read).
  int used = 0;
  const auto whole = [&text, &used](int fields, int expected) {
    return fields == expected && used == static_cast<int>(text.size());
  };
  bool read = whole(std::sscanf(c, "%15[A-Za-z], %2d %3s %4d %2d:%2d:%2d %3s%n", weekday, &day,
                                month, &year, &hour, &minute, &second, zone, &used),
                    8);
  if (!read) {
    used = 0;
    read = whole(std::sscanf(c, "%15[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d %3s%n", weekday, &day,
                             month, &year, &hour, &minute, &second, zone, &used),
                 8);
  }
  if (!read) {
    used = 0;
    std::snprintf(zone, sizeof zone, "GMT");
    read = whole(std::sscanf(c, "%15[A-Za-z] %3s %2d %2d:%2d:%2d %4d%n", weekday, month, &day,
                             &hour, &minute, &second, &year, &used),
                 7);
  }
  if (!read || std::string(zone) != "GMT") return std::nullopt;
  const auto found = std::find_if(kMonths.begin(), kMonths.end(), [&month](const char* name) {
    return std::string(name) == month;
  });
  if (found == kMonths.end()) return std::nullopt;
  // A two-digit year more than 50 years ahead is of the century before.
  if (year < 100) year += year < 70 ? 2000 : 1900;
  if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = static_cast<int>(found - kMonths.begin());
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  return static_cast<std::int64_t>(timegm(&parts));
}
}  // namespace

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
    const auto parsed = HttpDate(std::string(value));
    if (!parsed) return std::nullopt;
    until = std::min<std::int64_t>(*parsed, now + MaxRetryAfterSeconds);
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
