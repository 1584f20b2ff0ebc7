// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/http_fetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/queue_dispatcher.h"
#include "tests/support/http_test_server.h"
#include "tests/support/tls_test_front.h"

namespace nimbalo {
namespace {

using std::chrono_literals::operator""s;
using test::HoldPoint;
using test::HttpTestRequest;
using test::HttpTestResponse;
using test::HttpTestServer;

// One recorded handler call; fields a handler does not pass stay at zero or empty, and code also
// carries the terminate flag of WaitTimeoutExpired.
struct Event {
  std::string name;
  int code = 0;
  std::string contentType{};
  std::int64_t fileSize = 0;
  std::int64_t bytesRead = 0;
  std::string body{};
};

// Counts posted work, so that a test can tell a completion is waiting in the queue.
class CountingDispatcher : public QueueDispatcher {
 public:
  // The count is raised only after the work is queued, so a test that sees posted == 1 knows the
  // completion is already waiting; it is atomic because Post is also called from other threads,
  // such as the clock thread below.
  void Post(std::function<void()> fn) override {
    QueueDispatcher::Post(std::move(fn));
    ++posted;
  }
  std::atomic<int> posted{0};
};

// Sets (or with nullopt removes) an environment variable until the end of the scope.
class ScopedEnv {
 public:
  // The old value is read before anything changes, so the destructor can restore it, or unset the
  // variable if it was unset.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }
  // Copying is deleted so that the restore in the destructor happens only once.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_, value->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

HttpTestResponse WithoutLength(HttpTestResponse response) {
  response.sendContentLength = false;
  return response;
}

// These helpers take the response by value and return the changed copy, so they can be nested, as
// in Held(point, Announcing(n, response)).
HttpTestResponse Announcing(std::size_t length, HttpTestResponse response) {
  response.contentLength = length;
  return response;
}

HttpTestResponse Held(HoldPoint point, HttpTestResponse response) {
  response.hold = point;
  return response;
}

HttpTestResponse Dropped() {
  HttpTestResponse response;
  response.dropConnection = true;
  return response;
}

// Answers `challenge` (401 or 407) until the request carries `header`.
HttpTestServer::Handler Challenging(int challenge, std::string header) {
  // The header named decides success, and the challenge header follows the code:
  // Proxy-Authenticate for 407, WWW-Authenticate otherwise.
  return [challenge, header](const HttpTestRequest& request) {
    if (request.Header(header)) return HttpTestResponse::Text(200, "authorised");
    HttpTestResponse response = HttpTestResponse::Text(challenge, "who are you?");
    response.headers.emplace_back(challenge == 407 ? "Proxy-Authenticate" : "WWW-Authenticate",
                                  "Basic realm=\"test\"");
    return response;
  };
}

class HttpFetcherTest : public ::testing::Test {
 protected:
  // dispatcher is declared before fetcher, so it already exists when the fetcher is built on it.
  HttpFetcherTest() : fetcher(std::make_unique<HttpFetcher>(dispatcher)) { Record(*fetcher); }

  // Replaces every handler with one that appends an Event; it is called again wherever a test has
  // swapped a handler and wants plain recording back.
  void Record(HttpFetcher& f) {
    f.OnDone = [this](HttpFetcher&, const std::string& type, std::int64_t size,
                      const std::string& body) {
      events.push_back({"Done", 0, type, size, 0, body});
    };
    f.OnHTTPError = [this](HttpFetcher&, int code, const std::string& body) {
      events.push_back({"HTTPError", code, "", 0, 0, body});
    };
    f.OnConnLost = [this](HttpFetcher&, const std::string& type, std::int64_t size,
                          std::int64_t read, const std::string& body) {
      events.push_back({"ConnLost", 0, type, size, read, body});
    };
    const auto notify = [this](const char* name) {
      return [this, name](HttpFetcher&) { events.push_back({name}); };
    };
    f.OnHostUnreachable = notify("HostUnreachable");
    f.OnOutputFileError = notify("OutputFileError");
    f.OnDoneInterrupted = notify("DoneInterrupted");
    f.OnAborted = notify("Aborted");
    f.OnAnyError = notify("AnyError");
    // The value of terminate on entry is recorded as 1 or 0, then overwritten with
    // terminateOnTimeout, so each test chooses what the fetcher does next.
    f.OnWaitTimeoutExpired = [this](HttpFetcher&, bool& terminate) {
      events.push_back({"WaitTimeoutExpired", terminate ? 1 : 0});
      terminate = terminateOnTimeout;
    };
  }

  bool Finished() {
    // The queued work runs until the fetcher is no longer busy; the tests treat false as the 30
    // seconds running out.
    return dispatcher.RunUntil([&] { return !fetcher->Busy(); }, 30s);
  }

