// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/weather_download.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "base/paths.h"
#include "base/program_info.h"
#include "config/ezcrypt.h"
#include "config/options.h"
#include "net/http_fetcher_retry_after.h"
#include "net/observation_url.h"
#include "platform/atomic_file.h"
#include "platform/local_time.h"
#include "weather/last_report.h"
#include "weather/observation_parser.h"
#include "weather/weather.h"

namespace nimbalo {

// Drives the observation download from a minute timer to what the user sees. WeatherTimerTimer
// calls StartDownload once the minute count reaches Options.UpdateInterval. StartDownload holds
// back while a server's Retry-After lasts and otherwise sends the kept Last-Modified and ETag. A
// success goes through acHTTP1Done and any other status through Answered; both the success and a
// 304 with a kept report end in UseReport. UseReport checks the body, writes weather.dat, parses
// and keeps it, then shows the weather and runs requested signatures. download_station_ ties each
// answer to the station that was asked for, not the one chosen now.
std::string LongTimeNow() {
  return FormatLocalTime("%X");
}

// Each fetcher event is routed to a member handler. The timer ticks every 60000 ms, so TickCount
// counts minutes, and it starts inactive until ApplySettings or a tick turns it on.
WeatherDownload::WeatherDownload(WeatherHost& host, TimerService& timers)
    : WeatherTimer(timers), host_(host) {
  acHTTP1.Agent = DownloadAgent();
  acHTTP1.CacheOptions = coReloadIfNoExpireInformation | coReloadUpdatedObjects | coPragmaNoCache |
                         coCreateTempFilesIfCantCache | coUseCacheIfNetFail;
  acHTTP1.MaxBodySize = ObservationMaxBodySize;
  acHTTP1.OnDone = [this](HttpFetcher&, const std::string& contentType, std::int64_t fileSize,
                          const std::string& stream) {
    acHTTP1Done(contentType, fileSize, stream);
  };
  acHTTP1.OnHTTPError = [this](HttpFetcher&, int status, const std::string&) { Answered(status); };
  acHTTP1.OnHostUnreachable = [this](HttpFetcher&) { acHTTP1HostUnreachable(); };
  acHTTP1.OnOutputFileError = [this](HttpFetcher&) { acHTTP1OutputFileError(); };
  acHTTP1.OnConnLost = [this](HttpFetcher&, const std::string&, std::int64_t, std::int64_t,
                              const std::string&) { acHTTP1ConnLost(); };
  acHTTP1.OnDoneInterrupted = [this](HttpFetcher&) { acHTTP1DoneInterrupted(); };
  acHTTP1.OnAborted = [this](HttpFetcher&) { acHTTP1Aborted(); };
  acHTTP1.OnWaitTimeoutExpired = [this](HttpFetcher&, bool& terminate) {
    acHTTP1WaitTimeoutExpired(terminate);
  };

  WeatherTimer.SetInterval(60000);
  WeatherTimer.SetActive(false);
  WeatherTimer.OnTimer = [this] { WeatherTimerTimer(); };
}

// Only ConnectType 2 sets server, port, user and a password decrypted from the options on each
// call; 0 and 1 set just the access type.
void WeatherDownload::ApplyProxy(HttpProxySettings& proxy) {
  switch (Options.ConnectType) {
    case 0:
      proxy.AccessType = atPreconfig;
      break;
    case 1:
      proxy.AccessType = atDirect;
      break;
    case 2:
      proxy.AccessType = atUseProxy;
      proxy.ProxyPort = Options.ProxyPort;
      proxy.ProxyUsername = Options.ProxyUser;
      proxy.ProxyServer = Options.ProxyServer;
      proxy.ProxyPassword = DecryptText(Options.ProxyPassword, kPasswordKey);
      break;
    default:
      break;  // any other value leaves the proxy as it was
  }
}

// The in-memory wait is checked first; a wait read from file is capped at now +
// MaxRetryAfterSeconds. With a cap of N seconds, a kept time 2N ahead returns now + N.
std::optional<std::int64_t> WeatherDownload::ServerWait() const {
  const std::string server = ServerOfUrl(acHTTP1.URL);
  const std::int64_t now = std::time(nullptr);
  if (server == wait_server_ && wait_until_ > now) return wait_until_;
  // Another run, or the last one before a restart, may have been asked to wait.
  if (const auto kept = KeptServerWait(server); kept && *kept > now)
    return std::min<std::int64_t>(*kept, now + MaxRetryAfterSeconds);
  return std::nullopt;
}

// The URL is set on every call. The wait check, the station record and the conditional headers run
// only when the fetcher is idle, so a busy fetcher keeps those of the running request.
void WeatherDownload::StartDownload() {
  acHTTP1.URL = ObservationUrl(Options.StationID);
  if (!acHTTP1.Busy()) {
    if (const auto until = ServerWait()) {
      host_.SetStatusText(kServerAskedToWait +
                          FormatLocalTime("%X", static_cast<std::time_t>(*until)));
      return;
    }
    // Recorded before the fetch so that Answered and UseReport file the report under the station
    // requested, even if Options.StationID changes meanwhile.
    download_station_ = Options.StationID;
    acHTTP1.Headers.clear();
    // Sending the validators lets the server answer 304; Answered then reuses the kept text.
    if (const auto validators = KeptValidators(Options.StationID)) {
      if (!validators->LastModified.empty())
        acHTTP1.Headers.push_back("If-Modified-Since: " + validators->LastModified);
      if (!validators->ETag.empty())
        acHTTP1.Headers.push_back("If-None-Match: " + validators->ETag);
    }
  }
  acHTTP1.Referer = MakerAddress;
  ApplyProxy(acHTTP1.Proxy);
  acHTTP1.Fetch(false);
}

void WeatherDownload::ApplySettings() {
  // The kept or reparsed report is shown before the timers start, so labels are filled before the
  // first download.
  if (RefreshKnownWeather(Options.StationID, Options.Measure)) ShowWeather();
  if (Options.WeatherAutoUpdate) WeatherTimer.SetActive(true);
  if (Options.AutoUpdateSig) host_.ActivateSigTimer();
  ShowWeatherStatus();
  HttpProxySettings proxy;
  ApplyProxy(proxy);
  host_.ConfigureUpdateCheck(Options.AutoUpdate, proxy);
}

void WeatherDownload::ShowWeatherStatus() {
  if (Options.WeatherAutoUpdate) {
    // Can go negative when the interval was lowered below the count: an interval of 10 with 12
    // ticks gives -2.
    const long long next = static_cast<long long>(Options.UpdateInterval) -
                           static_cast<long long>(WeatherTimer.TickCount());
    host_.SetStatusText("Auto Weather:True Interval:" + std::to_string(Options.UpdateInterval) +
                        " minute(s) Next update:" + std::to_string(next) + " minute(s)");
  } else {
    host_.SetStatusText("Auto Weather:False");
  }
}

void WeatherDownload::WeatherTimerTimer() {
  // Stopped while the work runs and restarted on both the normal and the throwing path, so a
  // failing download cannot leave auto update off.
  WeatherTimer.SetActive(false);
  try {
    // A count past the interval is due too: the interval may have been lowered below it.
    if (Options.UpdateInterval > 0 && static_cast<long long>(WeatherTimer.TickCount()) >=
                                          static_cast<long long>(Options.UpdateInterval)) {
      StartDownload();
      // Reset even when StartDownload returned early because of a server wait, so the next attempt
      // comes a full interval later.
      WeatherTimer.Reset();
    }
    // Runs at most once per calendar day, as long as the update check records today's date in
    // UpdateCheckDate.
    if (Options.AutoUpdate && Options.UpdateCheckDate != ShortDateToday()) {
      host_.StartUpdateCheck();
    }
  } catch (...) {
    if (Options.WeatherAutoUpdate) WeatherTimer.SetActive(true);
    throw;
  }
  if (Options.WeatherAutoUpdate) WeatherTimer.SetActive(true);
}

void WeatherDownload::acHTTP1Done(const std::string&, std::int64_t fileSize,
                                  const std::string& stream) {
  UseReport(fileSize, stream,
            {acHTTP1.ResponseHeader("Last-Modified"), acHTTP1.ResponseHeader("ETag")});
}

void WeatherDownload::Answered(int status) {
  // A 304 with no kept report falls through and is shown as "HTTP Error #304".
  if (status == 304) {
    const std::string station = download_station_.value_or(Options.StationID);
    const auto kept = KeptReportText(station);
    if (kept) {
      // A 304 may leave out the validators that did not change.
      ReportValidators validators = KeptValidators(station).value_or(ReportValidators{});
      if (const std::string value = acHTTP1.ResponseHeader("Last-Modified"); !value.empty())
        validators.LastModified = value;
      if (const std::string value = acHTTP1.ResponseHeader("ETag"); !value.empty())
        validators.ETag = value;
      UseReport(static_cast<std::int64_t>(kept->size()), *kept, validators);
      return;
    }
  }
  if (status == 429 || status == 503) {
    const std::int64_t now = std::time(nullptr);
    // Only a Retry-After that RetryAfterUntil can turn into a time is stored; an unreadable one
    // leaves the earlier wait in place.
    if (const auto until = RetryAfterUntil(acHTTP1.ResponseHeader("Retry-After"), now)) {
      wait_server_ = ServerOfUrl(acHTTP1.URL);
      wait_until_ = *until;
      KeepServerWait(wait_server_, wait_until_);
    }
  }
  // Every status not answered from the kept report ends here, a stored 429 or 503 wait included.
  acHTTP1HTTPError(status);
}

void WeatherDownload::UseReport(std::int64_t fileSize, const std::string& stream,
                                const ReportValidators& validators) {
  // An error or login page served with status 200 must not replace the weather with "N/A".
  if (!IsObservationReport(stream)) {
    host_.SetStatusText("Weather report not understood");
    return;
  }
  host_.SetStatusText("Weather Successfully downloaded " + std::to_string(fileSize) +
                      " bytes at:" + LongTimeNow());
  // Replaced whole: a command-line refresh may be reading it at the same moment. An unchanged
  // report (most downloads within the hour) leaves the file as it is.
  const std::string path = TempFolder + "/weather.dat";
  // A write failure throws before parsing, so CurrentWeather keeps the last report's values.
  if (!WriteFileAtomicallyIfChanged(path, stream))
    throw std::runtime_error("Error writing " + path);
  // The parse comes after weather.dat is in place, and KeepReport runs with the new text.
  ParseObservation();
  // A cache that cannot be written costs only the weather of the next start without network.
  KeepReport(download_station_.value_or(Options.StationID), stream, Options.Measure, validators);
  // A station chosen while the download ran is not named with another station's weather; the
  // requests wait for its own report.
  if (!WeatherKnownFor(Options.StationID)) return;
  ShowWeather();
  // A pending start-up signature is made only if SigOnStart is set, and an explicit request always
  // makes one. Both flags clear either way, so each request is answered once.
  if (StartupSigPending || SigRequested) {
    if (Options.SigOnStart || SigRequested) host_.GenerateSignatures();
    if (SigRequested) host_.ShowSigCreatedNotice();
    StartupSigPending = false;
    SigRequested = false;
  }
}

void WeatherDownload::ShowWeather() {
  host_.ShowObservation(Options.CityState, CurrentWeather.Temperature);
  // With PresentWeather "N/A" and SkyConditions "Overcast", the hint reads "Overcast, 12 C" then
  // CR LF and the place.
  const std::string& weather = CurrentWeather.PresentWeather != "N/A"
                                   ? CurrentWeather.PresentWeather
                                   : CurrentWeather.SkyConditions;
  host_.SetTrayHint(weather + ", " + CurrentWeather.Temperature + "\r\n" + Options.CityState);
}

void WeatherDownload::acHTTP1HTTPError(int errorCode) {
  std::string text = "HTTP Error #";
  // Only 404 and 500 get a description; any other code shows its bare number.
  if (errorCode == 404) {
    text += "404: Document not found";
  } else if (errorCode == 500) {
    text += "500: CGI script failed";
  } else {
    text += std::to_string(errorCode);
  }
  host_.SetStatusText(text);
}

void WeatherDownload::acHTTP1HostUnreachable() {
  host_.SetStatusText("Host Unreachable");
}
void WeatherDownload::acHTTP1OutputFileError() {
  host_.SetStatusText("Error writing weather.dat");
}
void WeatherDownload::acHTTP1ConnLost() {
  host_.SetStatusText("Connection Lost");
}
void WeatherDownload::acHTTP1DoneInterrupted() {
  host_.SetStatusText("On Done Interrupted");
}
void WeatherDownload::acHTTP1Aborted() {
  host_.SetStatusText("Transfer Aborted");
}
// The terminate flag is left unchanged, so the fetcher's own default decides whether its thread
// stops.
void WeatherDownload::acHTTP1WaitTimeoutExpired(bool&) {
  host_.SetStatusText("Timed Out");
}

}  // namespace nimbalo
