// SPDX-License-Identifier: GPL-3.0-or-later
// What one HTTP transfer is made of: the request, its proxy, its limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbalo {

// Cache options, one bit each. Only coPragmaNoCache changes the request ("Pragma: no-cache");
// the others request behaviour of a download cache, and no cache is kept.
enum CacheOption : unsigned {
  coAlwaysReload = 1u << 0,
  coReloadIfNoExpireInformation = 1u << 1,
  coReloadUpdatedObjects = 1u << 2,
  coPragmaNoCache = 1u << 3,
  coNoCacheWrite = 1u << 4,
  coCreateTempFilesIfCantCache = 1u << 5,
  coUseCacheIfNetFail = 1u << 6,
};
using CacheOptionSet = unsigned;

// Connection options, one bit each. No cookies are ever stored or sent, so ioNoCookies always
// holds. A certificate with an expired date cannot be accepted on its own: it fails the check
// unless ioIgnoreUnknownCertificateAuthority switches the chain check off.
enum InternetOption : unsigned {
  ioIgnoreCertificateInvalid = 1u << 0,  // host name mismatch accepted
  ioIgnoreCertificateDateInvalid = 1u << 1,
  ioIgnoreUnknownCertificateAuthority = 1u << 2,  // certificate chain not checked
  // Without it, an https request does not follow a redirect to plain http: the redirect
  // status then ends the transfer as an HTTP error.
  ioIgnoreRedirectToHTTP = 1u << 3,
  // Redirects from http to https are always followed: they never weaken the transfer.
  ioIgnoreRedirectToHTTPS = 1u << 4,
  ioKeepConnection = 1u << 5,
  ioNoAuthentication = 1u << 6,  // Username and Password are not offered to the server
  ioNoAutoRedirect = 1u << 7,
  ioNoCookies = 1u << 8,
};
using InternetOptionSet = unsigned;

enum ProxyAccessType : std::uint8_t {
  atPreconfig =
      0,           // the system's settings: the http_proxy/https_proxy/all_proxy/no_proxy variables
  atDirect = 1,    // never a proxy, whatever the environment says
  atUseProxy = 2,  // ProxyServer:ProxyPort
};

struct HttpProxySettings {
  ProxyAccessType AccessType = atPreconfig;
  std::string ProxyServer;
  std::int32_t ProxyPort = 8080;
  // Hosts reached without the proxy under atUseProxy, separated by ";" (or "," or blanks);
  // "*.example.org" covers the domain's hosts.
  std::string ProxyBypass = "127.0.0.1;";
  // Sent only when both are non-empty.
  std::string ProxyUsername;
  std::string ProxyPassword;
};

// The whole of a transfer that sets no limit of its own: generous for a small file on a slow
// link, and short enough that a server dripping bytes cannot hold the component for good.
inline constexpr std::uint32_t HttpDefaultTransferTimeout = 120000;

// Milliseconds; 0 leaves the default (connect: 60 s; receive/send: a transfer that moves no
// byte for 60 s is given up; transfer: HttpDefaultTransferTimeout from start to end).
// A transfer cut off by a limit ends as a lost connection once the reply has begun, and as
// an unreachable host before.
struct HttpTimeouts {
  std::uint32_t ConnectTimeout = 0;
  std::uint32_t ReceiveTimeout = 0;
  std::uint32_t SendTimeout = 0;
  std::uint32_t TransferTimeout = 0;
};

// The limit of the whole transfer in milliseconds: TransferTimeout, or the default for 0.
std::uint32_t EffectiveTransferTimeout(const HttpTimeouts& timeouts);

// The default limit of a body; a longer one is cut off there and reported as a lost
// connection.
inline constexpr std::int64_t HttpMaxBodySize = 8 * 1024 * 1024;

// What a transfer is made of. Fetch gives the worker its own copy, so the caller may change
// these while a transfer runs.
struct HttpRequestSettings {
  std::string URL;  // "http://" is assumed when it has no "://"; only http and https are fetched
  std::string Referer;
  std::string Agent = "HttpFetcher";
  std::string AcceptTypes = "text/html, */*";
  // Further request header lines, "Name: value", sent as they are.
  std::vector<std::string> Headers;
  CacheOptionSet CacheOptions =
      coReloadIfNoExpireInformation | coReloadUpdatedObjects | coCreateTempFilesIfCantCache;
  InternetOptionSet InternetOptions = ioKeepConnection;
  HttpProxySettings Proxy;
  int TransferBufferSize = 4096;
  HttpTimeouts Timeouts;
  std::int64_t MaxBodySize = HttpMaxBodySize;
  // Used for the parts of the credentials that the URL does not carry.
  std::string Username;
  std::string Password;
  // No cache to serve from: every fetch then ends as an unreachable host.
  bool WorkOffline = false;
};

}  // namespace nimbalo