  void FetchAndFinish(const std::string& url) {
    fetcher->URL = url;
    // Fetch(false) starts the transfer without waiting; true means it was accepted.
    ASSERT_TRUE(fetcher->Fetch(false));
    ASSERT_TRUE(Finished());
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Event& e : events)
      names.push_back(e.name);
    return names;
  }

  void UseProxy(const HttpTestServer& proxy, const std::string& bypass = "") {
    fetcher->Proxy.AccessType = atUseProxy;
    fetcher->Proxy.ProxyServer = "127.0.0.1";
    fetcher->Proxy.ProxyPort = proxy.Port();
    fetcher->Proxy.ProxyBypass = bypass;
  }

  // The pair of events expected whenever a fetch gets no HTTP status at all.
  const std::vector<std::string> hostUnreachable{"HostUnreachable", "AnyError"};

  HttpTestServer server;
  CountingDispatcher dispatcher;
  std::unique_ptr<HttpFetcher> fetcher;
  std::vector<Event> events;
  bool terminateOnTimeout = true;
};

// --- Outcomes of one response -------------------------------------------------------------

struct OutcomeCase {
  const char* name;
  std::vector<std::pair<std::string, HttpTestResponse>> routes;  // the first is fetched
  std::vector<std::string> events;
  int code;
  std::int64_t fileSize;
  std::int64_t bytesRead;
  std::optional<std::string> body;  // checked when given
};

// Lists a case by its name (ctest shows the parameter next to each test), not as the bytes
// of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
  *out << c.name;
}

// Runs every transfer of the scope in a child process of the real program, as the desktop
// program does.
class TransfersInAChild {
 public:
  // NIMBALO_PROGRAM is the program built alongside the tests; the destructor sets the empty
  // program back, as the other tests use it.
  TransfersInAChild() { SetHttpTransferProgram(NIMBALO_PROGRAM); }
  ~TransfersInAChild() { SetHttpTransferProgram(""); }
  TransfersInAChild(const TransfersInAChild&) = delete;
  TransfersInAChild& operator=(const TransfersInAChild&) = delete;
};

class HttpOutcomeTest : public HttpFetcherTest, public ::testing::WithParamInterface<OutcomeCase> {
 protected:
  // Every route is served, the first one is fetched, the event names must match exactly, and the
  // fields of the first event are checked.
  void FetchAndCheck(const OutcomeCase& c) {
    for (const auto& [target, response] : c.routes)
      server.Serve(target, response);
    FetchAndFinish(server.Url(c.routes.front().first));

    ASSERT_EQ(Names(), c.events);
    const Event& e = events.front();
    EXPECT_EQ(e.code, c.code);
    EXPECT_EQ(e.fileSize, c.fileSize);
    EXPECT_EQ(e.bytesRead, c.bytesRead);
    if (c.body) {
      EXPECT_EQ(e.body, *c.body);
    }
    // Content type is checked only for these two events, because the recorded HTTPError event
    // leaves it empty.
    if (e.name == "Done" || e.name == "ConnLost") {
      EXPECT_EQ(e.contentType, "text/plain");
    }
    EXPECT_FALSE(fetcher->Busy());
  }
};

TEST_P(HttpOutcomeTest, RaisesExactlyTheOutcomeEvent) {
  FetchAndCheck(GetParam());
}

TEST_P(HttpOutcomeTest, RaisesTheSameEventWhenTheTransferRunsInAChild) {
  const TransfersInAChild child;
  FetchAndCheck(GetParam());
}

// "KEET 301853Z" is 12 characters, which is the fileSize the cases below expect.
const std::string shortReport = "KEET 301853Z";
// One thousand bytes more than HttpMaxBodySize, used both with and without a Content-Length.
const std::string overLimit(static_cast<std::size_t>(HttpMaxBodySize) + 1000, 'x');
constexpr std::int64_t overLimitSize = HttpMaxBodySize + 1000;

// Success reports the size received even without a Content-Length, and 206 counts as success; HTTP
// errors give the code and body with a size of 0; a short body gives an announced size of 1000
// with 600 bytes read; over the limit, reading stops at HttpMaxBodySize, and the announced size is
// reported or 0 if there was none.
INSTANTIATE_TEST_SUITE_P(
    Responses, HttpOutcomeTest,
    ::testing::Values(
        OutcomeCase{"OkWithLength",
                    {{"/r", HttpTestResponse::Text(200, shortReport)}},
                    {"Done"},
                    0,
                    12,
                    0,
                    shortReport},
        OutcomeCase{"OkWithoutLengthEndsWithConnection",
                    {{"/r", WithoutLength(HttpTestResponse::Text(200, shortReport))}},
                    {"Done"},
                    0,
                    12,
                    0,
                    shortReport},
        OutcomeCase{"PartialContent",
                    {{"/r", HttpTestResponse::Text(206, shortReport)}},
                    {"Done"},
                    0,
                    12,
                    0,
                    shortReport},
        OutcomeCase{"EmptyBody", {{"/r", HttpTestResponse::Text(200, "")}}, {"Done"}, 0, 0, 0, ""},
        OutcomeCase{"NotFoundWithPage",
                    {{"/r", HttpTestResponse::Text(404, "<html>gone</html>", "text/html")}},
                    {"HTTPError", "AnyError"},
                    404,
                    0,
                    0,
                    "<html>gone</html>"},
        OutcomeCase{"ServerError",
                    {{"/r", HttpTestResponse::Text(500, "boom")}},
                    {"HTTPError", "AnyError"},
                    500,
                    0,
                    0,
                    "boom"},
        OutcomeCase{"BodyShorterThanAnnounced",
                    {{"/r", Announcing(1000, HttpTestResponse::Text(200, std::string(600, 'm')))}},
                    {"ConnLost", "AnyError"},
                    0,
                    1000,
                    600,
                    std::string(600, 'm')},
        OutcomeCase{"ClosedWithoutAnswer",
                    {{"/r", Dropped()}},
                    {"HostUnreachable", "AnyError"},
                    0,
                    0,
                    0,
                    std::nullopt},
        OutcomeCase{"RedirectFollowed",
                    {{"/r", HttpTestResponse::Redirect(302, "/moved")},
                     {"/moved", HttpTestResponse::Text(200, "moved here")}},
                    {"Done"},
                    0,
                    10,
                    0,
                    "moved here"},
        OutcomeCase{"OverSizeLimitAnnounced",
                    {{"/r", HttpTestResponse::Text(200, overLimit)}},
                    {"ConnLost", "AnyError"},
                    0,
                    overLimitSize,
                    HttpMaxBodySize,
                    std::nullopt},
        OutcomeCase{"OverSizeLimitUnannounced",
                    {{"/r", WithoutLength(HttpTestResponse::Text(200, overLimit))}},
                    {"ConnLost", "AnyError"},
                    0,
                    0,
                    HttpMaxBodySize,
                    std::nullopt}),
    [](const ::testing::TestParamInfo<OutcomeCase>& test) { return std::string(test.param.name); });

// --- No HTTP status at all ------------------------------------------------------------------

TEST_F(HttpFetcherTest, NoStatusMeansHostUnreachable) {
  struct Case {
    const char* name;
    std::function<void(HttpFetcher&)> configure;
    std::string url;
  };
  // Nothing listens on this port, so the connection is refused.
  const std::string closedPort = "http://127.0.0.1:" + std::to_string(test::UnusedLocalPort());
  // The server takes the connection but holds back the status line.
  server.Serve("/stall", Held(HoldPoint::BeforeResponse, HttpTestResponse::Text(200, "late")));
  const std::vector<Case> cases{
      {"connection refused", [](HttpFetcher&) {}, closedPort + "/r"},
      {"unreachable proxy",
       [&](HttpFetcher& f) {
         f.Proxy.AccessType = atUseProxy;
         f.Proxy.ProxyServer = "127.0.0.1";
         f.Proxy.ProxyPort = test::UnusedLocalPort();
         f.Proxy.ProxyBypass = "";
       },
       server.Url("/r")},
      {"offline", [](HttpFetcher& f) { f.WorkOffline = true; }, server.Url("/r")},
      {"not an http address", [](HttpFetcher&) {}, "file:///etc/hostname"},
      {"server silent past the receive time-out",
       [](HttpFetcher& f) { f.Timeouts.ReceiveTimeout = 1000; }, server.Url("/stall")},
      {"server silent past the transfer time-out",
       [](HttpFetcher& f) { f.Timeouts.TransferTimeout = 1000; }, server.Url("/stall")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // Each case builds its own fetcher, so proxy, offline and time-out settings do not carry over
    // to the next case.
    HttpFetcher f(dispatcher);
    Record(f);
    c.configure(f);
    f.URL = c.url;
    ASSERT_TRUE(f.Fetch(false));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return !f.Busy(); }, 30s));
    EXPECT_EQ(Names(), hostUnreachable);
  }
  // Only the silent server was reached.
  ASSERT_EQ(server.RequestCount(), 2u);
  for (const auto& request : server.Requests())
    EXPECT_EQ(request.target, "/stall");
}

