// SPDX-License-Identifier: GPL-3.0-or-later
// An https face for a test server on 127.0.0.1: it accepts TLS connections with a
// self-signed certificate made at start and passes the plain bytes on to the server behind
// it, so that every scripted answer of HttpTestServer can be had over https as well.
// Clients must accept the certificate (ioIgnoreUnknownCertificateAuthority and
// ioIgnoreCertificateInvalid).
#pragma once

#include <memory>
#include <string>

#include "tests/support/loopback_listener.h"

namespace nimbalo::test {

class TlsTestFront {
 public:
  explicit TlsTestFront(int backendPort);  // listening when it returns
  ~TlsTestFront();
  TlsTestFront(const TlsTestFront&) = delete;
  TlsTestFront& operator=(const TlsTestFront&) = delete;

  int Port() const { return listener_.Port(); }
  std::string Url(const std::string& path) const;  // "https://127.0.0.1:<port>" + path

 private:
  struct Context;

  void Relay(int client);

  int backendPort_;
  std::unique_ptr<Context> context_;
  LoopbackListener listener_;  // last: its connections end before the context goes
};

}  // namespace nimbalo::test
