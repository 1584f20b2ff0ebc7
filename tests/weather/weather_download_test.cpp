// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/weather_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <set>

#include "base/paths.h"
#include "base/program_info.h"
#include "config/ezcrypt.h"
#include "config/options.h"
#include "net/http_fetcher_retry_after.h"
#include "net/observation_url.h"
#include "platform/queue_dispatcher.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_home.h"
#include "weather/last_report.h"
#include "weather/weather.h"

namespace nimbalo {
namespace {

// A complete report in the service's layout, with CR LF endings. Tests serve it as is, with its
// Weather line cut out, or padded past the size limit.
const char* kReport =
    "Sample Field Airport, AL, United States (KEET) 33-11N 086-47W\r\n"
    "Dec 08, 2009 - 09:15 PM EST / 2009.12.09 0215 UTC\r\n"
    "Wind: from the NW (320 degrees) at 5 MPH (4 KT):0\r\n"
    "Visibility: 10 mile(s):0\r\n"
    "Sky conditions: mostly cloudy\r\n"
    "Weather: light rain\r\n"
    "Temperature: 44 F (7 C)\r\n"
    "Dew Point: 30 F (-1 C)\r\n"
    "Relative Humidity: 57%\r\n"
    "Pressure (altimeter): 30.19 in. Hg (1022 hPa)\r\n";

// The time moves only when a test adds to now, so the timers fire exactly when Minute() advances
// the clock.
class ManualClock : public TimerClock {
 public:
  std::int64_t NowMs() override { return now; }
  std::int64_t now = 0;
};

// Takes the place of the window: it records the last text shown in each place and counts each
// action the download asks for, so tests can check both what was shown and how often.
class FakeHost : public WeatherHost {
 public:
  void SetStatusText(const std::string& text) override { status = text; }
  void ShowObservation(const std::string& location, const std::string& temperature) override {
    labels = location + "|" + temperature;
  }
  void SetTrayHint(const std::string& hint) override { tray_hint = hint; }
  void GenerateSignatures() override { ++generated; }
  void ShowSigCreatedNotice() override { ++notices; }
  void ActivateSigTimer() override { ++sig_timer_activations; }
  void ConfigureUpdateCheck(bool automatic, const HttpProxySettings& proxy) override {
    update_automatic = automatic;
    update_proxy = proxy;
  }
  void StartUpdateCheck() override { ++update_checks; }

  std::string status, labels, tray_hint;
  int generated = 0, notices = 0, sig_timer_activations = 0, update_checks = 0;
  bool update_automatic = false;
  HttpProxySettings update_proxy;
};

class WeatherDownloadTest : public ::testing::Test {
 protected:
  // Each test starts under a fresh temporary home, with freshly loaded settings, no current
  // weather or kept report, and the observation URL pointed at the local server, which answers for
  // KEET with kReport.
  void SetUp() override {
    TempFolder = home_.RuntimeFolder();
    DataFolder = home_.DataHome() + "/Nimbalo/";
    CacheFolder = home_.Root() + "/cache";
    test::MakeFolders(CacheFolder);
    LoadSettings();
    // CurrentWeather and CurrentReport are globals, so they are reset here to keep tests from
    // seeing each other's weather.
    CurrentWeather = TWeather{};
    CurrentReport.reset();
    ::setenv("NIMBALO_OBSERVATION_URL", server_.Url("/obs/").c_str(), 1);
    server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, kReport));
  }
  void TearDown() override {
    // The dispatcher is a member of this fixture, so the global pointer to it is removed before
    // the fixture is destroyed.
    SetUiDispatcher(nullptr);
    CacheFolder.clear();
  }
  // Starts a download and runs the event loop until its outcome has been handled.
  void Download() {
    // The download finishes asynchronously, so the event loop runs until the fetcher is idle. The
    // 20-second limit turns a hung request into a test failure.
    download_.StartDownload();
    ASSERT_TRUE(
        dispatcher_.RunUntil([&] { return !download_.acHTTP1.Busy(); }, std::chrono::seconds(20)));
  }