TEST_F(HttpFetcherTest, ServerStallingMidBodyIsALostConnection) {
  server.Serve("/r", Held(HoldPoint::AfterBody,
                          Announcing(100, HttpTestResponse::Text(200, std::string(10, 'b')))));
  fetcher->Timeouts.ReceiveTimeout = 1000;
  FetchAndFinish(server.Url("/r"));
  ASSERT_EQ(Names(), (std::vector<std::string>{"ConnLost", "AnyError"}));
  // fileSize is the announced 100; bytesRead is the 10 bytes that arrived before the stall.
  EXPECT_EQ(events[0].fileSize, 100);
  EXPECT_EQ(events[0].bytesRead, 10);
}

// --- Limits of one transfer -----------------------------------------------------------------

// A server that drips its body slowly enough to pass the stall rule, or sends far more than
// the caller takes, is cut off as a lost connection, and the component takes the next fetch.
TEST_F(HttpFetcherTest, TransferLimitsEndAsALostConnection) {
  struct Case {
    const char* name;
    HttpTestResponse response;
    std::function<void(HttpFetcher&)> configure;
    std::int64_t fileSize;
    // nullopt is used for the dripping case, because how many bytes arrive before the cut depends
    // on timing.
    std::optional<std::int64_t> bytesRead;  // nullopt: some, but fewer than announced
  };
  HttpTestResponse dripping = HttpTestResponse::Text(200, std::string(1000, 'd'));
  dripping.drip = std::chrono::milliseconds(50);
  const std::string large(5000, 'o');
  const std::vector<Case> cases{
      {"dripping past the transfer time-out", dripping,
       [](HttpFetcher& f) { f.Timeouts.TransferTimeout = 1000; }, 1000, std::nullopt},
      {"over the body limit, announced", HttpTestResponse::Text(200, large),
       [](HttpFetcher& f) { f.MaxBodySize = 4000; }, 5000, 4000},
      {"over the body limit, unannounced", WithoutLength(HttpTestResponse::Text(200, large)),
       [](HttpFetcher& f) { f.MaxBodySize = 4000; }, 0, 4000},
  };
  server.Serve("/next", HttpTestResponse::Text(200, "next"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpFetcher f(dispatcher);
    Record(f);
    c.configure(f);
    server.Serve("/r", c.response);
    events.clear();
    f.URL = server.Url("/r");
    ASSERT_TRUE(f.Fetch(false));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return !f.Busy(); }, 30s));
    ASSERT_EQ(Names(), (std::vector<std::string>{"ConnLost", "AnyError"}));
    EXPECT_EQ(events[0].fileSize, c.fileSize);
    if (c.bytesRead) {
      EXPECT_EQ(events[0].bytesRead, *c.bytesRead);
    } else {
      EXPECT_GT(events[0].bytesRead, 0);
      EXPECT_LT(events[0].bytesRead, c.fileSize);
    }

    // The same fetcher must take a new fetch after the cut and finish it normally.
    events.clear();
    f.URL = server.Url("/next");
    ASSERT_TRUE(f.Fetch(false));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return !f.Busy(); }, 30s));
    EXPECT_EQ(Names(), std::vector<std::string>{"Done"});
  }
}

