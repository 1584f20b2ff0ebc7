// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_fetcher.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <utility>

#include "net/http_transfer.h"
#include "net/http_transfer_child.h"
#include "platform/ascii_case.h"

namespace nimbalo {

namespace {
// The program that runs each transfer; empty: this process.
std::string& TransferProgram() {
  static std::string program;
  return program;
}
}  // namespace

void SetHttpTransferProgram(std::string program) {
  TransferProgram() = std::move(program);
}

struct HttpFetcher::Transfer {
  Transfer(const HttpRequestSettings& settings, HttpFetcher* component, std::string child)
      : request(settings), program(std::move(child)), owner(component) {}

  const HttpRequestSettings request;
  const std::string program;  // runs the transfer; empty: this process
  // The component while it still wants the outcome; cleared on the user-interface thread when
  // it is destroyed or gives the transfer up.
  std::atomic<HttpFetcher*> owner;
  std::atomic<bool> cancel{false};

  // Written by the worker before it posts the completion.
  HttpTransferResult result;

  // User-interface thread only.
  bool completed = false;

  std::mutex mutex;
  std::condition_variable posted;
  bool completionPosted = false;
};

HttpFetcher::HttpFetcher(Dispatcher& dispatcher) : dispatcher_(dispatcher) {}

HttpFetcher::~HttpFetcher() {
  StopTransfer();
}

void HttpFetcher::StopTransfer() {
  if (transfer_ != nullptr) {
    transfer_->owner.store(nullptr);
    transfer_->cancel.store(true);
    if (connections_ != nullptr) connections_->Wake();
  }
  if (worker_.joinable()) worker_.join();
  transfer_.reset();
  busy_ = false;
}

bool HttpFetcher::Fetch(bool forceWait) {
  if (busy_) return false;
  // The previous worker has posted its completion and is ending.
  if (worker_.joinable()) worker_.join();
  response_headers_.clear();
  auto transfer = std::make_shared<Transfer>(*this, this, TransferProgram());
  // libcurl is loaded here, by the first transfer run in this process.
  if (transfer->program.empty() && connections_ == nullptr)
    connections_ = std::make_unique<CurlConnections>();
  worker_ = std::thread(&HttpFetcher::Work, transfer, std::ref(dispatcher_), connections_.get());
  transfer_ = transfer;
  busy_ = true;
  if (!forceWait && !WaitThread) return true;
  return WaitForOutcome(transfer);
}

void HttpFetcher::Work(std::shared_ptr<Transfer> transfer, Dispatcher& dispatcher,
                       CurlConnections* connections) {
  Transfer& t = *transfer;
  try {
    if (t.program.empty()) {
      RunHttpTransfer(t.request, t.cancel, *connections, t.result);
    } else if (!t.request.WorkOffline) {  // offline, it ends as an unreachable host at once
      RunHttpTransferInChild(t.program, t.request, t.cancel, t.result);
    }
  } catch (...) {
    t.result.success = false;
  }
  if (t.cancel.load()) return;

  dispatcher.Post([transfer] {
    if (HttpFetcher* owner = transfer->owner.load()) owner->Complete(*transfer);
  });
  {
    std::lock_guard lock(t.mutex);
    t.completionPosted = true;
  }
  t.posted.notify_all();
}

void HttpFetcher::RaiseOutcome(const Transfer& transfer) {
  const HttpTransferResult& t = transfer.result;
  const auto bytesRead = static_cast<std::int64_t>(t.body.size());
  if (t.success) {
    if (OnDone) OnDone(*this, t.contentType, bytesRead, t.body);
  } else if (t.status == 200 || t.status == 206) {
    if (OnConnLost) OnConnLost(*this, t.contentType, t.announcedSize, bytesRead, t.body);
  } else if (t.status == -1) {
    if (OnHostUnreachable) OnHostUnreachable(*this);
  } else {
    if (OnHTTPError) OnHTTPError(*this, t.status, t.body);
  }
}

std::string HttpFetcher::ResponseHeader(std::string_view name) const {
  for (const auto& [key, value] : response_headers_) {
    if (EqualsIgnoringCase(key, name)) return value;
  }
  return {};
}

void HttpFetcher::Complete(Transfer& t) {
  response_headers_ = std::move(t.result.headers);
  bool handlerFailed = false;
  try {
    RaiseOutcome(t);
  } catch (...) {
    handlerFailed = true;
  }
  if (t.owner.load() != this) return;  // a handler destroyed the component
  if (handlerFailed || !t.result.success) {
    try {
      if (OnAnyError) OnAnyError(*this);
    } catch (...) {
    }
    if (t.owner.load() != this) return;
  }
  t.completed = true;
  transfer_.reset();
  busy_ = false;
}

bool HttpFetcher::WaitForOutcome(const std::shared_ptr<Transfer>& transfer) {
  using Clock = std::chrono::steady_clock;
  // Measured from the start: a stream of unrelated events must not postpone it for ever.
  const bool limited = WaitTimeout > 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(WaitTimeout);
  constexpr auto slice = std::chrono::milliseconds(10);
  for (;;) {
    dispatcher_.ProcessEvents();
    // Ended, or the component was destroyed by an event that just ran.
    if (transfer->completed || transfer->owner.load() != this) return true;
    if (limited && Clock::now() >= deadline) {
      bool terminate = true;
      try {
        if (OnWaitTimeoutExpired) OnWaitTimeoutExpired(*this, terminate);
      } catch (...) {
      }
      if (transfer->owner.load() != this) return false;
      if (!terminate) return true;
      StopTransfer();
      return false;
    }
    std::unique_lock lock(transfer->mutex);
    if (transfer->completionPosted) {
      // Already queued: the next round runs it, unless the dispatcher serves another thread.
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      const auto until = limited ? std::min(deadline, Clock::now() + slice) : Clock::now() + slice;
      transfer->posted.wait_until(lock, until, [&] { return transfer->completionPosted; });
    }
  }
}

}  // namespace nimbalo
