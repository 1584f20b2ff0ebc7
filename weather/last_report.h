// SPDX-License-Identifier: GPL-3.0-or-later
// The last report that parsed, kept in the cache folder with the station it was downloaded
// for, so that a start without network, after a reboot too, still knows the weather, and
// signatures are never written from weather that was never parsed.
#pragma once

#include <string>

namespace nimbalo {

inline constexpr const char* kLastReportName = "last_report.dat";

// What the status panel says when signatures were due but no report of the chosen station is
// known.
inline constexpr const char* kNoWeatherYet = "No weather report yet: signatures not updated";

// CacheFolder + "/" + kLastReportName; empty without a cache folder.
std::string LastReportPath();

// After `report` of station `stationID` was parsed into CurrentWeather in mode `measure`:
// makes it CurrentReport and keeps it in the cache folder, replacing the kept one durably.
// False when the file could not be written (CurrentReport is set all the same).
bool KeepReport(const std::string& stationID, const std::string& report, int measure);

// CurrentWeather holds a parsed report of station `stationID`.
bool WeatherKnownFor(const std::string& stationID);

// Brings CurrentWeather to station `stationID` in mode `measure` where it can: parses
// CurrentReport again when only the mode or the stored wind unit differs, or the kept report when
// it belongs to `stationID` and CurrentReport does not. True when CurrentWeather changed.
bool RefreshKnownWeather(const std::string& stationID, int measure);

}  // namespace nimbalo