// --- Redirects between http and https -------------------------------------------------------

TEST_F(HttpFetcherTest, HttpsRedirectToPlainHttpOnlyWhenAllowed) {
  // The TLS front forwards to the same server, so plain and secure URLs reach the same routes.
  const test::TlsTestFront secure(server.Port());
  server.Serve("/to-plain", HttpTestResponse::Redirect(302, server.Url("/plain")));
  server.Serve("/to-secure", HttpTestResponse::Redirect(301, secure.Url("/secure")));
  server.Serve("/relative", HttpTestResponse::Redirect(302, "/secure"));
  server.Serve("/plain", HttpTestResponse::Text(200, "plain"));
  server.Serve("/secure", HttpTestResponse::Text(200, "secure"));
  struct Case {
    const char* name;
    std::string url;
    InternetOptionSet options;
    std::optional<std::string> body;  // nullopt: the redirect is refused
  };
  const std::vector<Case> cases{
      {"https to http refused", secure.Url("/to-plain"), 0, std::nullopt},
      {"https to http allowed", secure.Url("/to-plain"), ioIgnoreRedirectToHTTP, "plain"},
      {"https to https", secure.Url("/to-secure"), 0, "secure"},
      {"https, relative", secure.Url("/relative"), 0, "secure"},
      {"http to https", server.Url("/to-secure"), 0, "secure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The certificate checks are switched off for every case, leaving only the redirect option to
    // differ.
    fetcher->InternetOptions =
        c.options | ioIgnoreUnknownCertificateAuthority | ioIgnoreCertificateInvalid;
    events.clear();
    const std::size_t before = server.RequestCount();
    FetchAndFinish(c.url);
    if (c.body) {
      ASSERT_EQ(Names(), std::vector<std::string>{"Done"});
      EXPECT_EQ(events[0].body, *c.body);
    } else {
      ASSERT_EQ(Names(), (std::vector<std::string>{"HTTPError", "AnyError"}));
      EXPECT_EQ(events[0].code, 302);
      // Only the https request reached the server; a refused redirect is reported as HTTPError
      // 302.
      EXPECT_EQ(server.RequestCount(), before + 1);  // the plain address was never asked
    }
  }
}

// --- Request settings -----------------------------------------------------------------------

TEST_F(HttpFetcherTest, RequestCarriesTheSettings) {
  server.Serve("/r", HttpTestResponse::Text(200, "ok"));
  FetchAndFinish(server.Url("/r"));
  fetcher->Agent = "Nimbalo https://nimbalo.example.org";
  fetcher->Referer = "https://nimbalo.example.org";
  fetcher->CacheOptions |= coPragmaNoCache;
  FetchAndFinish(server.Url("/r"));

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].Header("User-Agent"), "HttpFetcher");
  EXPECT_EQ(requests[0].Header("Accept"), "text/html, */*");
  EXPECT_FALSE(requests[0].Header("Referer"));
  EXPECT_FALSE(requests[0].Header("Pragma"));
  EXPECT_EQ(requests[1].Header("User-Agent"), "Nimbalo https://nimbalo.example.org");
  EXPECT_EQ(requests[1].Header("Referer"), "https://nimbalo.example.org");
  EXPECT_EQ(requests[1].Header("Pragma"), "no-cache");
}

