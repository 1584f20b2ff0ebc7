// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_fetcher_retry_after.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

TEST(RetryAfter, SecondsOrAnHttpDate) {
  // 2015-10-21 07:28:00 UTC.
  constexpr std::int64_t kDate = 1445412480;
  struct Case {
    const char* value;
    std::int64_t now;
    std::optional<std::int64_t> until;
  };
  // Seconds are trimmed, and a huge count is capped at now + MaxRetryAfterSeconds; the three HTTP
  // date forms are accepted; a date at or before now, zero, negative, fractional, word or empty
  // values give nullopt; a date 3 × Max ahead is capped to now + Max.
  const Case cases[] = {
      {"120", 1000, 1120},
      {" 60 ", 1000, 1060},
      {"0", 1000, std::nullopt},
      {"99999999999999999999999", 1000, 1000 + MaxRetryAfterSeconds},
      {"Wed, 21 Oct 2015 07:28:00 GMT", kDate - 90, kDate},
      {"Wednesday, 21-Oct-15 07:28:00 GMT", kDate - 90, kDate},
      {"Wed Oct 21 07:28:00 2015", kDate - 90, kDate},
      {"Wed, 21 Oct 2015 07:28:00 GMT", kDate, std::nullopt},
      {"Wed, 21 Oct 2015 07:28:00 GMT", kDate - 3 * MaxRetryAfterSeconds,
       kDate - 2 * MaxRetryAfterSeconds},
      {"-5", 1000, std::nullopt},
      {"1.5", 1000, std::nullopt},
      {"soon", 1000, std::nullopt},
      {"", 1000, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RetryAfterUntil(c.value, c.now), c.until) << c.value;
  }
}

TEST(RetryAfter, ServerOfUrl) {
  // The host is lowercased and the path dropped; the scheme is kept.
  EXPECT_EQ(ServerOfUrl("https://TGFTP.example.gov/data/KEET.TXT"), "https://tgftp.example.gov");
  EXPECT_EQ(ServerOfUrl("http://127.0.0.1:8080/obs/KEET.TXT?x"), "http://127.0.0.1:8080");
  EXPECT_EQ(ServerOfUrl("example.org/obs/"), "http://example.org");
}

}  // namespace
}  // namespace nimbalo
