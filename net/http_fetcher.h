// SPDX-License-Identifier: GPL-3.0-or-later
// The program's HTTP download component: one GET per Fetch on a worker thread, its outcome
// reported as exactly one event on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "net/http_request.h"
#include "platform/dispatcher.h"

namespace nimbalo {

class CurlConnections;

// From now on every transfer of every component runs in a child `program --http-transfer`
// (empty: in this process, the default). On the user-interface thread, before any Fetch.
void SetHttpTransferProgram(std::string program);

class HttpFetcher : public HttpRequestSettings {
 public:
  // The body passed to OnDone, OnHTTPError and OnConnLost is valid only during the call.
  using DoneEvent = std::function<void(HttpFetcher& sender, const std::string& contentType,
                                       std::int64_t fileSize, const std::string& stream)>;
  using HTTPErrorEvent =
      std::function<void(HttpFetcher& sender, int errorCode, const std::string& stream)>;
  using ConnLostEvent =
      std::function<void(HttpFetcher& sender, const std::string& contentType, std::int64_t fileSize,
                         std::int64_t bytesRead, const std::string& stream)>;
  using NotifyEvent = std::function<void(HttpFetcher& sender)>;
  using WaitTimeoutEvent = std::function<void(HttpFetcher& sender, bool& terminateThread)>;

  // Events are delivered through `dispatcher`, which must outlive the component.
  explicit HttpFetcher(Dispatcher& dispatcher = UiDispatcher());
  ~HttpFetcher();
  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;

  // Starts a transfer and returns true; false, doing nothing, while one runs (also from inside
  // an outcome event). With `forceWait` or WaitThread it returns only when the outcome event
  // has been raised, running the dispatcher's events meanwhile; when WaitTimeout (ms, 0 = no
  // limit) passes first, OnWaitTimeoutExpired decides: stop the transfer without an outcome
  // event and return false, or return true and let it run on.
  bool Fetch(bool forceWait);
  // From Fetch until its outcome event has returned.
  bool Busy() const { return busy_; }
  // A header of the last transfer's final response (name case-insensitive), from its outcome
  // event on; empty when it had none.
  std::string ResponseHeader(std::string_view name) const;

  bool WaitThread = false;
  int WaitTimeout = 0;

  // Exactly one of these per transfer: OnDone (status 200/206, body complete), OnConnLost
  // (200/206, body short or cut off), OnHostUnreachable (no status), OnHTTPError (any other
  // status); then OnAnyError unless OnDone. An error thrown by a handler is caught and goes
  // to OnAnyError instead; one thrown by OnAnyError is dropped. Destroying the component
  // during a transfer stops it without an event.
  DoneEvent OnDone;
  HTTPErrorEvent OnHTTPError;
  ConnLostEvent OnConnLost;
  NotifyEvent OnHostUnreachable;
  // Never raised by a fetch into memory; kept for handlers that expect them.
  NotifyEvent OnOutputFileError;
  NotifyEvent OnDoneInterrupted;
  NotifyEvent OnAborted;
  WaitTimeoutEvent OnWaitTimeoutExpired;
  NotifyEvent OnAnyError;

 private:
  struct Transfer;

  static void Work(std::shared_ptr<Transfer> transfer, Dispatcher& dispatcher,
                   CurlConnections* connections);
  bool WaitForOutcome(const std::shared_ptr<Transfer>& transfer);
  void Complete(Transfer& transfer);
  void RaiseOutcome(const Transfer& transfer);
  void StopTransfer();

  Dispatcher& dispatcher_;
  // Made by the first transfer run in this process.
  std::unique_ptr<CurlConnections> connections_;
  bool busy_ = false;
  std::vector<std::pair<std::string, std::string>> response_headers_;
  std::shared_ptr<Transfer> transfer_;
  std::thread worker_;
};

}  // namespace nimbalo
