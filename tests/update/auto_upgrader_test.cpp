// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/auto_upgrader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>

#include "base/program_info.h"
#include "config/options.h"
#include "net/observation_url.h"
#include "platform/queue_dispatcher.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_home.h"
#include "weather/weather_download.h"

namespace nimbalo {
namespace {

using test::HttpTestResponse;

class ManualClock : public TimerClock {
 public:
  std::int64_t NowMs() override { return now; }
  std::int64_t now = 0;
};

class FakeNotices : public UpdateNotices {
 public:
  bool AskUpgrade(const std::string& text) override {
    questions.push_back(text);
    return answer_yes;
  }
  void ShowUpdateError(const std::string& text) override { errors.push_back(text); }

  bool answer_yes = false;
  std::vector<std::string> questions, errors;
};

HttpTestResponse Dropped() {
  HttpTestResponse response;
  response.dropConnection = true;
  return response;
}

class AutoUpgraderTest : public ::testing::Test {
 protected:
  AutoUpgraderTest() {
    upgrader_.InfoFileURL = server_.Url("/update.txt");
    upgrader_.IsOnline = [this] {
      ++online_tests_;
      return online_;
    };
    upgrader_.OpenAddress = [this](const std::string& address) {
      opened_.push_back(address);
      return open_works_;
    };
    upgrader_.OnNoUpdateAvailable = [this] { events_.push_back("NoUpdateAvailable"); };
    upgrader_.OnLaterUpgrade = [this] { events_.push_back("LaterUpgrade"); };
    upgrader_.OnUpgradeStarted = [this] { events_.push_back("UpgradeStarted"); };
    upgrader_.OnCheckFailed = [this](bool online) {
      events_.push_back(online ? "CheckFailed online" : "CheckFailed offline");
    };
  }
  ~AutoUpgraderTest() override { SetUiDispatcher(nullptr); }

  void Serve(const std::string& body) {
    server_.Serve("/update.txt", HttpTestResponse::Text(200, body));
  }
  void WaitUntilIdle() {
    ASSERT_TRUE(dispatcher_.RunUntil([&] { return !upgrader_.Busy(); }, std::chrono::seconds(20)));
  }
  // The daily check, run to its end.
  void Check() {
    upgrader_.CheckUpdate();
    WaitUntilIdle();
  }
  // The check the user asked for from the menu, run to its end.
  void CheckOnRequest() {
    upgrader_.CheckUpdateOnRequest();
    WaitUntilIdle();
  }
  // An address where nothing listens: the connection is refused at once.
  static std::string RefusingAddress() {
    return "http://127.0.0.1:" + std::to_string(test::UnusedLocalPort()) + "/update.txt";
  }
  // Lets `ms` pass for the timers and delivers the ticks due.
  void Pass(std::int64_t ms) {
    clock_.now += ms;
    timers_.Poll();
    dispatcher_.ProcessEvents();
  }

