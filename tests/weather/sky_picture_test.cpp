// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/sky_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "weather/report_temperature.h"

namespace nimbalo {
namespace {

// Reads a fixture whole from the folder given by NIMBALO_WEATHER_TEST_DATA, in binary mode so that
// CR LF endings reach the parser as stored. A file that cannot be opened yields an empty string.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(NIMBALO_WEATHER_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Copying through rdbuf() leaves the ifstream's own state untouched, so only a failed open trips
  // this check. The file name is added to the failure message, and the test goes on with the empty
  // text.
  EXPECT_TRUE(in.good() || in.eof()) << name;
  return text.str();
}

// Whole reports from stations around the world, in the service's format.
TEST(SkyPictureOfReport, RealReports) {
  // Each row names a stored report, the sky kind it must give, and whether the night picture is
  // expected.
  struct Row {
    const char* file;
    SkyKind kind;
    bool night;
  };
  const Row rows[] = {
      {"sky/lfpo_clear_day.txt", SkyKind::Clear, false},
      {"sky/lfpo_clear_night.txt", SkyKind::Clear, true},
      {"sky/kmia_thunderstorm.txt", SkyKind::Thunderstorm, false},
      {"sky/panc_snow.txt", SkyKind::Snow, false},  // midday in Alaska's short winter day
      {"sky/ksfo_fog.txt", SkyKind::Fog, false},
      {"sky/entc_polar_noon.txt", SkyKind::PartlyCloudy, true},  // the polar night
      {"sky/entc_midnight_sun.txt", SkyKind::Clear, false},
      {"sky/yssy_drizzle_night.txt", SkyKind::Rain, true},  // south and east of Greenwich
      {"sky/kden_vicinity_showers.txt", SkyKind::PartlyCloudy, false},
      {"keet_gusting_report.txt", SkyKind::Rain, false},
  };
  // Every fixture is checked even after one fails, and each failure message names its file.
  for (const Row& row : rows) {
    const SkyPicture picture = SkyPictureOfReport(ReadFixture(row.file));
    EXPECT_EQ(picture.Kind, row.kind) << row.file;
    EXPECT_EQ(picture.Night, row.night) << row.file;
  }
}

// The rows pin down the order of precedence. A thunderstorm wins over everything else. Snow, mixed
// rain and snow, ice pellets and blowing snow win over rain and drizzle. Rain wins over mist. Fog,
// haze and smoke win over the cloud cover. "In the vicinity" counts only for a thunderstorm. Empty
// or N/A words fall back to PartlyCloudy, and sky words are matched without regard to case
// ("Mostly Clear").
TEST(SkyKindFromWords, WhatFallsBeforeWhatHidesBeforeTheClouds) {
  struct Row {
    const char* sky;
    const char* weather;
    SkyKind kind;
  };
  const Row rows[] = {
      {"clear", "", SkyKind::Clear},
      {"Mostly Clear", "", SkyKind::Clear},
      {"partly cloudy", "", SkyKind::PartlyCloudy},
      {"mostly cloudy", "", SkyKind::Cloudy},
      {"overcast", "", SkyKind::Cloudy},
      {"obscured", "", SkyKind::Fog},
      {"", "", SkyKind::PartlyCloudy},
      {"N/A", "N/A", SkyKind::PartlyCloudy},
      {"overcast", "light rain; mist", SkyKind::Rain},
      {"overcast", "freezing drizzle", SkyKind::Rain},
      {"mostly cloudy", "light rain showers", SkyKind::Rain},
      {"overcast", "light unknown precipitation", SkyKind::Rain},
      {"overcast", "light rain snow", SkyKind::Snow},
      {"overcast", "ice pellets", SkyKind::Snow},
      {"clear", "blowing snow", SkyKind::Snow},
      {"mostly cloudy", "thunderstorm light rain; mist", SkyKind::Thunderstorm},
      {"partly cloudy", "thunderstorm in the vicinity", SkyKind::Thunderstorm},
      {"partly cloudy", "showers in the vicinity", SkyKind::PartlyCloudy},
      {"clear", "fog in the vicinity", SkyKind::Clear},
      {"clear", "haze", SkyKind::Fog},
      {"partly cloudy", "smoke", SkyKind::Fog},
      {"overcast", "patches of fog", SkyKind::Fog},
  };
  // Both inputs are printed in quotes so that an empty word is visible in a failure message.
  for (const Row& row : rows)
    EXPECT_EQ(SkyKindFromWords(row.sky, row.weather), row.kind)
        << '"' << row.sky << "\" / \"" << row.weather << '"';
}

// Positions are given as degrees-minutes or degrees-minutes-seconds followed by a hemisphere
// letter, and south and west come out negative. For example, 086-47W gives -(86 + 47/60) =
// -86.7833. A line is rejected when the longitude is missing, when the latitude is above 90, when
// the minutes are above 59, when there are no minutes, or when a dash stands before the letter.
TEST(StationPositionFromLine, MinutesSecondsHemispheresAndNone) {
  struct Row {
    const char* line;
    bool found;
    double latitude, longitude;
  };
  const Row rows[] = {
      {"Sample Field Airport, AL, United States (KEET) 33-11N 086-47W", true, 33 + 11 / 60.0,
       -(86 + 47 / 60.0)},
      {"Sample Field (KEET) 33-10-42N 086-46-58W 179M", true, 33 + 10 / 60.0 + 42 / 3600.0,
       -(86 + 46 / 60.0 + 58 / 3600.0)},
      {"Sydney Airport, Australia (YSSY) 33-57S 151-11E 6M", true, -(33 + 57 / 60.0),
       151 + 11 / 60.0},
      {"Somewhere (XXXX)", false, 0, 0},
      {"Somewhere (XXXX) 33-11N", false, 0, 0},
      {"Somewhere (XXXX) 95-00N 086-47W", false, 0, 0},
      {"Somewhere (XXXX) 33-75N 086-47W", false, 0, 0},
      {"Somewhere (XXXX) 33N 086W", false, 0, 0},
      {"Somewhere (XXXX) 33-11-N 086-47W", false, 0, 0},
  };
  for (const Row& row : rows) {
    const auto at = StationPositionFromLine(row.line);
    // ASSERT rather than EXPECT, so that a wrongly empty result stops the test before it is
    // dereferenced.
    ASSERT_EQ(at.has_value(), row.found) << row.line;
    if (!at) continue;
    // A tolerance of 1e-9 degrees allows only floating-point rounding, not a dropped seconds
    // field. Forty-two seconds is about 0.0117 degrees.
    EXPECT_NEAR(at->Latitude, row.latitude, 1e-9) << row.line;
    EXPECT_NEAR(at->Longitude, row.longitude, 1e-9) << row.line;
  }
}

// Only the stamp that ends in "UTC" is read; the local time before the slash is ignored.
// 2009.12.09 0215 UTC is 1260324900 seconds since 1970, and the second line checks a leap day.
TEST(ObservationTimeFromLine, ReadsTheUtcStamp) {
  EXPECT_EQ(ObservationTimeFromLine("Dec 08, 2009 - 09:15 PM EST / 2009.12.09 0215 UTC"),
            1260324900);
  EXPECT_EQ(ObservationTimeFromLine("Feb 29, 2024 - 06:00 PM EST / 2024.02.29 2300 UTC"),
            1709247600);
  // Each of these is refused: no text, no "UTC" suffix, month 13, hour 24, dashes instead of dots,
  // and a two-digit year.
  for (const char* bad :
       {"", "2009.12.09 0215", "Dec 08 / 2009.13.09 0215 UTC", "Dec 08 / 2009.12.09 2415 UTC",
        "Dec 08 / 2009-12-09 0215 UTC", "Dec 08 / 09.12.09 0215 UTC"})
    EXPECT_FALSE(ObservationTimeFromLine(bad).has_value()) << bad;
}

TEST(SunIsDown, AroundSunriseAndSunset) {
  // Greenwich at the equinox: the sun rises about 06:00 and sets about 18:07 UTC.
  const StationPosition greenwich{51.48, 0};
  const std::int64_t equinox = 1710892800;  // 2024-03-20 00:00 UTC
  // Each of the four checks lies 15 minutes to one side of the approximate sunrise or sunset,
  // which leaves room for the solar model's error.
  EXPECT_TRUE(SunIsDown(greenwich, equinox + 5 * 3600 + 45 * 60));
  EXPECT_FALSE(SunIsDown(greenwich, equinox + 6 * 3600 + 15 * 60));
  EXPECT_FALSE(SunIsDown(greenwich, equinox + 17 * 3600 + 55 * 60));
  EXPECT_TRUE(SunIsDown(greenwich, equinox + 18 * 3600 + 25 * 60));
  // Before 1970 and across the date line.
  EXPECT_FALSE(SunIsDown(greenwich, -86400 * 180 + 12 * 3600));
  // At 174.76 E, local solar time runs about 11.65 hours ahead of UTC. Midnight UTC is therefore
  // close to local noon in Auckland, and twelve hours later it is close to local midnight.
  EXPECT_FALSE(SunIsDown({-36.85, 174.76}, equinox));  // Auckland, noon local
  EXPECT_TRUE(SunIsDown({-36.85, 174.76}, equinox + 12 * 3600));
}

// The first report has a UTC stamp but no coordinates. The second has coordinates but no stamp.
// Both fall back to the day picture, and an empty report also gives the empty-words kind.
TEST(SkyPictureOfReport, WithoutPositionOrTimeIsDay) {
  const std::string body =
      "Wind: Calm:0\nVisibility: 10 mile(s):0\nSky conditions: clear\nTemperature: 44 F (7 C)\n";
  EXPECT_EQ(SkyPictureOfReport("Somewhere (XXXX)\nDec 08 / 2009.12.09 0215 UTC\n" + body),
            (SkyPicture{SkyKind::Clear, false}));
  EXPECT_EQ(SkyPictureOfReport("Somewhere (KEET) 33-11N 086-47W\nDec 08\n" + body),
            (SkyPicture{SkyKind::Clear, false}));
  EXPECT_EQ(SkyPictureOfReport(""), (SkyPicture{SkyKind::PartlyCloudy, false}));
}

// Mode 1 and mode 3 give Fahrenheit and mode 2 gives Celsius. Halves round away from zero: 35.1 F
// (1.7 C) gives 2, and -0.5 C gives -1. There is no result for a missing Celsius part in mode 2,
// for N/A, for the out-of-range 99999, or for a report without a Temperature line.
TEST(ReportTemperature, RoundedInTheModesUnit) {
  struct Row {
    const char* line;
    int measure;
    std::optional<RoundedTemperature> expected;
  };
  const Row rows[] = {
      {"Temperature: 44 F (7 C)", 1, RoundedTemperature{44, 'F'}},
      {"Temperature: 44 F (7 C)", 2, RoundedTemperature{7, 'C'}},
      {"Temperature: 44 F (7 C)", 3, RoundedTemperature{44, 'F'}},
      {"Temperature: 35.1 F (1.7 C)", 2, RoundedTemperature{2, 'C'}},
      {"Temperature: 12.0 F (-11.1 C)", 2, RoundedTemperature{-11, 'C'}},
      {"Temperature: 31.1 F (-0.5 C)", 2, RoundedTemperature{-1, 'C'}},
      {"Temperature: -40 F (-40 C)", 1, RoundedTemperature{-40, 'F'}},
      {"Temperature: 44 F", 2, std::nullopt},
      {"Temperature: N/A", 1, std::nullopt},
      {"Temperature: 99999 F (7 C)", 1, std::nullopt},
      {"Dew Point: 30 F (-1 C)", 1, std::nullopt},
  };
  for (const Row& row : rows) {
    // The line is placed between a header and a following line and ends in CR LF, so it must be
    // found mid-report without the trailing CR.
    const std::string report = std::string("Station (KEET)\nDate\n") + row.line + "\r\nNext: 1 F\n";
    // Both the line and the mode go into the failure message.
    EXPECT_EQ(ReportTemperature(report, row.measure), row.expected)
        << row.line << " in mode " << row.measure;
  }
}

}  // namespace
}  // namespace nimbalo