TEST_F(HttpFetcherTest, AddressWithoutSchemeIsHttp) {
  server.Serve("/r", HttpTestResponse::Text(200, "ok"));
  FetchAndFinish("127.0.0.1:" + std::to_string(server.Port()) + "/r");
  EXPECT_EQ(Names(), std::vector<std::string>{"Done"});
}

TEST_F(HttpFetcherTest, KeepsTheConnectionOnlyWhenAsked) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    HttpTestServer own;
    own.Serve("/r", HttpTestResponse::Text(200, "ok"));
    // A new server each round, so its connection count starts at zero: one connection for two
    // requests with keep, two without.
    fetcher->InternetOptions = keep ? InternetOptionSet{ioKeepConnection} : 0;
    FetchAndFinish(own.Url("/r"));
    FetchAndFinish(own.Url("/r"));
    EXPECT_EQ(own.RequestCount(), 2u);
    EXPECT_EQ(own.ConnectionCount(), keep ? 1 : 2);
  }
}

TEST_F(HttpFetcherTest, RedirectNotFollowedWhenForbidden) {
  server.Serve("/r", HttpTestResponse::Redirect(302, "/moved"));
  fetcher->InternetOptions |= ioNoAutoRedirect;
  FetchAndFinish(server.Url("/r"));
  ASSERT_EQ(Names(), (std::vector<std::string>{"HTTPError", "AnyError"}));
  EXPECT_EQ(events[0].code, 302);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpFetcherTest, ServerCredentials) {
  struct Case {
    const char* name;
    std::string userInfo;  // in the address
    std::string username;
    std::string password;
    InternetOptionSet options;
    // The first request is always challenged with 401, so the header that matters is the one on
    // the retry, which is the last request.
    std::optional<std::string> authorization;  // as finally sent; nullopt: refused (401)
  };
  // Parts in the address take precedence over the settings part by part, and ioNoAuthentication
  // stops the retry with credentials.
  const std::vector<Case> cases{
      {"from the settings", "", "user", "secret", ioKeepConnection, "Basic dXNlcjpzZWNyZXQ="},
      {"address wins", "url:pass@", "user", "secret", ioKeepConnection, "Basic dXJsOnBhc3M="},
      {"password from the settings", "url@", "user", "secret", ioKeepConnection,
       "Basic dXJsOnNlY3JldA=="},  // url:secret
      {"user from the settings", ":pass@", "user", "secret", ioKeepConnection,
       "Basic dXNlcjpwYXNz"},  // user:pass
      {"address only", "url:pass@", "", "", ioKeepConnection, "Basic dXJsOnBhc3M="},
      {"authentication off", "", "user", "secret", ioNoAuthentication, std::nullopt},
      {"none", "", "", "", ioKeepConnection, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer own;
    own.SetHandler(Challenging(401, "Authorization"));
    events.clear();
    fetcher->Username = c.username;
    fetcher->Password = c.password;
    fetcher->InternetOptions = c.options;
    FetchAndFinish("http://" + c.userInfo + "127.0.0.1:" + std::to_string(own.Port()) + "/r");
    const auto requests = own.Requests();
    if (c.authorization) {
      EXPECT_EQ(Names(), std::vector<std::string>{"Done"});
      EXPECT_EQ(requests.back().Header("Authorization"), *c.authorization);
    } else {
      ASSERT_EQ(Names(), (std::vector<std::string>{"HTTPError", "AnyError"}));
      EXPECT_EQ(events[0].code, 401);
      EXPECT_FALSE(requests.back().Header("Authorization"));
    }
  }
}

// --- Proxies --------------------------------------------------------------------------------

TEST_F(HttpFetcherTest, NamedProxyCarriesTheRequest) {
  HttpTestServer proxy;
  // The proxy is asked for the full URL; a .invalid name never resolves, so success shows the
  // proxy carried the request.
  proxy.Serve("http://weather.invalid/KEET.TXT", HttpTestResponse::Text(200, "via proxy"));
  UseProxy(proxy);
  FetchAndFinish("http://weather.invalid/KEET.TXT");
  ASSERT_EQ(Names(), std::vector<std::string>{"Done"});
  EXPECT_EQ(events[0].body, "via proxy");
  ASSERT_EQ(proxy.RequestCount(), 1u);
  EXPECT_FALSE(proxy.Requests()[0].Header("Proxy-Authorization"));
}

TEST_F(HttpFetcherTest, ProxyCredentialsOnlyWhenBothGiven) {
  struct Case {
    std::string user;
    std::string password;
    bool sent;
  };
  // A Proxy-Authorization header is sent only when both user and password are non-empty.
  for (const Case& c :
       {Case{"user", "secret", true}, Case{"user", "", false}, Case{"", "secret", false}}) {
    SCOPED_TRACE(c.user + ":" + c.password);
    HttpTestServer proxy;
    proxy.SetHandler(Challenging(407, "Proxy-Authorization"));
    UseProxy(proxy);
    fetcher->Proxy.ProxyUsername = c.user;
    fetcher->Proxy.ProxyPassword = c.password;
    events.clear();
    FetchAndFinish("http://weather.invalid/KEET.TXT");
    const auto requests = proxy.Requests();
    if (c.sent) {
      EXPECT_EQ(Names(), std::vector<std::string>{"Done"});
      EXPECT_EQ(requests.back().Header("Proxy-Authorization"), "Basic dXNlcjpzZWNyZXQ=");
    } else {
      ASSERT_EQ(Names(), (std::vector<std::string>{"HTTPError", "AnyError"}));
      EXPECT_EQ(events[0].code, 407);
      for (const auto& request : requests)
        EXPECT_FALSE(request.Header("Proxy-Authorization"));
    }
  }
}

TEST_F(HttpFetcherTest, ProxyRefusingTheTunnelReportsItsStatus) {
  HttpTestServer proxy;
  proxy.SetHandler(Challenging(407, "Proxy-Authorization"));
  UseProxy(proxy);
  FetchAndFinish("https://weather.invalid/KEET.TXT");
  ASSERT_EQ(Names(), (std::vector<std::string>{"HTTPError", "AnyError"}));
  EXPECT_EQ(events[0].code, 407);
  ASSERT_EQ(proxy.RequestCount(), 1u);
  // An https URL through a proxy starts with CONNECT, and the 407 to it comes back as the HTTP
  // error code.
  EXPECT_EQ(proxy.Requests()[0].method, "CONNECT");
}

TEST_F(HttpFetcherTest, BypassListSendsHostsDirect) {
  struct Case {
    std::string bypass;
    bool direct;
  };
  for (const Case& c :
       {Case{"127.0.0.1;", true}, Case{"", false}, Case{"example.org; 127.0.0.1", true},
        Case{"*.example.org", false}, Case{"<local>", false}}) {
    SCOPED_TRACE(c.bypass);
    HttpTestServer proxy;
    HttpTestServer origin;
    // The proxy route is the origin's full URL, because a proxy receives the absolute address.
    proxy.Serve(origin.Url("/r"), HttpTestResponse::Text(200, "via proxy"));
    origin.Serve("/r", HttpTestResponse::Text(200, "direct"));
    UseProxy(proxy, c.bypass);
    events.clear();
    FetchAndFinish(origin.Url("/r"));
    ASSERT_EQ(Names(), std::vector<std::string>{"Done"});
    EXPECT_EQ(events[0].body, c.direct ? "direct" : "via proxy");
  }
}

TEST_F(HttpFetcherTest, EnvironmentProxyOnlyForPreconfig) {
  HttpTestServer proxy;
  proxy.Serve(server.Url("/r"), HttpTestResponse::Text(200, "via proxy"));
  server.Serve("/r", HttpTestResponse::Text(200, "direct"));
  const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
  const ScopedEnv httpProxy("http_proxy", proxyUrl);
  // Both forms of no_proxy are unset, so the loopback server is not excluded from the environment
  // proxy.
  const ScopedEnv noProxy("no_proxy", std::nullopt);
  const ScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
  for (const auto& [type, body] : {std::pair{atPreconfig, "via proxy"}, {atDirect, "direct"}}) {
    SCOPED_TRACE(static_cast<int>(type));
    fetcher->Proxy.AccessType = type;
    events.clear();
    FetchAndFinish(server.Url("/r"));
    ASSERT_EQ(Names(), std::vector<std::string>{"Done"});
    EXPECT_EQ(events[0].body, body);
  }
}

// --- Busy, handlers, destruction ------------------------------------------------------------

TEST_F(HttpFetcherTest, FetchWhileBusyIsRefusedAndTheRunningOneEndsOnce) {
  server.Serve("/slow", Held(HoldPoint::BeforeResponse, HttpTestResponse::Text(200, "slow")));
  server.Serve("/other", HttpTestResponse::Text(200, "other"));
  fetcher->URL = server.Url("/slow");
  ASSERT_TRUE(fetcher->Fetch(false));
  // Waiting for the request to arrive makes sure the first fetch is really in flight before the
  // second Fetch is tried.
  ASSERT_TRUE(HttpTestServer::WaitUntil([&] { return server.RequestCount() == 1; }));
  fetcher->URL = server.Url("/other");
  // Settings changed while busy leave the running transfer alone: it still returns the /slow body,
  // and nothing else is requested.
  fetcher->Proxy.AccessType = atUseProxy;
  EXPECT_FALSE(fetcher->Fetch(false));
  EXPECT_TRUE(fetcher->Busy());
  server.Release();
  ASSERT_TRUE(Finished());
  ASSERT_EQ(Names(), std::vector<std::string>{"Done"});
  EXPECT_EQ(events[0].body, "slow");
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpFetcherTest, FetchFromInsideTheOutcomeIsRefused) {
  server.Serve("/r", HttpTestResponse::Text(200, "ok"));
  std::optional<bool> accepted;
  fetcher->OnDone = [&](HttpFetcher& sender, const std::string&, std::int64_t, const std::string&) {
    // The test expects Fetch to be refused while the outcome handler is still running.
    accepted = sender.Fetch(false);
  };
  FetchAndFinish(server.Url("/r"));
  EXPECT_EQ(accepted, false);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HttpFetcherTest, ErrorInAHandlerIsSwallowedAndTheNextFetchAccepted) {
  struct Case {
    const char* name;
    HttpTestResponse response;
    std::function<void(HttpFetcher&)> makeThrow;
    std::vector<std::string> events;
  };
  // Wraps a handler so that it runs and then throws, so the event is still recorded before the
  // error.
  const auto throwing = [](auto handler) {
    return [handler](auto&&... args) {
      handler(args...);
      throw std::runtime_error("handler failed");
    };
  };
  const std::vector<Case> cases{
      {"OnDone",
       HttpTestResponse::Text(200, "ok"),
       [&](HttpFetcher& f) { f.OnDone = throwing(f.OnDone); },
       {"Done", "AnyError"}},
      {"OnHTTPError",
       HttpTestResponse::Text(404, "gone"),
       [&](HttpFetcher& f) { f.OnHTTPError = throwing(f.OnHTTPError); },
       {"HTTPError", "AnyError"}},
      {"OnAnyError",
       HttpTestResponse::Text(500, "boom"),
       [&](HttpFetcher& f) { f.OnAnyError = throwing(f.OnAnyError); },
       {"HTTPError", "AnyError"}},
      {"OnDone throwing a non-exception",
       HttpTestResponse::Text(200, "ok"),
       [](HttpFetcher& f) { f.OnDone = [](auto&&...) { throw 42; }; },
       {"AnyError"}},
  };
  server.Serve("/next", HttpTestResponse::Text(200, "next"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpFetcher f(dispatcher);
    Record(f);
    c.makeThrow(f);
    server.Serve("/r", c.response);
    events.clear();
    f.URL = server.Url("/r");
    ASSERT_TRUE(f.Fetch(false));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return !f.Busy(); }, 30s));
    EXPECT_EQ(Names(), c.events);

    // Record puts back handlers that do not throw, so the follow-up fetch shows a plain Done.
    Record(f);
    events.clear();
    f.URL = server.Url("/next");
    ASSERT_TRUE(f.Fetch(false));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return !f.Busy(); }, 30s));
    EXPECT_EQ(Names(), std::vector<std::string>{"Done"});
  }
}

