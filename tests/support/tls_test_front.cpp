#include "tests/support/tls_test_front.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace nimbalo::test {

namespace {

constexpr int PollSliceMs = 20;

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int ConnectLoopback(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const sockaddr_in address = Loopback(port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const char* data, std::size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// A fresh P-256 key and a self-signed certificate for 127.0.0.1, valid for a day.
SSL_CTX* MakeServerContext() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* certificate = X509_new();
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  bool ok = key != nullptr && certificate != nullptr && context != nullptr;
  if (ok) {
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 60 * 60);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    ok = X509_sign(certificate, key, EVP_sha256()) > 0 &&
         SSL_CTX_use_certificate(context, certificate) == 1 &&
         SSL_CTX_use_PrivateKey(context, key) == 1;
  }
  X509_free(certificate);
  EVP_PKEY_free(key);
  if (!ok) {
    SSL_CTX_free(context);
    throw std::runtime_error("cannot make the test certificate");
  }
  return context;
}

}  // namespace

struct TlsTestFront::Context {
  Context() : ssl(MakeServerContext()) {}
  ~Context() { SSL_CTX_free(ssl); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  SSL_CTX* ssl;
};

TlsTestFront::TlsTestFront(int backendPort)
    : backendPort_(backendPort), context_(std::make_unique<Context>()) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::listen(listener_, 16) != 0) {
    const int error = errno;
    ::close(listener_);
    throw std::system_error(error, std::generic_category(), "listen");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread(&TlsTestFront::AcceptLoop, this);
}

TlsTestFront::~TlsTestFront() {
  stopping_ = true;
  acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(mutex_);
    for (const int fd : openSockets_)
      ::shutdown(fd, SHUT_RDWR);
    connections.swap(connections_);
  }
  for (auto& connection : connections)
    connection.join();
  ::close(listener_);
}

std::string TlsTestFront::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TlsTestFront::AcceptLoop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, PollSliceMs) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    openSockets_.insert(fd);
    connections_.emplace_back(&TlsTestFront::Relay, this, fd);
  }
}

void TlsTestFront::Relay(int client) {
  SSL* ssl = SSL_new(context_->ssl);
  int backend = -1;
  if (ssl != nullptr && SSL_set_fd(ssl, client) == 1 && SSL_accept(ssl) == 1) {
    // Records that carry no data (session tickets, key updates) must not block a read.
    SSL_clear_mode(ssl, SSL_MODE_AUTO_RETRY);
    backend = ConnectLoopback(backendPort_);
    if (backend >= 0) {
      std::lock_guard lock(mutex_);
      openSockets_.insert(backend);
    }
  }
  char buffer[16384];
  bool open = backend >= 0;
  while (open && !stopping_) {
    pollfd fds[2] = {{client, POLLIN, 0}, {backend, POLLIN, 0}};
    const bool pending = SSL_pending(ssl) > 0;
    if (!pending && ::poll(fds, 2, PollSliceMs) <= 0) continue;
    if (pending || fds[0].revents != 0) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n > 0) {
        open = SendAll(backend, buffer, static_cast<std::size_t>(n));
      } else {
        open = SSL_get_error(ssl, n) == SSL_ERROR_WANT_READ;
      }
    }
    if (open && fds[1].revents != 0) {
      const ssize_t n = ::recv(backend, buffer, sizeof buffer, 0);
      open = n > 0 && SSL_write(ssl, buffer, static_cast<int>(n)) == static_cast<int>(n);
    }
  }
  if (ssl != nullptr) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  std::lock_guard lock(mutex_);
  for (const int fd : {client, backend}) {
    if (fd < 0) continue;
    openSockets_.erase(fd);
    ::close(fd);
  }
}

}  // namespace nimbalo::test
