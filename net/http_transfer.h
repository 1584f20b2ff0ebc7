// SPDX-License-Identifier: GPL-3.0-or-later
// One HTTP transfer with libcurl, start to end, in the calling thread: what the download
// component's worker runs, in the program itself or in a child process of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/http_request.h"

namespace nimbalo {

struct HttpTransferResult {
  int status = -1;  // the final response's status; -1: none came
  // Status 200/206 and the whole announced body received.
  bool success = false;
  std::string contentType;
  std::int64_t announcedSize = 0;  // 0 when not announced
  std::string body;
  // The header lines of the final response, in order.
  std::vector<std::pair<std::string, std::string>> headers;
};

// Connections left open by one transfer for the next of the same owner. Any thread, one
// transfer at a time; Wake from any thread.
class CurlConnections {
 public:
  CurlConnections();
  ~CurlConnections();
  CurlConnections(const CurlConnections&) = delete;
  CurlConnections& operator=(const CurlConnections&) = delete;

  // Makes a running transfer look at its cancel flag at once.
  void Wake();

 private:
  friend void RunHttpTransfer(const HttpRequestSettings&, const std::atomic<bool>&,
                              CurlConnections&, HttpTransferResult&);
  void* multi_ = nullptr;
};

// Runs the transfer `request` describes until it ends or `cancel` is set, into `result`.
// Without libcurl, or offline, it ends with no status (an unreachable host).
void RunHttpTransfer(const HttpRequestSettings& request, const std::atomic<bool>& cancel,
                     CurlConnections& connections, HttpTransferResult& result);

}  // namespace nimbalo