TEST_F(HttpFetcherTest, DestroyedMidTransferStopsWithoutEvent) {
  server.Serve("/slow", Held(HoldPoint::BeforeResponse, HttpTestResponse::Text(200, "slow")));
  for (const bool inChild : {false, true}) {
    // Held in an optional so that a child scope exists only in the second round and ends with it.
    std::optional<TransfersInAChild> child;
    if (inChild) child.emplace();
    // Needed in the second round, because the fetcher made at the end of the first round has no
    // handlers recorded.
    Record(*fetcher);
    fetcher->URL = server.Url("/slow");
    ASSERT_TRUE(fetcher->Fetch(false));
    // The server is shared between rounds, so the first round's request is still counted in the
    // second round.
    ASSERT_TRUE(HttpTestServer::WaitUntil([&] { return server.RequestCount() == 1u + inChild; }));
    fetcher.reset();
    // Runs anything left in the queue, so a late event from the destroyed fetcher would show up in
    // events.
    dispatcher.ProcessEvents();
    EXPECT_TRUE(events.empty());
    // The connection was given up (the child ended), not waited out.
    EXPECT_TRUE(
        HttpTestServer::WaitUntil([&] { return server.AbandonedCount() == 1 + int{inChild}; }));
    fetcher = std::make_unique<HttpFetcher>(dispatcher);
  }
}

