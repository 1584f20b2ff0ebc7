// SPDX-License-Identifier: GPL-3.0-or-later
// A transfer run in a child process of the program: the desktop program hands each download
// to `PROGRAM --http-transfer` over a socket, so libcurl and the TLS stack are only ever
// loaded in a process that ends with the transfer.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_request.h"
#include "net/http_transfer.h"

namespace nimbalo {

// The argument, alone on the command line, that makes the program serve one transfer.
inline constexpr std::string_view kHttpTransferArgument = "--http-transfer";

// The request and the result as they travel between the two processes.
std::string EncodeHttpRequest(const HttpRequestSettings& request);
std::optional<HttpRequestSettings> DecodeHttpRequest(std::string_view data);
std::string EncodeHttpResult(const HttpTransferResult& result);
std::optional<HttpTransferResult> DecodeHttpResult(std::string_view data);

// Runs the transfer in a child `program --http-transfer` until it ends, or until `cancel` is
// set (looked at every 50 ms; the child is then killed). A child that cannot be started, or
// that ends without a whole result, leaves `result` with no status: an unreachable host.
void RunHttpTransferInChild(const std::string& program, const HttpRequestSettings& request,
                            const std::atomic<bool>& cancel, HttpTransferResult& result);

// The child's side: reads the request from `in` to its end, runs it, writes the result to
// `out`. The exit code: 0, or 2 for a request it cannot read.
int ServeHttpTransfer(int in, int out);

}  // namespace nimbalo