  test::HttpTestServer server_;
  QueueDispatcher dispatcher_;
  // Installed before the checker exists: its fetcher keeps the dispatcher it was made with.
  struct Install {
    explicit Install(Dispatcher& d) { SetUiDispatcher(&d); }
  } install_{dispatcher_};
  ManualClock clock_;
  TimerService timers_{clock_};
  FakeNotices notices_;
  bool online_ = true;
  int online_tests_ = 0;
  bool open_works_ = true;
  std::vector<std::string> opened_, events_;
  TAutoUpgrader upgrader_{notices_, timers_};
};

using Events = std::vector<std::string>;

const std::string kOwn = ProgramVersion;

TEST_F(AutoUpgraderTest, NothingNewerIsReportedAsNoUpdate) {
  const std::string bodies[] = {
      "#version=" + kOwn + "\n#url=http://a.example/\n#method=2\n",  // the same version
      "#version=" + kOwn + ".0\n#url=http://a.example/\n",           // the same, longer
      "#version=0.9\n#url=http://a.example/\n#method=2\n",
      "#version=99.0\n#method=2\n#message={No address}\n",      // newer, but nowhere to get it
      "#version= " + kOwn + " \r\n#url=http://a.example/\r\n",  // blanks around the version
      "<html><body>Welcome to our new site</body></html>",      // a page that is no such file
  };
  for (const std::string& body : bodies) {
    events_.clear();
    Serve(body);
    Check();
    EXPECT_EQ(events_, Events{"NoUpdateAvailable"}) << body;
  }
  EXPECT_TRUE(notices_.questions.empty());
  EXPECT_TRUE(notices_.errors.empty());
  EXPECT_TRUE(opened_.empty());

  // The file is asked for past any cache, with the program's name.
  const auto request = server_.Requests().back();
  EXPECT_EQ(request.target, "/update.txt");
  EXPECT_EQ(request.Header("Pragma"), "no-cache");
  EXPECT_EQ(request.Header("User-Agent"), DownloadAgent());
}

// The program's own version is the project's, in whatever shape the file writes it.
TEST(OffersUpgrade, ComparesWithTheVersionRun) {
  struct Case {
    const char* own;
    const char* announced;
    bool offered;
  };
  const Case cases[] = {
      {"1.5.0", "1.6.0", true},
      {"1.5.0", "1.6", true},
      {"1.5.0", "1.5.1", true},
      {"1.5.0", "2", true},
      {"1.5.0", "1.5.0.1", true},
      {"1.5.0", "1.10.0", true},
      {"1.5.0", "1.5.0", false},
      {"1.5.0", "1.5", false},
      {"1.5.0", "1.5.0.0", false},
      {"1.5.0", "01.05.00", false},
      {"1.5.0", "1.4.9", false},
      {"1.5.0", "", false},
      // After a version bump the version run is never offered.
      {"1.6.0", "1.6.0", false},
      {"1.6.0", "1.6", false},
      {"1.6.0", "1.5.0", false},
      {"1.6.0", "1.6.1", true},
  };
  for (const Case& c : cases) {
    UpdateInfo info;
    info.Version = c.announced;
    info.Addresses = {"http://a.example/"};
    EXPECT_EQ(OffersUpgrade(info, c.own), c.offered) << c.own << " " << c.announced;
    info.Addresses.clear();
    EXPECT_FALSE(OffersUpgrade(info, c.own)) << c.own << " " << c.announced;
  }
  UpdateInfo own;
  own.Version = ProgramVersion;
  own.Addresses = {"http://a.example/"};
  EXPECT_FALSE(OffersUpgrade(own, ProgramVersion));
}

TEST_F(AutoUpgraderTest, NextVersionIsOffered) {
  const std::string next = std::to_string(std::stoi(kOwn) + 1) + ".0.0";
  Serve("#version=" + next + "\n#url=http://a.example/\n#method=2\n");
  Check();
  EXPECT_EQ(notices_.questions.size(), 1u);
  EXPECT_EQ(events_, Events{"LaterUpgrade"});
}

TEST_F(AutoUpgraderTest, NewerVersionAsksAndYesOpensThePage) {
  Serve(
      "#version=1.60\r\n"
      "#url=www.example.org/nimbalo/\r\n"
      "#url0=http://mirror.example.org/nimbalo/\r\n"
      "#message={[b]What's new:[]\r\nFaster {and} smaller.}\r\n"
      "#method=2\r\n");
  notices_.answer_yes = true;
  Check();
  ASSERT_EQ(notices_.questions.size(), 1u);
  EXPECT_EQ(notices_.questions[0],
            "A newer version of [b]Nimbalo[] was released.\n"
            "\n[b]What's new:[]\r\nFaster {and} smaller.[DEF]\n"
            "\nDo you want to update your version with the latest one?");
  // The first address, made a web address.
  EXPECT_EQ(opened_, std::vector<std::string>{"http://www.example.org/nimbalo/"});
  EXPECT_EQ(events_, Events{"UpgradeStarted"});
  EXPECT_EQ(
      upgrader_.Addresses(),
      (std::vector<std::string>{"www.example.org/nimbalo/", "http://mirror.example.org/nimbalo/"}));
  EXPECT_TRUE(notices_.errors.empty());
}

TEST_F(AutoUpgraderTest, LaterOpensNothing) {
  Serve("#version=2.0\n#url=https://nimbalo.example.org/new\n#method=2\n");
  notices_.answer_yes = false;
  Check();
  EXPECT_EQ(notices_.questions.size(), 1u);
  EXPECT_EQ(events_, Events{"LaterUpgrade"});
  EXPECT_TRUE(opened_.empty());
}

// A Linux program is not replaced from inside: whatever the method, the page is opened and
// the question says why.
TEST_F(AutoUpgraderTest, DownloadMethodsOpenThePageAndSayWhy) {
  for (const char* method : {"#method=1\n", "#method=0\n", ""}) {
    notices_.questions.clear();
    opened_.clear();
    Serve(std::string("#version=1.51\n#url=https://nimbalo.example.org/new\n") + method);
    notices_.answer_yes = true;
    Check();
    ASSERT_EQ(notices_.questions.size(), 1u) << method;
    EXPECT_EQ(notices_.questions[0],
              "A newer version of [b]Nimbalo[] was released.\n"
              "\nNimbalo cannot install the new version itself: on Linux it is upgraded with "
              "the package manager, or by building the new version. [b]Yes[] opens the page of "
              "the new version.\n"
              "\nDo you want to update your version with the latest one?")
        << method;
    EXPECT_EQ(opened_, std::vector<std::string>{"https://nimbalo.example.org/new"}) << method;
  }
}

TEST_F(AutoUpgraderTest, OnlyWebPagesAreOpened) {
  notices_.answer_yes = true;
  for (const char* address : {"file:///home/someone/.bashrc", "ftp://example.org/x"}) {
    notices_.errors.clear();
    events_.clear();
    Serve(std::string("#version=1.60\n#method=2\n#url=") + address + "\n");
    Check();
    EXPECT_TRUE(opened_.empty()) << address;
    ASSERT_EQ(notices_.errors.size(), 1u) << address;
    EXPECT_EQ(notices_.errors[0],
              std::string("The page of the new version could not be opened:\n") + address);
    EXPECT_EQ(events_, Events{"UpgradeStarted"});  // answered: not asked again today
  }
  // Without a browser to hand it to, the user gets the address.
  open_works_ = false;
  notices_.errors.clear();
  Serve("#version=1.60\n#method=2\n#url=HTTPS://nimbalo.example.org/new\n");
  Check();
  EXPECT_EQ(opened_, std::vector<std::string>{"HTTPS://nimbalo.example.org/new"});
  EXPECT_EQ(notices_.errors,
            std::vector<std::string>{"The page of the new version could not be opened:\n"
                                     "HTTPS://nimbalo.example.org/new\n\n"
                                     "No program to open web pages was found (xdg-open, of the "
                                     "package xdg-utils): please open the address in your web "
                                     "browser."});
}

TEST_F(AutoUpgraderTest, MissingFileIsSilentUnlessAskedFor) {
  for (const int status : {404, 500, 403}) {
    server_.Serve("/update.txt", HttpTestResponse::Text(status, "#version=9.0\n#url=http://x/\n"));
    Check();
  }
  // Online, a failure counts as the day's check.
  EXPECT_EQ(events_, Events(3, "CheckFailed online"));
  EXPECT_TRUE(notices_.questions.empty());
  EXPECT_TRUE(notices_.errors.empty());
  EXPECT_FALSE(upgrader_.AutoCheckArmed());  // a check not made by the automatic one is not retried

  // Asked for, it is answered.
  CheckOnRequest();
  EXPECT_EQ(notices_.errors,
            std::vector<std::string>{"The update information is not available at the moment (HTTP "
                                     "error 403).\n\nPlease try again later."});
}

// A check the user asks for always gets one answer, also without network.
TEST_F(AutoUpgraderTest, RequestedCheckWithoutAnswerSaysWhy) {
  upgrader_.InfoFileURL = RefusingAddress();
  online_ = false;
  CheckOnRequest();
  online_ = true;
  CheckOnRequest();
  EXPECT_EQ(notices_.errors,
            (std::vector<std::string>{
                "Nimbalo cannot check for program updates: this computer is not connected to a "
                "network.\n\nPlease restore the connection and try again.",
                "The update server cannot be reached.\n\nPlease try again later."}));
  EXPECT_EQ(events_, (Events{"CheckFailed offline", "CheckFailed online"}));
  // Without a request the same failure is silent.
  Check();
  EXPECT_EQ(notices_.errors.size(), 2u);
}

TEST_F(AutoUpgraderTest, ConnectionLostShowsTheErrorNotice) {
  HttpTestResponse cut = HttpTestResponse::Text(200, "#version=9.0\n");
  cut.contentLength = 500;
  const HttpTestResponse oversized =
      HttpTestResponse::Text(200, std::string(UpdateInfoMaxBodySize + 1, '#'));
  const std::vector<std::string> lost(1,
                                      "Connection with remote server lost.\n\n"
                                      "Please restore connection and try to\n"
                                      "upgrade this software again later.");
  // One notice per check asked for.
  for (const HttpTestResponse& response : {cut, oversized}) {
    server_.Serve("/update.txt", response);
    notices_.errors.clear();
    CheckOnRequest();
    EXPECT_EQ(notices_.errors, lost);
  }
  // Checks nobody asked for show it once, until a check gets through.
  notices_.errors.clear();
  for (const HttpTestResponse& response : {cut, oversized, cut}) {
    server_.Serve("/update.txt", response);
    Check();
  }
  EXPECT_EQ(notices_.errors, lost);
  Serve("#version=0.1\n");
  Check();
  server_.Serve("/update.txt", cut);
  Check();
  EXPECT_EQ(notices_.errors.size(), 2u);
  EXPECT_EQ(events_, (Events{"CheckFailed online", "CheckFailed online", "CheckFailed online",
                             "CheckFailed online", "CheckFailed online", "NoUpdateAvailable",
                             "CheckFailed online"}));
  EXPECT_TRUE(notices_.questions.empty());
}

TEST_F(AutoUpgraderTest, AutomaticCheckWaitsUntilOnlineAndBacksOffOnceOnline) {
  server_.Serve("/update.txt", Dropped());  // no answer at all: as unreachable as a dead host
  upgrader_.SetAutoCheck(true);
  EXPECT_TRUE(upgrader_.AutoCheckArmed());

  // Offline: every 10 s the computer is asked again, nothing is fetched.
  online_ = false;
  Pass(9999);
  EXPECT_EQ(online_tests_, 0);
  Pass(1);
  Pass(10000);
  EXPECT_EQ(online_tests_, 2);
  EXPECT_EQ(server_.RequestCount(), 0u);

  // Online: one check; the host does not answer, so the next waits a minute, not 10 s.
  online_ = true;
  Pass(10000);
  WaitUntilIdle();
  const std::size_t first = server_.RequestCount();
  EXPECT_GE(first, 1u);  // (the client may try a dropped kept-alive connection twice)
  EXPECT_TRUE(upgrader_.AutoCheckArmed());
  EXPECT_EQ(events_, Events{"CheckFailed online"});
  Pass(59999);
  EXPECT_EQ(server_.RequestCount(), first);
  Pass(1);
  WaitUntilIdle();
  EXPECT_GT(server_.RequestCount(), first);
  EXPECT_EQ(upgrader_.RetryDelay(), 4u * 60 * 1000);

  // Offline when the retry is due: asked again every 10 s, and checked once online.
  online_ = false;
  Pass(120000);
  const int tests = online_tests_;
  Pass(10000);
  EXPECT_EQ(online_tests_, tests + 1);
  online_ = true;
  const std::size_t before = server_.RequestCount();
  Pass(10000);
  WaitUntilIdle();
  EXPECT_GT(server_.RequestCount(), before);

  // Once the file comes, the automatic check is done: nothing more is fetched.
  Serve("#version=0.1\n#url=http://a.example/\n");
  Pass(4 * 60 * 1000);
  WaitUntilIdle();
  EXPECT_EQ(events_.back(), "NoUpdateAvailable");
  EXPECT_FALSE(upgrader_.AutoCheckArmed());
  EXPECT_EQ(upgrader_.RetryDelay(), UpdateRetryFirstDelay);
  const std::size_t done = server_.RequestCount();
  Pass(60 * 60 * 1000);
  EXPECT_EQ(server_.RequestCount(), done);

  // Switching it on again arms it again; a failure met by another check is not retried.
  upgrader_.SetAutoCheck(false);
  upgrader_.SetAutoCheck(true);
  EXPECT_TRUE(upgrader_.AutoCheckArmed());
  upgrader_.SetAutoCheck(false);
  server_.Serve("/update.txt", Dropped());
  Check();
  const std::size_t requests = server_.RequestCount();
  EXPECT_GT(requests, done);
  Pass(60 * 60 * 1000);
  EXPECT_EQ(server_.RequestCount(), requests);
  EXPECT_FALSE(upgrader_.AutoCheckArmed());
}

// A failing address met online is asked less and less often, once a day in the end: the
// first hour costs 6 requests, not 360.
TEST_F(AutoUpgraderTest, FailingAddressIsAskedLessAndLessOften) {
  upgrader_.InfoFileURL = RefusingAddress();
  std::vector<std::int64_t> failures;  // clock times, ms
  upgrader_.OnCheckFailed = [&](bool) { failures.push_back(clock_.now); };
  upgrader_.SetAutoCheck(true);
  constexpr std::int64_t kHour = 60 * 60 * 1000;
  while (clock_.now < 5 * 24 * kHour) {
    Pass(10000);
    WaitUntilIdle();
  }
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(failures.front(), 10000);
  EXPECT_EQ(std::count_if(failures.begin(), failures.end(), [](auto at) { return at < kHour; }), 6);
  std::vector<std::int64_t> gaps, expected;
  for (std::size_t i = 1; i < failures.size(); ++i)
    gaps.push_back(failures[i] - failures[i - 1]);
  for (std::int64_t gap = UpdateRetryFirstDelay; gap < UpdateRetryLongestDelay; gap *= 2)
    expected.push_back(gap);
  while (failures.front() + std::accumulate(expected.begin(), expected.end(), std::int64_t{0}) +
             UpdateRetryLongestDelay <=
         clock_.now) {
    expected.push_back(UpdateRetryLongestDelay);
  }
  EXPECT_EQ(gaps, expected);
  EXPECT_TRUE(notices_.errors.empty());
}

// A build without an update address asks nothing, whatever is switched on.
TEST_F(AutoUpgraderTest, WithoutAddressNothingIsAsked) {
  upgrader_.InfoFileURL.clear();
  EXPECT_FALSE(upgrader_.Configured());
  upgrader_.SetAutoCheck(true);
  EXPECT_FALSE(upgrader_.AutoCheck());
  EXPECT_FALSE(upgrader_.AutoCheckArmed());
  upgrader_.CheckUpdate();
  upgrader_.CheckUpdateOnRequest();
  EXPECT_FALSE(upgrader_.Busy());
  Pass(24 * 60 * 60 * 1000);
  dispatcher_.WaitAndProcess(std::chrono::milliseconds(100));
  EXPECT_EQ(server_.RequestCount(), 0u);
  EXPECT_EQ(online_tests_, 0);
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(notices_.errors.empty());
}

TEST_F(AutoUpgraderTest, SwitchingOffStopsTheAutomaticCheck) {
  Serve("#version=0.1\n#url=http://a.example/\n");
  upgrader_.SetAutoCheck(true);
  Pass(5000);
  upgrader_.SetAutoCheck(false);
  Pass(60000);
  EXPECT_EQ(online_tests_, 0);
  EXPECT_EQ(server_.RequestCount(), 0u);

  // Switched off while its unreachable check runs: no retry.
  server_.Serve("/update.txt", Dropped());
  upgrader_.SetAutoCheck(true);
  Pass(10000);
  upgrader_.SetAutoCheck(false);
  WaitUntilIdle();
  EXPECT_EQ(server_.RequestCount(), 1u);
  EXPECT_FALSE(upgrader_.AutoCheckArmed());
  Pass(60000);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

// Asked for while another check runs, that check is answered as one asked for.
TEST_F(AutoUpgraderTest, RequestDuringACheckIsAnswered) {
  HttpTestResponse held = HttpTestResponse::Text(404, "");
  held.hold = test::HoldPoint::BeforeResponse;
  server_.Serve("/update.txt", held);
  upgrader_.CheckUpdate();
  ASSERT_TRUE(test::HttpTestServer::WaitUntil([&] { return server_.RequestCount() == 1; }));
  upgrader_.CheckUpdateOnRequest();
  server_.Release();
  WaitUntilIdle();
  EXPECT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(notices_.errors.size(), 1u);
}

TEST_F(AutoUpgraderTest, CheckWhileOneRunsDoesNothing) {
  HttpTestResponse held = HttpTestResponse::Text(200, "#version=0.1\n#url=http://a.example/\n");
  held.hold = test::HoldPoint::BeforeResponse;
  server_.Serve("/update.txt", held);
  upgrader_.CheckUpdate();
  ASSERT_TRUE(test::HttpTestServer::WaitUntil([&] { return server_.RequestCount() == 1; }));
  upgrader_.CheckUpdate();
  // The automatic check finds the checker busy, too, and is not taken up again.
  upgrader_.SetAutoCheck(true);
  Pass(10000);
  server_.Release();
  WaitUntilIdle();
  EXPECT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(events_, Events{"NoUpdateAvailable"});
  EXPECT_FALSE(upgrader_.AutoCheckArmed());
}

TEST_F(AutoUpgraderTest, ProxyOfEachCheck) {
  // The server stands in for a proxy: the request then names the whole address.
  Serve("#version=0.1\n#url=http://a.example/\n");
  server_.SetHandler([](const test::HttpTestRequest&) {
    return HttpTestResponse::Text(200, "#version=0.1\n#url=http://a.example/\n");
  });
  upgrader_.InfoFileURL = "http://updates.invalid/update.txt";
  upgrader_.Proxy.AccessType = atUseProxy;
  upgrader_.Proxy.ProxyServer = "127.0.0.1";
  upgrader_.Proxy.ProxyPort = server_.Port();
  upgrader_.Proxy.ProxyBypass = "";
  Check();
  EXPECT_EQ(server_.Requests().back().target, "http://updates.invalid/update.txt");
  EXPECT_EQ(events_, Events{"NoUpdateAvailable"});
}

TEST_F(AutoUpgraderTest, DestructionDuringACheckRaisesNothing) {
  HttpTestResponse held = HttpTestResponse::Text(200, "#version=9.0\n#url=http://a.example/\n");
  held.hold = test::HoldPoint::BeforeResponse;
  server_.Serve("/update.txt", held);
  {
    TAutoUpgrader doomed(notices_, timers_);
    doomed.InfoFileURL = upgrader_.InfoFileURL;
    doomed.OnNoUpdateAvailable = [this] { events_.push_back("NoUpdateAvailable"); };
    doomed.SetAutoCheck(true);
    doomed.CheckUpdate();
    ASSERT_TRUE(test::HttpTestServer::WaitUntil([&] { return server_.RequestCount() == 1; }));
  }
  server_.Release();
  Pass(60000);
  dispatcher_.WaitAndProcess(std::chrono::milliseconds(100));
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(notices_.questions.empty());
}

// The window side of the weather download, handing the update check on as the main window
// does.
class UpdatingHost : public WeatherHost {
 public:
  explicit UpdatingHost(TAutoUpgrader& upgrader) : upgrader_(upgrader) {}
  void SetStatusText(const std::string&) override {}
  void ShowObservation(const std::string&, const std::string&) override {}
  void SetTrayHint(const std::string&) override {}
  void GenerateSignatures() override {}
  void ShowSigCreatedNotice() override {}
  void ActivateSigTimer() override {}
  void ConfigureUpdateCheck(bool automatic, const HttpProxySettings& proxy) override {
    upgrader_.Proxy = proxy;
    upgrader_.SetAutoCheck(automatic);
  }
  void StartUpdateCheck() override { upgrader_.CheckUpdate(); }

 private:
  TAutoUpgrader& upgrader_;
};

class UpdateScheduleTest : public AutoUpgraderTest {
 protected:
  void SetUp() override {
    LoadSettings();
    Options.UpdateInterval = 1000;  // no weather download while the test runs
    Serve("#version=0.1\n#url=http://a.example/\n");
  }
  test::TestHome home_;
  UpdatingHost host_{upgrader_};
  WeatherDownload weather_{host_, timers_};
};

TEST_F(UpdateScheduleTest, WithAutoUpdateOffOnlyTheMenuCommandChecks) {
  Options.AutoUpdate = false;
  Options.UpdateCheckDate = "a day long gone";
  weather_.ApplySettings();
  EXPECT_FALSE(upgrader_.AutoCheck());
  for (int minute = 0; minute < 3; ++minute)
    Pass(60000);  // the weather timer's ticks, with the automatic check's delay in each
  EXPECT_TRUE(weather_.WeatherTimer.Active());
  EXPECT_EQ(server_.RequestCount(), 0u);

  upgrader_.CheckUpdate();  // the menu command
  WaitUntilIdle();
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(UpdateScheduleTest, WithAutoUpdateOnTheAutomaticAndTheDailyCheckRun) {
  Options.AutoUpdate = true;
  Options.ConnectType = 1;
  weather_.ApplySettings();
  EXPECT_TRUE(upgrader_.AutoCheck());
  EXPECT_EQ(upgrader_.Proxy.AccessType, atDirect);
  Pass(10000);  // the automatic check
  WaitUntilIdle();
  EXPECT_EQ(server_.RequestCount(), 1u);

  Pass(50000);  // the weather timer's first tick: checked today already
  EXPECT_EQ(server_.RequestCount(), 1u);
  Options.UpdateCheckDate = "a day long gone";
  Pass(60000);  // the daily check; the date is the handlers' business
  WaitUntilIdle();
  EXPECT_EQ(server_.RequestCount(), 2u);
}

}  // namespace
}  // namespace nimbalo