  test::TestHome home_;
  test::HttpTestServer server_;
  QueueDispatcher dispatcher_;
  // Installed before the download exists: its fetcher keeps the dispatcher it was made with.
  struct Install {
    explicit Install(Dispatcher& d) { SetUiDispatcher(&d); }
  } install_{dispatcher_};
  // Lets one minute pass for the weather timer and delivers its tick.
  void Minute() {
    // Advances the manual clock by 60000 ms. Poll fires the timers that are now due, and
    // ProcessEvents delivers their queued tick to the download.
    clock_.now += 60000;
    timers_.Poll();
    dispatcher_.ProcessEvents();
  }

  FakeHost host_;
  ManualClock clock_;
  // timers_ reads clock_, and download_ uses host_ and timers_; all of these are declared above
  // them, so they are constructed first.
  TimerService timers_{clock_};
  WeatherDownload download_{host_, timers_};
};

TEST_F(WeatherDownloadTest, SuccessStoresParsesAndShows) {
  Download();
  // rfind(..., 0) == 0 is a prefix test: the status starts with the byte count of the report,
  // followed by a time that varies.
  EXPECT_EQ(host_.status.rfind("Weather Successfully downloaded " +
                                   std::to_string(std::string(kReport).size()) + " bytes at:",
                               0),
            0u)
      << host_.status;
  // weather.dat holds the body exactly as received, CR LF endings included.
  EXPECT_EQ(test::ReadFile(TempFolder + "/weather.dat"), kReport);
  // The labels show the location as "City, Region" and the temperature in both units, because the
  // loaded settings give measure 1.
  EXPECT_EQ(host_.labels,
            "Alabaster, Alabama|44\xB0"
            "F(7\xB0"
            "C)");
  EXPECT_EQ(host_.tray_hint,
            "Light Rain, 44\xB0"
            "F(7\xB0"
            "C)\r\nAlabaster, Alabama");
  EXPECT_EQ(host_.generated, 0);  // nobody asked for signatures
  // The last request made to the local server is this download's own.
  const auto request = server_.Requests().back();
  // No Referer without the maker's address.
  const std::string maker = MakerAddress;
  EXPECT_EQ(request.Header("Referer"),
            maker.empty() ? std::nullopt : std::optional<std::string>(maker));
  EXPECT_EQ(request.Header("User-Agent"), DownloadAgent());

  // The same report again leaves weather.dat as it is; another one replaces it.
  const auto inode = [] {
    struct stat st {};
    return ::stat((TempFolder + "/weather.dat").c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto first = inode();
  Download();
  // Downloading the same report again must leave weather.dat as the same file.
  EXPECT_EQ(inode(), first);

  // Without present weather the hint falls back to the sky.
  std::string no_weather = kReport;
  // 21 is the length of "Weather: light rain\r\n".
  no_weather.erase(no_weather.find("Weather: light rain\r\n"), 21);
  server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, no_weather));
  Download();
  // A different report arrives as a new file, so the inode changes.
  EXPECT_NE(inode(), first);
  EXPECT_EQ(test::ReadFile(TempFolder + "/weather.dat"), no_weather);
  EXPECT_EQ(host_.tray_hint,
            "Mostly Cloudy, 44\xB0"
            "F(7\xB0"
            "C)\r\nAlabaster, Alabama");
}

