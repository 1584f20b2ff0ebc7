// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_transfer_child.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <vector>

extern char** environ;

namespace nimbalo {

namespace {

// Each field is its length in decimal, ":", then its bytes.
void Put(std::string& out, std::string_view field) {
  // A length prefix lets a field hold any bytes, colons included: "abc" becomes "3:abc" and an
  // empty field "0:".
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

// A number is framed as its decimal text, so -1 becomes "2:-1".
void Put(std::string& out, std::int64_t number) {
  Put(out, std::to_string(number));
}

// Takes fields off the front of `data_`, which must outlive the reader. A failed read leaves
// `data_` as it was.
class FieldReader {
 public:
  explicit FieldReader(std::string_view data) : data_(data) {}

  bool Text(std::string& field) {
    const std::size_t colon = data_.find(':');
    std::size_t size = 0;
    // A missing or leading colon fails. The size check keeps a declared length inside what follows
    // the colon, so "5:ab" fails instead of reading past the end.
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto [end, error] = std::from_chars(data_.data(), data_.data() + colon, size);
    if (error != std::errc() || end != data_.data() + colon || size > data_.size() - colon - 1)
      return false;
    field.assign(data_.substr(colon + 1, size));
    data_.remove_prefix(colon + 1 + size);
    return true;
  }

  // A number is a field of its own, such as "2:-1". Its whole text must parse as std::int64_t with
  // nothing left over before it is converted to Number.
  template <typename Number>
  bool Integer(Number& number) {
    std::string text;
    if (!Text(text)) return false;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    number = static_cast<Number>(value);
    return true;
  }

  bool AtEnd() const { return data_.empty(); }

 private:
  std::string_view data_;
};

// Loops until every byte is out and returns false on an error or a write of zero bytes. Each round
// tries send first and falls back to write only on ENOTSOCK.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // A socket, so a child gone early gives an error instead of a SIGPIPE.
    const ssize_t written = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == ENOTSOCK) {
      // Standard output of a child run by hand may be a pipe or a file.
      const ssize_t plain = write(fd, data.data(), data.size());
      if (plain < 0 && errno == EINTR) continue;
      if (plain <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(plain));
      continue;
    }
    if (written < 0) return false;
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Reads `fd` to its end; false on an error.
bool ReadAll(int fd, std::string& data) {
  // End of input is a read of 0. In the child this comes once the parent calls shutdown(SHUT_WR)
  // after sending the request.
  char buffer[16384];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    data.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

// The field order here must match DecodeHttpRequest exactly, since fields carry no names.
std::string EncodeHttpRequest(const HttpRequestSettings& r) {
  std::string out;
  Put(out, r.URL);
  Put(out, r.Referer);
  Put(out, r.Agent);
  Put(out, r.AcceptTypes);
  // The header count comes before the header lines, so the decoder knows how many fields to read.
  Put(out, static_cast<std::int64_t>(r.Headers.size()));
  for (const std::string& line : r.Headers)
    Put(out, line);
  Put(out, r.CacheOptions);
  Put(out, r.InternetOptions);
  Put(out, r.Proxy.AccessType);
  Put(out, r.Proxy.ProxyServer);
  Put(out, r.Proxy.ProxyPort);
  Put(out, r.Proxy.ProxyBypass);
  Put(out, r.Proxy.ProxyUsername);
  Put(out, r.Proxy.ProxyPassword);
  Put(out, r.TransferBufferSize);
  Put(out, r.Timeouts.ConnectTimeout);
  Put(out, r.Timeouts.ReceiveTimeout);
  Put(out, r.Timeouts.SendTimeout);
  Put(out, r.Timeouts.TransferTimeout);
  Put(out, r.MaxBodySize);
  Put(out, r.Username);
  Put(out, r.Password);
  Put(out, r.WorkOffline ? 1 : 0);
  return out;
}

// Any missing, malformed or surplus field gives std::nullopt.
std::optional<HttpRequestSettings> DecodeHttpRequest(std::string_view data) {
  FieldReader in(data);
  HttpRequestSettings r;
  std::size_t headers = 0;
  if (!in.Text(r.URL) || !in.Text(r.Referer) || !in.Text(r.Agent) || !in.Text(r.AcceptTypes) ||
      !in.Integer(headers) || headers > data.size())
    return std::nullopt;
  r.Headers.resize(headers);
  for (std::string& line : r.Headers) {
    if (!in.Text(line)) return std::nullopt;
  }
  // The access type is read as a plain int and range-checked before the cast at 202.
  int accessType = 0;
  int offline = 0;
  if (!in.Integer(r.CacheOptions) || !in.Integer(r.InternetOptions) || !in.Integer(accessType) ||
      !in.Text(r.Proxy.ProxyServer) || !in.Integer(r.Proxy.ProxyPort) ||
      !in.Text(r.Proxy.ProxyBypass) || !in.Text(r.Proxy.ProxyUsername) ||
      !in.Text(r.Proxy.ProxyPassword) || !in.Integer(r.TransferBufferSize) ||
      !in.Integer(r.Timeouts.ConnectTimeout) || !in.Integer(r.Timeouts.ReceiveTimeout) ||
      !in.Integer(r.Timeouts.SendTimeout) || !in.Integer(r.Timeouts.TransferTimeout) ||
      !in.Integer(r.MaxBodySize) || !in.Text(r.Username) || !in.Text(r.Password) ||
      !in.Integer(offline) || !in.AtEnd() || accessType < atPreconfig || accessType > atUseProxy)
    return std::nullopt;
  r.Proxy.AccessType = static_cast<ProxyAccessType>(accessType);
  r.WorkOffline = offline != 0;
  return r;
}

// The field order must match DecodeHttpResult. The body, the largest field, goes last.
std::string EncodeHttpResult(const HttpTransferResult& t) {
  std::string out;
  Put(out, t.status);
  Put(out, t.success ? 1 : 0);
  Put(out, t.contentType);
  Put(out, t.announcedSize);
  // Each header is then written as two fields, name before value.
  Put(out, static_cast<std::int64_t>(t.headers.size()));
  for (const auto& [name, value] : t.headers) {
    Put(out, name);
    Put(out, value);
  }
  Put(out, t.body);
  return out;
}

std::optional<HttpTransferResult> DecodeHttpResult(std::string_view data) {
  FieldReader in(data);
  HttpTransferResult t;
  int success = 0;
  std::size_t headers = 0;
  if (!in.Integer(t.status) || !in.Integer(success) || !in.Text(t.contentType) ||
      !in.Integer(t.announcedSize) || !in.Integer(headers) || headers > data.size())
    return std::nullopt;
  t.headers.resize(headers);
  for (auto& [name, value] : t.headers) {
    if (!in.Text(name) || !in.Text(value)) return std::nullopt;
  }
  if (!in.Text(t.body) || !in.AtEnd()) return std::nullopt;
  t.success = success != 0;
  return t;
}

// Both ends of the pair are close-on-exec. The dup2 copies on standard input and output lose that
// flag, so only those reach the child's program.
void RunHttpTransferInChild(const std::string& program, const HttpRequestSettings& request,
                            const std::atomic<bool>& cancel, HttpTransferResult& result) {
  int ends[2];
  // On this failure and a failed spawn, `result` is returned untouched.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  const int mine = ends[0];
  const int childs = ends[1];
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, childs, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, childs, STDOUT_FILENO);
  // argv needs writable char*, hence the local copies.
  std::string name = program;
  std::string argument(kHttpTransferArgument);
  char* argv[] = {name.data(), argument.data(), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its copy of the child's end. Without this, the read at 279 could never see
  // end-of-file after the child exits, because the parent would still hold that end open.
  close(childs);
  if (spawned != 0) {
    close(mine);
    return;
  }

  bool whole = WriteAll(mine, EncodeHttpRequest(request));
  // Ends the child's input while leaving this end open for reading the reply.
  shutdown(mine, SHUT_WR);
  std::string reply;
  char buffer[16384];
  while (whole) {
    if (cancel.load()) {
      kill(child, SIGKILL);
      whole = false;
      break;
    }
    pollfd watch{mine, POLLIN, 0};
    // Waits at most 50 ms, so `cancel` is looked at that often even when no data comes.
    const int ready = poll(&watch, 1, 50);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      whole = false;
      break;
    }
    if (ready == 0) continue;
    const ssize_t got = read(mine, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // 0 means the child closed its output, so the reply is whole; a read error leaves it
    // incomplete.
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  // The child is not yet reaped, so its pid cannot have been reused; a second kill after a cancel
  // is harmless.
  if (!whole) kill(child, SIGKILL);
  close(mine);
  int status = 0;
  // Reaps the child on every path after a successful spawn, retrying when a signal interrupts.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // `result` changes only when the child exited with 0 and its reply decodes in full.
  if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return;
  if (auto decoded = DecodeHttpResult(reply)) result = std::move(*decoded);
}

// Exit codes: 2 when the request cannot be read or decoded, 1 when the result cannot be written, 0
// otherwise.
int ServeHttpTransfer(int in, int out) {
  std::string data;
  if (!ReadAll(in, data)) return 2;
  const auto request = DecodeHttpRequest(data);
  if (!request) return 2;
  HttpTransferResult result;
  {
    // The parent cancels by killing this process, so the flag here is never set.
    const std::atomic<bool> never{false};
    // The block destroys `connections` before the result is written.
    CurlConnections connections;
    RunHttpTransfer(*request, never, connections, result);
  }
  return WriteAll(out, EncodeHttpResult(result)) ? 0 : 1;
}

}  // namespace nimbalo
