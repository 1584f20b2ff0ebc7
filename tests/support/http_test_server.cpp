// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/http_test_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/trim_blanks.h"

namespace nimbalo::test {

namespace {

// Supplies the reason phrase for the status line. Any code not listed gets the generic word
// "Status".
std::string ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 404:
      return "Not Found";
    case 407:
      return "Proxy Authentication Required";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

// Compares ASCII case-insensitively. Because both ends of both ranges are given, strings of
// different lengths never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// Only Content-Type is stored here; ServeConnection adds Content-Length when it sends the
// response.
HttpTestResponse HttpTestResponse::Text(int status, std::string body, std::string contentType) {
  HttpTestResponse response;
  response.status = status;
  response.body = std::move(body);
  response.headers.emplace_back("Content-Type", std::move(contentType));
  return response;
}

HttpTestResponse HttpTestResponse::Redirect(int status, std::string location) {
  HttpTestResponse response;
  response.status = status;
  response.headers.emplace_back("Location", std::move(location));
  return response;
}

// Returns the first matching header in the order received.
std::optional<std::string> HttpTestRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (EqualsIgnoringCase(key, name)) return value;
  return std::nullopt;
}

// Each accepted connection runs ServeConnection on its own listener thread. The listener is the
// last member, so it starts accepting only after the routes and mutex exist.
HttpTestServer::HttpTestServer()
    : listener_([this](int fd, int number) { ServeConnection(fd, number); }) {}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(listener_.Port()) + path;
}

// Replaces any earlier response for the same target. ResponseFor consults the routes before the
// handler.
void HttpTestServer::Serve(const std::string& target, HttpTestResponse response) {
  std::lock_guard lock(mutex_);
  routes_[target] = std::move(response);
}

void HttpTestServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

// Hold compares releases_ with its value when the hold began. One Release therefore frees every
// response held at that moment, but not one held afterwards.
void HttpTestServer::Release() {
  ++releases_;
}

std::vector<HttpTestRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t HttpTestServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

int HttpTestServer::ConnectionCount() const {
  return listener_.ConnectionCount();
}

int HttpTestServer::AbandonedCount() const {
  std::lock_guard lock(mutex_);
  return abandoned_;
}

// Polls every 5 ms. It returns false only after a failed check that finds the deadline already
// passed.
bool HttpTestServer::WaitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// `buffer` carries bytes past this request over to the next call, so pipelined requests on a
// kept-alive connection are not lost. A false result ends the connection.
bool HttpTestServer::ReadRequest(int fd, std::string& buffer, HttpTestRequest& request) {
  std::size_t headEnd;
  char chunk[4096];
  while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
    pollfd waiting{fd, POLLIN, 0};
    if (listener_.Stopping()) return false;
    // Polling in slices lets a stopping listener be noticed. A timeout or poll error simply loops.
    if (::poll(&waiting, 1, PollSliceMs) <= 0) continue;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  // For "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", headEnd is 24 and headBytes is 28.
  const std::string head = buffer.substr(0, headEnd);
  buffer.erase(0, headEnd + 4);
  request.headBytes = headEnd + 4;

  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t firstBlank = requestLine.find(' ');
  const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
  // The request line needs two blanks. The method and target come before the second blank, and the
  // version after it is ignored.
  if (firstBlank == std::string::npos || secondBlank == std::string::npos) return false;
  request.method = requestLine.substr(0, firstBlank);
  request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
  // The head excludes the final CRLFCRLF, so the last header runs to npos. Lines without a colon
  // are skipped.
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line =
        head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos)
      request.headers.emplace_back(TrimBlanks(line.substr(0, colon)),
                                   TrimBlanks(line.substr(colon + 1)));
  }

  // A request body is read and dropped.
  const std::size_t bodySize = std::stoul(request.Header("Content-Length").value_or("0"));
  // These reads do not poll, so a stalled body blocks until the listener's destructor shuts the
  // socket down.
  while (buffer.size() < bodySize) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
  }
  // Any bytes after the body stay in `buffer` for the next request.
  buffer.erase(0, bodySize);
  return true;
}

