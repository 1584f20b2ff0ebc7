// An https face for a test server on 127.0.0.1: it accepts TLS connections with a
// self-signed certificate made at start and passes the plain bytes on to the server behind
// it, so that every scripted answer of HttpTestServer can be had over https as well.
// Clients must accept the certificate (ioIgnoreUnknownCertificateAuthority and
// ioIgnoreCertificateInvalid).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace nimbalo::test {

class TlsTestFront {
 public:
  explicit TlsTestFront(int backendPort);  // listening when it returns
  ~TlsTestFront();
  TlsTestFront(const TlsTestFront&) = delete;
  TlsTestFront& operator=(const TlsTestFront&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;  // "https://127.0.0.1:<port>" + path

 private:
  struct Context;

  void AcceptLoop();
  void Relay(int client);

  int backendPort_;
  int listener_ = -1;
  int port_ = 0;
  std::unique_ptr<Context> context_;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::set<int> openSockets_;
};

}  // namespace nimbalo::test