// Statuses 404 and 500 get their own wording, and any other status shows only its number. A body
// shorter than its Content-Length, or longer than ObservationMaxBodySize whether announced or not,
// counts as a lost connection. weather.dat must stay absent, because nothing has succeeded yet in
// this test.
TEST_F(WeatherDownloadTest, FailureTexts) {
  struct Case {
    test::HttpTestResponse response;
    std::string status;
  };
  test::HttpTestResponse short_body = test::HttpTestResponse::Text(200, std::string(600, 'x'));
  // The reply announces 1000 bytes but sends 600, so the connection closes before the body is
  // complete.
  short_body.contentLength = 1000;
  // A report padded far past any real one is not taken in whole.
  const std::string oversized =
      kReport + std::string(static_cast<std::size_t>(ObservationMaxBodySize), ' ');
  test::HttpTestResponse unannounced = test::HttpTestResponse::Text(200, oversized);
  // Without Content-Length, the limit has to be enforced while the body is being read.
  unannounced.sendContentLength = false;
  const Case cases[] = {
      {test::HttpTestResponse::Text(404, "<h1>Not Found</h1>"),
       "HTTP Error #404: Document not found"},
      {test::HttpTestResponse::Text(500, "oops"), "HTTP Error #500: CGI script failed"},
      {test::HttpTestResponse::Text(403, "no"), "HTTP Error #403"},
      {short_body, "Connection Lost"},
      {test::HttpTestResponse::Text(200, oversized), "Connection Lost"},
      {unannounced, "Connection Lost"},
  };
  for (const Case& c : cases) {
    server_.Serve("/obs/KEET.TXT", c.response);
    Download();
    EXPECT_EQ(host_.status, c.status);
    EXPECT_FALSE(test::FileExists(TempFolder + "/weather.dat"));
  }
  ::setenv("NIMBALO_OBSERVATION_URL", "http://127.0.0.1:9/obs/", 1);
  Download();
  EXPECT_EQ(host_.status, "Host Unreachable");
  // The fields still hold what SetUp cleared, because none of the downloads above succeeded.
  EXPECT_EQ(CurrentWeather.Temperature, "");  // failures leave the fields alone
  EXPECT_EQ(host_.labels, "");
}

// A 200 reply that is no report (a portal's page, an empty or binary body) is a failure: the
// last good weather, weather.dat and any signature request stay.
TEST_F(WeatherDownloadTest, ReplyThatIsNoReportKeepsTheLastWeather) {
  // A first good download sets the weather, the labels and weather.dat that the failures below
  // must leave alone.
  Download();
  const std::string temperature = CurrentWeather.Temperature;
  const std::string labels = host_.labels;
  download_.SigRequested = true;
  // The binary body is built with an explicit length of 20, because it contains NUL bytes that
  // would otherwise end the string.
  const std::string bodies[] = {
      "",
      "<html>\r\n<head><title>Hotel WiFi</title></head>\r\n<body>\r\n<form>Log in</form>\r\n"
      "</body>\r\n</html>\r\n",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20),
  };
  for (const std::string& body : bodies) {
    server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, body, "text/html"));
    Download();
    EXPECT_EQ(host_.status, "Weather report not understood");
    EXPECT_EQ(test::ReadFile(TempFolder + "/weather.dat"), kReport);
    EXPECT_EQ(CurrentWeather.Temperature, temperature);
    EXPECT_EQ(host_.labels, labels);
    EXPECT_EQ(host_.generated, 0);
    EXPECT_TRUE(download_.SigRequested);
  }
  // The next good report serves the signature request that waited through the three failures,
  // exactly once, and clears it.
  server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, kReport));
  Download();
  EXPECT_EQ(host_.generated, 1);
  EXPECT_FALSE(download_.SigRequested);
}