// The request is recorded before lookup, so routed, handled and 404 requests all count. The
// handler is copied under the lock and called outside it, so it may call Serve or Requests without
// deadlock.
HttpTestResponse HttpTestServer::ResponseFor(const HttpTestRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (const auto route = routes_.find(request.target); route != routes_.end())
      return route->second;
    handler = handler_;
  }
  return handler ? handler(request) : HttpTestResponse::Text(404, "no route");
}

// Returns true on Release or when HoldLimit passes. It returns false when the client closes, which
// also counts as abandoned, or when the server stops. Pending data is peeked, never consumed, and
// a slice is slept so that poll, which would report readable at once, does not spin.
bool HttpTestServer::Hold(int fd) {
  const int releasesAtStart = releases_;
  const auto deadline = std::chrono::steady_clock::now() + HoldLimit;
  while (releases_ == releasesAtStart && !listener_.Stopping() &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, PollSliceMs) <= 0) continue;
    char probe;
    const ssize_t n = ::recv(fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
      std::lock_guard lock(mutex_);
      ++abandoned_;
      return false;
    }
    if (n > 0) std::this_thread::sleep_for(std::chrono::milliseconds(PollSliceMs));
  }
  return !listener_.Stopping();
}

// Each pause is slept in slices so stopping can interrupt it, and it comes before every byte. A
// 3-byte body with a 100 ms drip takes about 300 ms.
bool HttpTestServer::Drip(int fd, const std::string& body, std::chrono::milliseconds pause) {
  for (const char byte : body) {
    const auto due = std::chrono::steady_clock::now() + pause;
    while (std::chrono::steady_clock::now() < due) {
      if (listener_.Stopping()) return false;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          std::chrono::milliseconds(PollSliceMs), due - std::chrono::steady_clock::now()));
    }
    if (!SendAll(fd, std::string(1, byte))) return false;
  }
  return true;
}

void HttpTestServer::ServeConnection(int fd, int number) {
  std::string buffer;
  for (;;) {
    HttpTestRequest request;
    request.connection = number;
    if (!ReadRequest(fd, buffer, request)) break;
    const HttpTestResponse response = ResponseFor(request);
    if (response.dropConnection) break;
    // A hold that ends with the client gone or the server stopping closes the connection without
    // an answer.
    if (response.hold == HoldPoint::BeforeResponse && !Hold(fd)) break;

    // The connection closes after sending when no length is sent, when the announced length
    // exceeds the body, or when the client asked for it. For example, contentLength 100 with a
    // 10-byte body announces 100, sends 10, then closes.
    const std::size_t announced = response.contentLength.value_or(response.body.size());
    const auto connectionHeader = request.Header("Connection");
    const bool close = !response.sendContentLength || announced > response.body.size() ||
                       (connectionHeader && EqualsIgnoringCase(*connectionHeader, "close"));
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       ReasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
      head += name + ": " + value + "\r\n";
    // A 304 has no body by definition, and so no length.
    if (response.sendContentLength && response.status != 304)
      head += "Content-Length: " + std::to_string(announced) + "\r\n";
    if (close) head += "Connection: close\r\n";
    head += "\r\n";
    // These bytes are counted before sending, so they include any that a failed send never
    // delivered.
    bytes_sent_ += head.size() + response.body.size();
    if (!SendAll(fd, head)) break;
    if (!(response.drip.count() > 0 ? Drip(fd, response.body, response.drip)
                                    : SendAll(fd, response.body)))
      break;
    // After an AfterBody hold, the connection closes whatever Hold returned.
    if (response.hold == HoldPoint::AfterBody) {
      Hold(fd);
      break;
    }
    if (close) break;
  }
  // Close also removes the socket from the listener's set, so the destructor does not shut down a
  // reused descriptor number.
  listener_.Close(fd);
}

// Binds a free port, then closes it without listening, so connecting to it is refused while no one
// else takes it.
int UnusedLocalPort() {
  int port = 0;
  ::close(BoundLoopbackSocket(port));
  return port;
}

}  // namespace nimbalo::test
