// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_transfer.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>

#include "net/curl_library.h"
#include "platform/ascii_case.h"

namespace nimbalo {

namespace {

// Used when the matching HttpTimeouts field is 0; together with the low-speed limit of one byte
// per second set in Configure, the stall default means a transfer that moves less than a byte a
// second for 60 s is given up.
constexpr long DefaultConnectTimeoutMs = 60000;
constexpr long DefaultStallSeconds = 60;
// Passed as CURLOPT_MAXREDIRS; it matters only while ioNoAutoRedirect is clear and redirects are
// followed.
constexpr long MaxRedirects = 10;

struct Credentials {
  std::string user;
  std::string password;
};

// The URL-decoded part, or empty when the URL has no such part or curl cannot give it.
std::string UrlPart(const CurlApi& curl, CURLU* parts, CURLUPart which) {
  char* text = nullptr;
  std::string value;
  if (curl.url_get(parts, which, &text, CURLU_URLDECODE) == CURLUE_OK && text != nullptr)
    value = text;
  curl.free(text);
  return value;
}

// What is offered to the server: the URL's user name and password, each part the URL lacks
// taken from the settings. None when there is neither.
std::optional<Credentials> ServerCredentials(const CurlApi& curl, const std::string& url,
                                             const HttpRequestSettings& r) {
  // ioNoAuthentication drops both sources: neither the URL's credentials nor Username and Password
  // reach Configure.
  if ((r.InternetOptions & ioNoAuthentication) != 0) return std::nullopt;
  Credentials offered;
  // When the handle cannot be made or the URL does not parse, only the settings' credentials are
  // left; CURLU_NON_SUPPORT_SCHEME lets a URL of any scheme parse.
  if (CURLU* parts = curl.url()) {
    if (curl.url_set(parts, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
      offered.user = UrlPart(curl, parts, CURLUPART_USER);
      offered.password = UrlPart(curl, parts, CURLUPART_PASSWORD);
    }
    curl.url_cleanup(parts);
  }
  if (offered.user.empty()) offered.user = r.Username;
  if (offered.password.empty()) offered.password = r.Password;
  if (offered.user.empty() && offered.password.empty()) return std::nullopt;
  return offered;
}

bool IsHttps(const std::string& url) {
  return StartsWithIgnoringCase(url, "https://");
}

// The bypass list in the form curl takes: comma-separated names, a leading "." for a domain.
// Entries curl cannot express ("<local>", other wildcards) are left out.
std::string NoProxyList(const std::string& bypass) {
  std::string list;
  std::size_t pos = 0;
  while (pos < bypass.size()) {
    const std::size_t end = std::min(bypass.find_first_of(";, \t", pos), bypass.size());
    std::string entry = bypass.substr(pos, end - pos);
    // At the last entry end equals size, so pos passes size and the loop ends.
    pos = end + 1;
    if (entry.starts_with("*.")) entry.erase(0, 1);
    if (entry.empty() || entry.find_first_of("*<>") != std::string::npos) continue;
    if (!list.empty()) list += ",";
    list += entry;
  }
  return list;
}

// The larger of the two limits, rounded up to whole seconds for CURLOPT_LOW_SPEED_TIME: 1500 ms
// gives 2 s.
long StallSeconds(const HttpTimeouts& timeouts) {
  const std::uint32_t ms = std::max(timeouts.ReceiveTimeout, timeouts.SendTimeout);
  return ms == 0 ? DefaultStallSeconds : static_cast<long>((ms + 999) / 1000);
}

// The state WriteBody needs across its calls. `limit` is the non-negative body cap, and `reserved`
// records that the one-time reserve has been done.
struct WriteTarget {
  const CurlApi* curl;
  std::string* body;
  std::int64_t limit;
  const std::atomic<bool>* cancel;
  CURL* easy;
  bool reserved = false;
};

// Called from C: it must not throw.
std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* target = static_cast<WriteTarget*>(user);
  const std::size_t bytes = size * count;
  // Returning fewer bytes than offered makes curl end the transfer with a write error, so a cancel
  // stops it at the next chunk.
  if (target->cancel->load()) return 0;
  try {
    if (!target->reserved) {
      target->reserved = true;
      curl_off_t announced = -1;
      // Reserves the announced length once, but never more than the limit, so a huge
      // Content-Length cannot make it reserve past the cap.
      target->curl->easy_getinfo(target->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      if (announced > 0)
        target->body->reserve(
            static_cast<std::size_t>(std::min<curl_off_t>(announced, target->limit)));
    }
    // The body never grows past the limit, so this cannot go below zero. Example: limit 10, body
    // 8, chunk 5: two bytes are kept, and the transfer ends with 10 bytes and a curl error, which
    // RunHttpTransfer counts as no success.
    const std::size_t room = static_cast<std::size_t>(target->limit) - target->body->size();
    if (bytes > room) {
      target->body->append(data, room);
      return 0;  // ends the transfer as incomplete
    }
    target->body->append(data, bytes);
    return bytes;
  } catch (...) {
    return 0;
  }
}

// Header lines arrive with their CR LF, which would otherwise end up in the stored values.
std::string_view TrimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Called from C: it must not throw. Keeps the header lines of the last response only: a
// redirect or an interim response starts a new list with its status line.
std::size_t KeepHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  try {
    // The blank line that ends a header block has no colon and is ignored. "Content-Type:
    // text/html\r\n" is stored as ("Content-Type", "text/html").
    if (line.starts_with("HTTP/")) {
      headers->clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      headers->emplace_back(TrimmedBlanks(line.substr(0, colon)),
                            TrimmedBlanks(line.substr(colon + 1)));
    }
  } catch (...) {
    return 0;
  }
  return bytes;
}

// Sets up `easy` for the request; false when an option is refused.
bool Configure(const CurlApi& curl, CURL* easy, const HttpRequestSettings& r,
               const std::string& url, curl_slist* headers, WriteTarget* target,
               std::vector<std::pair<std::string, std::string>>* responseHeaders) {
  // A refused option clears ok, but the later options are still set; the caller then skips the
  // transfer.
  bool ok = true;
  const auto set = [&](CURLoption option, auto value) {
    if (curl.easy_setopt(easy, option, value) != CURLE_OK) ok = false;
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  // An https request stays https through its redirects unless plain http is allowed.
  const bool secureOnly = IsHttps(url) && (r.InternetOptions & ioIgnoreRedirectToHTTP) == 0;
  set(CURLOPT_REDIR_PROTOCOLS_STR, secureOnly ? "https" : "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_WRITEFUNCTION, &WriteBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(target));
  set(CURLOPT_HEADERFUNCTION, &KeepHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(responseHeaders));
  if (!r.Agent.empty()) set(CURLOPT_USERAGENT, r.Agent.c_str());
  if (!r.Referer.empty()) set(CURLOPT_REFERER, r.Referer.c_str());
  if (headers != nullptr) set(CURLOPT_HTTPHEADER, headers);
  set(CURLOPT_BUFFERSIZE,
      static_cast<long>(r.TransferBufferSize > 0 ? r.TransferBufferSize : 4096));

  // With following off, a redirect status ends the transfer as an HTTP error, since only 200 and
  // 206 count as success.
  const bool follow = (r.InternetOptions & ioNoAutoRedirect) == 0;
  set(CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
  set(CURLOPT_MAXREDIRS, MaxRedirects);
  set(CURLOPT_FORBID_REUSE, (r.InternetOptions & ioKeepConnection) != 0 ? 0L : 1L);
  // Host-name and chain checks are switched off separately; no option here relaxes only the date
  // check.
  if ((r.InternetOptions & ioIgnoreCertificateInvalid) != 0) set(CURLOPT_SSL_VERIFYHOST, 0L);
  if ((r.InternetOptions & ioIgnoreUnknownCertificateAuthority) != 0)
    set(CURLOPT_SSL_VERIFYPEER, 0L);

  if (const auto credentials = ServerCredentials(curl, url, r)) {
    // These take the place of the ones in the URL.
    set(CURLOPT_USERNAME, credentials->user.c_str());
    set(CURLOPT_PASSWORD, credentials->password.c_str());
    set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
  }

  const HttpProxySettings& proxy = r.Proxy;
  // An empty proxy string switches the proxy off, environment variables included. atPreconfig sets
  // nothing, so libcurl reads the proxy variables itself.
  if (proxy.AccessType == atDirect) {
    set(CURLOPT_PROXY, "");
  } else if (proxy.AccessType == atUseProxy) {
    const std::string address = proxy.ProxyServer + ":" + std::to_string(proxy.ProxyPort);
    set(CURLOPT_PROXY, address.c_str());  // curl copies option strings
    // Always set, so that the no_proxy variable does not apply to a named proxy.
    set(CURLOPT_NOPROXY, NoProxyList(proxy.ProxyBypass).c_str());
  }
  // Proxy credentials also apply under atPreconfig, to whatever proxy the environment names.
  if (proxy.AccessType != atDirect && !proxy.ProxyUsername.empty() &&
      !proxy.ProxyPassword.empty()) {
    set(CURLOPT_PROXYUSERNAME, proxy.ProxyUsername.c_str());
    set(CURLOPT_PROXYPASSWORD, proxy.ProxyPassword.c_str());
    set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
  }

  set(CURLOPT_CONNECTTIMEOUT_MS, r.Timeouts.ConnectTimeout != 0
                                     ? static_cast<long>(r.Timeouts.ConnectTimeout)
                                     : DefaultConnectTimeoutMs);
  // A server that stops sending, or sends a byte now and then, must not hold the transfer
  // for ever.
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, StallSeconds(r.Timeouts));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(EffectiveTransferTimeout(r.Timeouts)));
  return ok;
}

// Runs the transfer on `multi` until it ends or `cancel` is set. CURLE_OK or the error.
CURLcode Perform(const CurlApi& curl, CURLM* multi, CURL* easy, const std::atomic<bool>& cancel) {
  // Perform runs the easy handle on the shared multi handle, so connections can be kept for later
  // transfers that use the same CurlConnections.
  if (curl.multi_add_handle(multi, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  // Stays the result when a cancel ends the loop before curl reports the handle done.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int running = 1;
  while (running != 0 && !cancel.load()) {
    if (curl.multi_perform(multi, &running) != CURLM_OK) break;
    // Waits for socket activity for at most a second; Wake interrupts the wait, so a cancel is
    // seen without waiting the full second.
    if (running != 0 && curl.multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) break;
  }
  int queued = 0;
  // Drains every queued message, taking the result only from the one for this handle.
  while (CURLMsg* message = curl.multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
  }
  // Detaching the handle leaves the multi handle free for the next transfer.
  curl.multi_remove_handle(multi, easy);
  return result;
}

}  // namespace

std::uint32_t EffectiveTransferTimeout(const HttpTimeouts& timeouts) {
  return timeouts.TransferTimeout != 0 ? timeouts.TransferTimeout : HttpDefaultTransferTimeout;
}

// multi_ stays null when libcurl cannot be loaded; every transfer run with this object then
// returns at once.
CurlConnections::CurlConnections() {
  if (const CurlApi* curl = Curl()) multi_ = curl->multi_init();
}

CurlConnections::~CurlConnections() {
  // Curl() returns the same pointer as at construction, which was non-null since multi_ was made
  // from it.
  if (multi_ != nullptr) Curl()->multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlConnections::Wake() {
  if (multi_ != nullptr) Curl()->multi_wakeup(static_cast<CURLM*>(multi_));
}

void RunHttpTransfer(const HttpRequestSettings& r, const std::atomic<bool>& cancel,
                     CurlConnections& connections, HttpTransferResult& t) {
  const CurlApi* curl = Curl();
  auto* multi = static_cast<CURLM*>(connections.multi_);
  // Returns without touching `t`, so its fields keep whatever they held before the call.
  if (r.WorkOffline || curl == nullptr || multi == nullptr) return;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  try {
    easy = curl->easy_init();
    if (easy != nullptr) {
      const std::string url = r.URL.find("://") == std::string::npos ? "http://" + r.URL : r.URL;
      const auto addHeader = [&](const std::string& line) {
        curl_slist* longer = curl->slist_append(headers, line.c_str());
        // curl_slist_append gives null on failure without freeing the old list; the throw leads to
        // the catch below, and the list is freed after it.
        if (longer == nullptr) throw std::bad_alloc();
        headers = longer;
      };
      if (!r.AcceptTypes.empty()) addHeader("Accept: " + r.AcceptTypes);
      if ((r.CacheOptions & coPragmaNoCache) != 0) addHeader("Pragma: no-cache");
      for (const std::string& line : r.Headers)
        addHeader(line);
      // A negative MaxBodySize is treated as 0, so the first byte of any body ends the transfer.
      WriteTarget target{curl, &t.body, std::max<std::int64_t>(r.MaxBodySize, 0), &cancel, easy};
      if (Configure(*curl, easy, r, url, headers, &target, &t.headers)) {
        const CURLcode result = Perform(*curl, multi, easy, cancel);
        long code = 0;
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        long proxyCode = 0;
        curl->easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &proxyCode);
        // A proxy that refused the tunnel answered with a status of its own.
        if (code == 0 && proxyCode >= 300) code = proxyCode;
        // With no status at all, t.status keeps its prior value, which RaiseOutcome reads as the
        // unreachable-host case when it is -1.
        if (code != 0) t.status = static_cast<int>(code);
        const char* type = nullptr;
        if (curl->easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr)
          t.contentType = type;
        curl_off_t announced = -1;
        curl->easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        // No Content-Length, or one curl reports as -1, becomes 0, meaning "not announced".
        t.announcedSize = announced > 0 ? announced : 0;
        const auto received = static_cast<std::int64_t>(t.body.size());
        // Example: status 200 with Content-Length 1000 succeeds only if 1000 bytes arrived; with
        // 600 it is a lost connection. With no length, only the curl result and status decide.
        t.success = result == CURLE_OK && (t.status == 200 || t.status == 206) &&
                    (t.announcedSize == 0 || received == t.announcedSize);
      }
    }
  } catch (...) {
    t.success = false;
  }
  curl->slist_free_all(headers);
  if (easy != nullptr) curl->easy_cleanup(easy);
}

}  // namespace nimbalo