// A transfer program that cannot run, or ends without answering (here before it has read a
// request too big for the socket's buffer), is a download that reached nobody; the program
// that waits for it must not be ended by the broken connection.
TEST_F(HttpFetcherTest, ChildThatCannotRunOrAnswerMeansHostUnreachable) {
  server.Serve("/r", HttpTestResponse::Text(200, "ok"));
  // 4 << 20 is 4194304 bytes of header padding, larger than the socket buffer, so the request
  // cannot be written in full to a program that exits without reading it.
  const std::pair<const char*, std::size_t> cases[] = {{"/nonexistent/nimbalo", 0},
                                                       {"/bin/true", 4 << 20}};
  for (const auto& [program, extra] : cases) {
    events.clear();
    fetcher->Headers = {"X-Padding: " + std::string(extra, 'x')};
    SetHttpTransferProgram(program);
    FetchAndFinish(server.Url("/r"));
    SetHttpTransferProgram("");
    EXPECT_EQ(Names(), hostUnreachable) << program;
  }
  // Neither case reached the server.
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpFetcherTest, DestroyedWithTheOutcomeQueuedRaisesNothing) {
  server.Serve("/r", HttpTestResponse::Text(200, "ok"));
  fetcher->URL = server.Url("/r");
  ASSERT_TRUE(fetcher->Fetch(false));
  // Only this fetcher posts work here, so one posted item is its queued completion.
  ASSERT_TRUE(HttpTestServer::WaitUntil([&] { return dispatcher.posted == 1; }));
  fetcher.reset();
  dispatcher.ProcessEvents();
  EXPECT_TRUE(events.empty());
}

