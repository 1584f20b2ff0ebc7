// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/tls_test_front.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>

#include <stdexcept>
#include <string_view>

namespace nimbalo::test {

namespace {

// A fresh P-256 key and a self-signed certificate for 127.0.0.1, valid for a day.
SSL_CTX* MakeServerContext() {
  // Any of the three allocations may fail. `ok` gathers them all, and the cleanup below runs on
  // every path, because the OpenSSL free functions accept null.
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* certificate = X509_new();
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  bool ok = key != nullptr && certificate != nullptr && context != nullptr;
  if (ok) {
    // X.509 versions count from zero, so 2 marks a version 3 certificate.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // The start is set a minute in the past, so a client whose clock is slightly behind still
    // finds the certificate valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 60 * 60);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // The issuer is the subject itself, which makes the certificate self-signed.
    X509_set_issuer_name(certificate, name);
    // The signature must come after every field is set, because it covers them. The context then
    // takes the certificate and key, and each step must succeed.
    ok = X509_sign(certificate, key, EVP_sha256()) > 0 &&
         SSL_CTX_use_certificate(context, certificate) == 1 &&
         SSL_CTX_use_PrivateKey(context, key) == 1;
  }
  // The context holds its own references after use_certificate and use_PrivateKey, so the local
  // ones are dropped on both the success and the failure path.
  X509_free(certificate);
  EVP_PKEY_free(key);
  if (!ok) {
    SSL_CTX_free(context);
    throw std::runtime_error("cannot make the test certificate");
  }
  return context;
}

}  // namespace

// Owns the one SSL_CTX that every connection's SSL object is made from. Copying is deleted so that
// the context is freed only once.
struct TlsTestFront::Context {
  Context() : ssl(MakeServerContext()) {}
  ~Context() { SSL_CTX_free(ssl); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  SSL_CTX* ssl;
};

// Members start in declaration order, so `context_` is ready before `listener_` begins accepting
// and calling Relay. The handler ignores the listener's second argument.
TlsTestFront::TlsTestFront(int backendPort)
    : backendPort_(backendPort),
      context_(std::make_unique<Context>()),
      listener_([this](int fd, int) { Relay(fd); }) {}

TlsTestFront::~TlsTestFront() = default;

std::string TlsTestFront::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(listener_.Port()) + path;
}

// Runs once for each accepted client. It does the TLS handshake, connects to the backend, and then
// pumps bytes both ways until a side closes, an error occurs or the listener stops. If the
// handshake or the connect fails, the loop is skipped and only the cleanup runs.
void TlsTestFront::Relay(int client) {
  SSL* ssl = SSL_new(context_->ssl);
  int backend = -1;
  if (ssl != nullptr && SSL_set_fd(ssl, client) == 1 && SSL_accept(ssl) == 1) {
    // Records that carry no data (session tickets, key updates) must not block a read.
    SSL_clear_mode(ssl, SSL_MODE_AUTO_RETRY);
    backend = ConnectLoopback(backendPort_);
    if (backend >= 0) listener_.Track(backend);
  }
  char buffer[16384];
  bool open = backend >= 0;
  while (open && !listener_.Stopping()) {
    pollfd fds[2] = {{client, POLLIN, 0}, {backend, POLLIN, 0}};
    // Records already decrypted into the SSL buffer do not show up as readable on the socket. When
    // such data is pending, the read goes ahead without polling.
    const bool pending = SSL_pending(ssl) > 0;
    // The poll times out after PollSliceMs, so the loop keeps rechecking Stopping(). A timeout or
    // a poll error just starts the next round.
    if (!pending && ::poll(fds, 2, PollSliceMs) <= 0) continue;
    if (pending || fds[0].revents != 0) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n > 0) {
        open = SendAll(backend, std::string_view(buffer, static_cast<std::size_t>(n)));
      } else {
        // With AUTO_RETRY cleared, a record without data makes SSL_read return with WANT_READ, and
        // the connection stays open. Any other result, such as close_notify or EOF, ends the
        // relay.
        open = SSL_get_error(ssl, n) == SSL_ERROR_WANT_READ;
      }
    }
    if (open && fds[1].revents != 0) {
      const ssize_t n = ::recv(backend, buffer, sizeof buffer, 0);
      // recv returning 0 (the backend closed) or an error ends the relay. SSL_write must accept
      // all n bytes, or the relay ends too.
      open = n > 0 && SSL_write(ssl, buffer, static_cast<int>(n)) == static_cast<int>(n);
    }
  }
  if (ssl != nullptr) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  // Both sockets are closed through the listener; a backend still at -1 is skipped.
  for (const int fd : {client, backend})
    if (fd >= 0) listener_.Close(fd);
}

}  // namespace nimbalo::test