// A signature request made before a failed download is kept and is served by the next successful
// one. That success generates once and shows one notice.
TEST_F(WeatherDownloadTest, RequestsWaitForTheNextSuccess) {
  server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(404, ""));
  download_.SigRequested = true;
  Download();
  EXPECT_EQ(host_.generated, 0);
  EXPECT_TRUE(download_.SigRequested);

  server_.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, kReport));
  Download();
  EXPECT_EQ(host_.generated, 1);
  EXPECT_EQ(host_.notices, 1);
  EXPECT_FALSE(download_.SigRequested);
  Download();  // an unrequested download only refreshes the weather
  EXPECT_EQ(host_.generated, 1);
  EXPECT_EQ(host_.notices, 1);

  // The start-up request generates only while SigOnStart is on, and shows no notice.
  download_.StartupSigPending = true;
  Options.SigOnStart = false;
  Download();
  EXPECT_EQ(host_.generated, 1);
  EXPECT_FALSE(download_.StartupSigPending);
  download_.StartupSigPending = true;
  Options.SigOnStart = true;
  Download();
  EXPECT_EQ(host_.generated, 2);
  EXPECT_EQ(host_.notices, 1);
}

// The server holds its reply, so the second StartDownload arrives while the first is busy. The
// request made meanwhile is served by the first download's success, and the server sees only one
// request.
TEST_F(WeatherDownloadTest, RequestDuringRunningDownloadIsServedByIt) {
  test::HttpTestResponse held = test::HttpTestResponse::Text(200, kReport);
  held.hold = test::HoldPoint::BeforeResponse;
  server_.Serve("/obs/KEET.TXT", held);
  download_.StartDownload();
  // The event loop is not running yet, so WaitUntil polls from the test thread until the request
  // has reached the server.
  ASSERT_TRUE(test::HttpTestServer::WaitUntil([&] { return server_.RequestCount() == 1; }));
  download_.SigRequested = true;
  download_.StartDownload();  // refused: one is running
  server_.Release();
  ASSERT_TRUE(
      dispatcher_.RunUntil([&] { return !download_.acHTTP1.Busy(); }, std::chrono::seconds(20)));
  EXPECT_EQ(host_.generated, 1);
  EXPECT_EQ(host_.notices, 1);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

// last_report.dat holds "station=ID" on its first line and the report after it.
TEST_F(WeatherDownloadTest, ReportIsKeptForTheNextStartAndItsUnits) {
  Download();
  EXPECT_EQ(test::ReadFile(CacheFolder + "/last_report.dat"),
            std::string("station=KEET\n") + kReport);

  // The next start, without network: the settings bring the kept weather back.
  CurrentWeather = TWeather{};
  CurrentReport.reset();
  host_.labels.clear();
  // With no network request (the count stays at 1), ApplySettings restores the shown weather from
  // last_report.dat.
  download_.ApplySettings();
  EXPECT_EQ(host_.labels,
            "Alabaster, Alabama|44\xB0"
            "F(7\xB0"
            "C)");
  EXPECT_EQ(server_.RequestCount(), 1u);

  // New units are shown at once, from the same report.
  Options.Measure = 2;
  download_.ApplySettings();
  EXPECT_EQ(host_.labels,
            "Alabaster, Alabama|7\xB0"
            "C");
  EXPECT_EQ(host_.tray_hint,
            "Light Rain, 7\xB0"
            "C\r\nAlabaster, Alabama");
  EXPECT_EQ(CurrentWeather.Wind, "NW-320\xB0 at 4KT");

  // Another station is chosen: its line must not carry the kept station's weather.
  host_.labels.clear();
  // The kept report belongs to KEET, so choosing EDDC leaves the labels empty rather than showing
  // KEET's weather.
  Options.StationID = "EDDC";
  download_.ApplySettings();
  EXPECT_EQ(host_.labels, "");
}

// The station changes while the KEET reply is held. The arriving report is kept for KEET only. It
// is not shown under the new name, and it does not serve the signature request, which waits for
// EDDC's own report.
TEST_F(WeatherDownloadTest, StationChosenDuringTheDownloadWaitsForItsOwnReport) {
  test::HttpTestResponse held = test::HttpTestResponse::Text(200, kReport);
  held.hold = test::HoldPoint::BeforeResponse;
  server_.Serve("/obs/KEET.TXT", held);
  download_.StartDownload();
  ASSERT_TRUE(test::HttpTestServer::WaitUntil([&] { return server_.RequestCount() == 1; }));
  Options.StationID = "EDDC";
  Options.CityState = "Dresden-Klotzsche, Germany";
  download_.SigRequested = true;
  download_.StartDownload();  // refused: one is running
  server_.Release();
  ASSERT_TRUE(
      dispatcher_.RunUntil([&] { return !download_.acHTTP1.Busy(); }, std::chrono::seconds(20)));
  EXPECT_EQ(host_.generated, 0);
  EXPECT_EQ(host_.notices, 0);
  EXPECT_TRUE(download_.SigRequested);
  EXPECT_EQ(host_.labels, "");  // no "Dresden-Klotzsche, Germany|44°F(7°C)"
  EXPECT_TRUE(WeatherKnownFor("KEET"));
  EXPECT_FALSE(WeatherKnownFor("EDDC"));
  EXPECT_EQ(test::ReadFile(CacheFolder + "/last_report.dat").rfind("station=KEET\n", 0), 0u);
}

TEST_F(WeatherDownloadTest, ProxyFromConnectType) {
  // The server acts as a proxy that asks for credentials.
  server_.SetHandler([](const test::HttpTestRequest& request) {
    if (!request.Header("Proxy-Authorization")) {
      test::HttpTestResponse challenge = test::HttpTestResponse::Text(407, "who are you?");
      challenge.headers.emplace_back("Proxy-Authenticate", "Basic realm=\"proxy\"");
      return challenge;
    }
    return test::HttpTestResponse::Text(200, kReport);
  });
  // ConnectType 2 sends requests through the configured proxy. The password is stored encrypted
  // with kPasswordKey.
  Options.ConnectType = 2;
  Options.ProxyServer = "127.0.0.1";
  Options.ProxyPort = server_.Port();
  Options.ProxyUser = "";
  Options.ProxyPassword = EncryptText("secret", kPasswordKey);
  ::setenv("NIMBALO_OBSERVATION_URL", "http://weather.invalid/obs/", 1);
  Download();
  EXPECT_EQ(server_.Requests().back().target, "http://weather.invalid/obs/KEET.TXT");
  EXPECT_EQ(host_.status, "HTTP Error #407");  // no user: no credentials offered
  // The fetcher holds the decrypted password even though it was not sent, because no user was set.
  EXPECT_EQ(download_.acHTTP1.Proxy.ProxyPassword, "secret");

  Options.ProxyUser = "me";
  Download();
  EXPECT_EQ(host_.status.rfind("Weather Successfully downloaded", 0), 0u) << host_.status;
  EXPECT_EQ(server_.Requests().back().Header("Proxy-Authorization"),
            "Basic bWU6c2VjcmV0");  // me:secret

  Options.ConnectType = 7;  // unknown: the proxy stays as it was
  download_.acHTTP1.Proxy.AccessType = atDirect;
  download_.acHTTP1.Proxy.ProxyServer = "kept";
  // ApplyProxy copies the connection options into the given settings; an unknown type changes none
  // of its fields.
  download_.ApplyProxy(download_.acHTTP1.Proxy);
  EXPECT_EQ(download_.acHTTP1.Proxy.AccessType, atDirect);
  EXPECT_EQ(download_.acHTTP1.Proxy.ProxyServer, "kept");
  Options.ConnectType = 0;  // the system's settings; server and user are kept
  download_.ApplyProxy(download_.acHTTP1.Proxy);
  EXPECT_EQ(download_.acHTTP1.Proxy.AccessType, atPreconfig);
  EXPECT_EQ(download_.acHTTP1.Proxy.ProxyServer, "kept");
}

// With an interval of 3, ApplySettings starts the weather timer, activates the signature timer
// once, switches on automatic update checks, and shows the time until the next download.
TEST_F(WeatherDownloadTest, ScheduleAndStatus) {
  Options.UpdateInterval = 3;
  download_.ApplySettings();
  EXPECT_TRUE(download_.WeatherTimer.Active());
  EXPECT_EQ(host_.sig_timer_activations, 1);
  EXPECT_TRUE(host_.update_automatic);
  EXPECT_EQ(host_.status, "Auto Weather:True Interval:3 minute(s) Next update:3 minute(s)");

  // Ticks 1 and 2 only count; tick 3 downloads and starts counting afresh.
  for (int tick = 1; tick <= 3; ++tick) {
    Minute();
    if (tick < 3) {
      download_.ShowWeatherStatus();
      EXPECT_EQ(host_.status, "Auto Weather:True Interval:3 minute(s) Next update:" +
                                  std::to_string(3 - tick) + " minute(s)");
      EXPECT_EQ(server_.RequestCount(), 0u);
    }
    EXPECT_TRUE(download_.WeatherTimer.Active());
  }
  // The download started by the third tick is asynchronous, so the loop runs until the fetcher is
  // idle before the count is checked.
  ASSERT_TRUE(
      dispatcher_.RunUntil([&] { return !download_.acHTTP1.Busy(); }, std::chrono::seconds(20)));
  EXPECT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(download_.WeatherTimer.TickCount(), 0u);
  EXPECT_EQ(host_.update_checks, 0);  // checked today already (the load set the date)

  // Any stored date other than the one set by the load makes the next tick start an update check.
  Options.UpdateCheckDate = "yesterday";
  Options.WeatherAutoUpdate = false;
  // With auto-update off, this tick still arrives once; after it the timer stays stopped and the
  // status shows only the switch.
  Minute();
  EXPECT_EQ(host_.update_checks, 1);
  EXPECT_FALSE(download_.WeatherTimer.Active());  // switched off: stays off after its tick
  download_.ShowWeatherStatus();
  EXPECT_EQ(host_.status, "Auto Weather:False");
}

// The running count of 5 already exceeds the lowered interval of 3, so the next tick (count 6)
// downloads at once instead of waiting for a count that has already passed.
TEST_F(WeatherDownloadTest, CountPastALoweredIntervalIsDue) {
  Options.UpdateInterval = 10;
  download_.ApplySettings();
  for (int tick = 1; tick <= 5; ++tick)
    Minute();
  EXPECT_EQ(server_.RequestCount(), 0u);
  Options.UpdateInterval = 3;  // lowered below the running count
  Minute();
  ASSERT_TRUE(
      dispatcher_.RunUntil([&] { return !download_.acHTTP1.Busy(); }, std::chrono::seconds(20)));
  EXPECT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(download_.WeatherTimer.TickCount(), 0u);

  // An interval of 0 or below never downloads.
  for (const int interval : {0, -5}) {
    Options.UpdateInterval = interval;
    for (int tick = 1; tick <= 3; ++tick)
      Minute();
    EXPECT_EQ(server_.RequestCount(), 1u) << interval;
  }
}

// The weather service's answers to conditional requests: a 304 while the client holds the
// current validators, the report with them otherwise.
constexpr const char* kETag = "\"5e1-63a9\"";
constexpr const char* kLastModified = "Sun, 13 Dec 2026 00:00:00 GMT";

// Answers 304, carrying the current ETag, only when If-None-Match equals it. Otherwise it answers
// 200 with the report, the ETag when the server has one, and always the fixed Last-Modified. An
// empty ETag therefore never matches, not even a request without the header.
test::HttpTestResponse Conditional(const test::HttpTestRequest& request, const std::string& etag) {
  if (request.Header("If-None-Match") == etag) {
    test::HttpTestResponse unchanged;
    unchanged.status = 304;
    unchanged.headers = {{"ETag", etag}};
    return unchanged;
  }
  test::HttpTestResponse report = test::HttpTestResponse::Text(200, kReport);
  if (!etag.empty()) report.headers.emplace_back("ETag", etag);
  report.headers.emplace_back("Last-Modified", kLastModified);
  return report;
}

// The client keeps validators only for the single kept report. After EDDC, LFPG's validators are
// gone and LFPG is fetched whole. When the server drops its ETag, the next request carries only
// If-Modified-Since.
TEST_F(WeatherDownloadTest, UnchangedReportIsNotSentAgain) {
  // A station without a route of its own, so that the handler answers.
  std::string etag = kETag;
  server_.SetHandler(
      [&](const test::HttpTestRequest& request) { return Conditional(request, etag); });
  const std::string size = std::to_string(std::string(kReport).size());
  struct Step {
    const char* station;
    const char* etag;                                         // the server's current one
    std::optional<std::string> ifNoneMatch, ifModifiedSince;  // what the request carries
    int status;
  };
  const Step steps[] = {
      {"LFPG", kETag, std::nullopt, std::nullopt, 200},
      {"LFPG", kETag, kETag, kLastModified, 304},
      {"LFPG", kETag, kETag, kLastModified, 304},        // the 304's own validators were kept
      {"EDDC", kETag, std::nullopt, std::nullopt, 200},  // another station's validators
      {"LFPG", "\"new\"", std::nullopt, std::nullopt, 200},
      {"LFPG", "\"new\"", "\"new\"", kLastModified, 304},
      {"LFPG", "", "\"new\"", kLastModified, 200},  // the report changed, without an ETag
      {"LFPG", "", std::nullopt, kLastModified, 200},
  };
  std::size_t sent = server_.BytesSent();
  std::set<std::string> recorded;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.station) + " " + step.etag);
    Options.StationID = step.station;
    etag = step.etag;
    // Each step asks for signatures and deletes weather.dat, so a 304 must rewrite the file and
    // generate from the kept report just as a 200 does.
    download_.SigRequested = true;
    host_.generated = 0;
    std::remove((TempFolder + "/weather.dat").c_str());
    Download();
    const test::HttpTestRequest request = server_.Requests().back();
    EXPECT_EQ(request.Header("If-None-Match"), step.ifNoneMatch);
    EXPECT_EQ(request.Header("If-Modified-Since"), step.ifModifiedSince);
    // A 304 is a download of the kept report: same status text, weather.dat, signatures.
    EXPECT_EQ(host_.status.rfind("Weather Successfully downloaded " + size + " bytes at:", 0), 0u)
        << host_.status;
    EXPECT_EQ(test::ReadFile(TempFolder + "/weather.dat"), kReport);
    EXPECT_EQ(host_.generated, 1);
    EXPECT_TRUE(WeatherKnownFor(step.station));
    // The bytes the server sent for this exchange alone, taken as the difference from the running
    // total.
    const std::size_t bytes = server_.BytesSent() - sent;
    sent = server_.BytesSent();
    // The sizes of the first whole and the first unchanged exchange, for the record.
    const std::string kind = step.status == 200 ? "200" : "304";
    // insert().second is true only the first time a kind is seen, so each kind's sizes are
    // recorded once.
    if (recorded.insert(kind).second) {
      ::testing::Test::RecordProperty("response_bytes_" + kind, std::to_string(bytes));
      ::testing::Test::RecordProperty("request_bytes_" + kind, std::to_string(request.headBytes));
    }
    if (step.status == 304) {
      // A 304 carries no body, so its whole reply stays well under the size of the report.
      EXPECT_LT(bytes, 200u);
    }
  }
}

