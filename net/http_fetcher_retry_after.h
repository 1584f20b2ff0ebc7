// SPDX-License-Identifier: GPL-3.0-or-later
// A server's "come back later": the Retry-After header of a 429 or 503 answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbalo {

// A longer wait is cut to this: a mistaken header must not stop the downloads for good.
inline constexpr std::int64_t MaxRetryAfterSeconds = 24 * 60 * 60;

// The time (seconds since the epoch) before which the server wants no request, from a
// Retry-After value: a number of seconds after `now`, or an HTTP date. None for a value that
// is neither, or names no time after `now`.
std::optional<std::int64_t> RetryAfterUntil(std::string_view value, std::int64_t now);

// The part of `url` that names the server ("https://host:port"), in lower case.
std::string ServerOfUrl(std::string_view url);

}  // namespace nimbalo