// --- Waiting --------------------------------------------------------------------------------

TEST_F(HttpFetcherTest, WaitingFetchReturnsAfterTheOutcome) {
  server.Serve("/r", HttpTestResponse::Text(200, "ok"));
  // The two ways to wait: Fetch(true) forces it, or WaitThread makes Fetch(false) wait.
  for (const auto& [forceWait, waitThread] : {std::pair{true, false}, {false, true}}) {
    SCOPED_TRACE(forceWait);
    fetcher->WaitThread = waitThread;
    events.clear();
    fetcher->URL = server.Url("/r");
    EXPECT_TRUE(fetcher->Fetch(forceWait));
    // The outcome has already been raised by the time Fetch returns.
    EXPECT_EQ(Names(), std::vector<std::string>{"Done"});
    EXPECT_FALSE(fetcher->Busy());
  }
}

TEST_F(HttpFetcherTest, WaitTimeoutLetsTheHandlerDecide) {
  server.Serve("/slow", Held(HoldPoint::BeforeResponse, HttpTestResponse::Text(200, "slow")));
  server.Serve("/r", HttpTestResponse::Text(200, "ok"));
  fetcher->WaitTimeout = 200;

  terminateOnTimeout = true;
  fetcher->URL = server.Url("/slow");
  // The handler says to terminate, so the waiting Fetch gives up after 200, returns false, and
  // leaves the fetcher idle.
  EXPECT_FALSE(fetcher->Fetch(true));
  EXPECT_FALSE(fetcher->Busy());
  dispatcher.ProcessEvents();
  ASSERT_EQ(Names(), std::vector<std::string>{"WaitTimeoutExpired"});
  EXPECT_EQ(events[0].code, 1);  // TerminateThread was true on entry
  EXPECT_TRUE(HttpTestServer::WaitUntil([&] { return server.AbandonedCount() == 1; }));

  terminateOnTimeout = false;
  events.clear();
  // The URL is still /slow; this time the handler keeps the transfer going, so Fetch returns true
  // while it is still busy.
  EXPECT_TRUE(fetcher->Fetch(true));
  EXPECT_TRUE(fetcher->Busy());
  server.Release();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Names(), (std::vector<std::string>{"WaitTimeoutExpired", "Done"}));
}

// The limit counts from the start of the wait: events arriving all the time (the desktop
// program's clock ticks every second) must not turn it into no limit at all.
TEST_F(HttpFetcherTest, EventsDuringTheWaitDoNotPostponeItsTimeout) {
  server.Serve("/slow", Held(HoldPoint::BeforeResponse, HttpTestResponse::Text(200, "slow")));
  fetcher->WaitTimeout = 300;
  std::atomic<bool> waiting{true};
  std::atomic<int> ticks{0};
  // Posts work every 20 ms for the whole wait, the way a steady clock would.
  std::thread clock([&] {
    while (waiting) {
      dispatcher.Post([&] { ++ticks; });
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  fetcher->URL = server.Url("/slow");
  const bool result = fetcher->Fetch(true);
  waiting = false;
  clock.join();
  EXPECT_FALSE(result);
  // Nothing runs the dispatcher after Fetch returns, so any ticks counted show that posted work
  // ran during the wait and still did not postpone its end.
  EXPECT_GT(ticks.load(), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"WaitTimeoutExpired"});
}

}  // namespace
}  // namespace nimbalo
