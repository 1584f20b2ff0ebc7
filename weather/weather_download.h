// SPDX-License-Identifier: GPL-3.0-or-later
// The weather pipeline's driver: when the observation is downloaded, how the request is
// built, and what each outcome does (weather.dat, parse, labels, tray hint, requested
// signatures, status texts). The window side is reached through WeatherHost.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/minute_timer.h"
#include "net/http_fetcher.h"
#include "weather/last_report.h"

namespace nimbalo {

class WeatherHost {
 public:
  virtual ~WeatherHost() = default;
  // The status bar's second panel.
  virtual void SetStatusText(const std::string& text) = 0;
  // LocationLBL and TempLBL after a successful download.
  virtual void ShowObservation(const std::string& location, const std::string& temperature) = 0;
  // The tray icon's hint (CR LF between weather and place).
  virtual void SetTrayHint(const std::string& hint) = 0;
  // Runs the signature generator with the window's converter and text view.
  virtual void GenerateSignatures() = 0;
  // The "New Sig Created!" notice.
  virtual void ShowSigCreatedNotice() = 0;
  // Turns the signature timer on (never off).
  virtual void ActivateSigTimer() = 0;
  // The program update check: its automatic mode and proxy, and a start.
  virtual void ConfigureUpdateCheck(bool automatic, const HttpProxySettings& proxy) = 0;
  virtual void StartUpdateCheck() = 0;
};

// A decoded report is under 2 KB; a longer body is cut off there and counts as a lost
// connection.
inline constexpr std::int64_t ObservationMaxBodySize = 64 * 1024;

class WeatherDownload {
 public:
  explicit WeatherDownload(WeatherHost& host, TimerService& timers = TimerService::Shared());
  WeatherDownload(const WeatherDownload&) = delete;
  WeatherDownload& operator=(const WeatherDownload&) = delete;

  void StartDownload();
  // Also brings the weather to the chosen station and units (RefreshKnownWeather): the
  // kept report at start-up, and a new parse when the units changed.
  void ApplySettings();
  void ShowWeatherStatus();
  void WeatherTimerTimer();

  // Handlers of acHTTP1.
  void acHTTP1Done(const std::string& contentType, std::int64_t fileSize,
                   const std::string& stream);
  void acHTTP1HTTPError(int errorCode);
  void acHTTP1HostUnreachable();
  void acHTTP1OutputFileError();
  void acHTTP1ConnLost();
  void acHTTP1DoneInterrupted();
  void acHTTP1Aborted();
  void acHTTP1WaitTimeoutExpired(bool& terminateThread);

  // The proxy settings of StartDownload, also handed to the update check.
  static void ApplyProxy(HttpProxySettings& proxy);

  HttpFetcher acHTTP1;
  MinuteTimer WeatherTimer;
  bool StartupSigPending = false;
  bool SigRequested = false;

 private:
  // LocationLBL, TempLBL and the tray hint from CurrentWeather.
  void ShowWeather();
  // Any status but a success: a 304 reuses the kept report; a 429 or 503 keeps its
  // Retry-After.
  void Answered(int status);
  // What a received or reused report does; `validators` go beside the kept report.
  void UseReport(std::int64_t fileSize, const std::string& stream,
                 const ReportValidators& validators);
  // The time before which the server of acHTTP1.URL wants no request, when it lies ahead.
  std::optional<std::int64_t> ServerWait() const;

  WeatherHost& host_;
  // The station the running or last download asked for: the chosen one may change meanwhile.
  std::optional<std::string> download_station_;
  // The last Retry-After: its server and time; kept on file too, for the next start.
  std::string wait_server_;
  std::int64_t wait_until_ = 0;
};

// What the status panel says while the weather server's Retry-After lasts; the time follows
// in the user's long time format.
inline constexpr const char* kServerAskedToWait = "Weather server busy: no download before ";

// The current time in the user's long time format.
std::string LongTimeNow();

}  // namespace nimbalo
