// SPDX-License-Identifier: GPL-3.0-or-later
// The last report that parsed, kept in the cache folder with the station it was downloaded
// for, so that a start without network, after a reboot too, still knows the weather, and
// signatures are never written from weather that was never parsed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbalo {

inline constexpr const char* kLastReportName = "last_report.dat";
// Beside it: the kept report's validators, and the time before which the weather server
// wants no request.
inline constexpr const char* kReportValidatorsName = "last_report.validators";
inline constexpr const char* kServerWaitName = "server_wait.dat";

// What the status panel says when signatures were due but no report of the chosen station is
// known.
inline constexpr const char* kNoWeatherYet = "No weather report yet: signatures not updated";

// CacheFolder + "/" + kLastReportName; empty without a cache folder.
std::string LastReportPath();

// The response headers that let the server answer "not modified" to the next request.
struct ReportValidators {
  std::string LastModified;
  std::string ETag;
  bool operator==(const ReportValidators&) const = default;
};

// After `report` of station `stationID` was parsed into CurrentWeather in mode `measure`:
// makes it CurrentReport and keeps it in the cache folder, replacing the kept one durably,
// with its `validators` beside it (none when both are empty). False when the report could
// not be written (CurrentReport is set all the same).
bool KeepReport(const std::string& stationID, const std::string& report, int measure,
                const ReportValidators& validators = {});

// The kept report when it belongs to `stationID`.
std::optional<std::string> KeptReportText(const std::string& stationID);
// The kept report's validators when the report and they belong to `stationID`.
std::optional<ReportValidators> KeptValidators(const std::string& stationID);

// Keeps `until` (seconds since the epoch) as the time before which `server` wants no
// request; a wait for another server replaces it. False when it could not be written.
bool KeepServerWait(const std::string& server, std::int64_t until);
// The kept time before which `server` wants no request; none for another server.
std::optional<std::int64_t> KeptServerWait(const std::string& server);

// CurrentWeather holds a parsed report of station `stationID`.
bool WeatherKnownFor(const std::string& stationID);

// Brings CurrentWeather to station `stationID` in mode `measure` where it can: parses
// CurrentReport again when only the mode or the stored wind unit differs, or the kept report when
// it belongs to `stationID` and CurrentReport does not. True when CurrentWeather changed.
bool RefreshKnownWeather(const std::string& stationID, int measure);

}  // namespace nimbalo