// A 304 without a kept report to reuse (the cache was emptied meanwhile) is no success.
TEST_F(WeatherDownloadTest, NotModifiedWithoutAKeptReportIsAnError) {
  test::HttpTestResponse unchanged;
  unchanged.status = 304;
  server_.Serve("/obs/KEET.TXT", unchanged);
  Download();
  EXPECT_EQ(host_.status, "HTTP Error #304");
  EXPECT_FALSE(WeatherKnownFor("KEET"));
}

// Formats a time as an HTTP date in UTC. strftime returns the number of characters written, which
// is used as the string's length.
std::string HttpDate(std::time_t at) {
  std::tm utc{};
  gmtime_r(&at, &utc);
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc));
}

// A 503 or 429 whose Retry-After gives seconds, a future date or an oversized number holds every
// request to that server. An empty, past or unreadable value, or any other status, does not. The
// wait is kept in the cache folder, so a WeatherDownload built afresh, as at start-up, obeys it
// too.
TEST_F(WeatherDownloadTest, RetryAfterHoldsEveryRequestToTheServer) {
  const std::time_t now = std::time(nullptr);
  struct Case {
    int status;
    std::string retryAfter;
    bool waits;
  };
  const Case cases[] = {
      {503, "3600", true},  {429, HttpDate(now + 7200), true}, {429, "99999999999999999999", true},
      {503, "", false},     {503, HttpDate(now - 60), false},  {429, "soon", false},
      {403, "3600", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.retryAfter);
    // Each case starts with no kept wait, so an earlier case cannot hold this one.
    std::remove((CacheFolder + "/" + kServerWaitName).c_str());
    // A download of its own per case, so no state held in memory carries over from the previous
    // case.
    WeatherDownload download(host_, timers_);
    test::HttpTestResponse busy = test::HttpTestResponse::Text(c.status, "busy");
    if (!c.retryAfter.empty()) busy.headers.emplace_back("Retry-After", c.retryAfter);
    server_.Serve("/obs/KEET.TXT", busy);
    download.StartDownload();
    ASSERT_TRUE(
        dispatcher_.RunUntil([&] { return !download.acHTTP1.Busy(); }, std::chrono::seconds(20)));
    EXPECT_EQ(host_.status, "HTTP Error #" + std::to_string(c.status));
    const std::size_t asked = server_.RequestCount();

    // The same run, the schedule and a later start all leave the server alone meanwhile.
    WeatherDownload restarted(host_, timers_);
    // Retries both on the same object and on a fresh one built as at start-up.
    for (WeatherDownload* next : {&download, &restarted}) {
      host_.status.clear();
      next->StartDownload();
      dispatcher_.RunUntil([&] { return !next->acHTTP1.Busy(); }, std::chrono::seconds(20));
      if (c.waits) {
        EXPECT_EQ(server_.RequestCount(), asked);
        // While held, the status starts with kServerAskedToWait and goes on with more text, and no
        // request is sent.
        EXPECT_EQ(host_.status.rfind(kServerAskedToWait, 0), 0u) << host_.status;
        EXPECT_GT(host_.status.size(), std::string(kServerAskedToWait).size());
      } else {
        // Without a wait, the retry on download adds one request and the restarted object adds
        // another, so the second check sees asked + 2.
        EXPECT_EQ(server_.RequestCount(), asked + (next == &download ? 1 : 2));
      }
    }
  }
  // Another server is not held by this one's wait.
  test::HttpTestResponse busy = test::HttpTestResponse::Text(503, "busy");
  busy.headers.emplace_back("Retry-After", "600");
  server_.Serve("/obs/KEET.TXT", busy);
  Download();
  // The wait is keyed by the server taken from the URL, so a server on another port is not covered
  // by it.
  ASSERT_TRUE(KeptServerWait(ServerOfUrl(server_.Url("/"))));
  test::HttpTestServer other;
  other.Serve("/obs/KEET.TXT", test::HttpTestResponse::Text(200, kReport));
  ::setenv("NIMBALO_OBSERVATION_URL", other.Url("/obs/").c_str(), 1);
  Download();
  EXPECT_EQ(other.RequestCount(), 1u);
}

}  // namespace
}  // namespace nimbalo
