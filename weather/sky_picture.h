// SPDX-License-Identifier: GPL-3.0-or-later
// What the sky looks like at the station, read from a decoded observation report: the kind of
// weather its words describe and whether the sun is down there at the time of observation.
// The main window's picture and the notification-area icon are drawn from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbalo {

enum class SkyKind { Clear, PartlyCloudy, Cloudy, Rain, Snow, Thunderstorm, Fog };

struct SkyPicture {
  SkyKind Kind = SkyKind::PartlyCloudy;
  bool Night = false;
  bool operator==(const SkyPicture&) const = default;
};

// The kind of weather from the texts after "Sky conditions:" and "Weather:" (either may be
// empty). What falls counts before what hides the sky, and that before the clouds: a
// thunderstorm, then snow or ice, rain or drizzle, fog, mist, haze, smoke or dust. Phenomena
// "in the vicinity" do not count, except a thunderstorm. Words it does not know, or none,
// give PartlyCloudy.
SkyKind SkyKindFromWords(const std::string& skyConditions, const std::string& presentWeather);

// Degrees, north and east positive.
struct StationPosition {
  double Latitude = 0;
  double Longitude = 0;
};

// The position at the end of a report's first line: "33-11N 086-47W" or
// "33-10-42N 086-46-58W", optionally followed by the elevation ("179M").
std::optional<StationPosition> StationPositionFromLine(const std::string& line);

// The time of observation from a report's second line, "... / 2009.12.09 0215 UTC", in seconds
// since 1970-01-01 UTC.
std::optional<std::int64_t> ObservationTimeFromLine(const std::string& line);

// True when the sun's centre is more than 50' below the horizon (sunset to sunrise, with
// refraction), by the solar position formulas of the almanac, good to a few minutes.
bool SunIsDown(StationPosition at, std::int64_t utcSeconds);

// The picture for a whole report. Without a position or a time it is a day picture.
SkyPicture SkyPictureOfReport(const std::string& report);

}  // namespace nimbalo
