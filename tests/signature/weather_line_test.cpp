// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/weather_line.h"

#include <gtest/gtest.h>

#include "config/options.h"
#include "weather/weather.h"

namespace nimbalo {
namespace {

// Each case sets CurrentWeather and checks the line built after the lead-in. The order is city,
// sky, comma, present weather, temperature, then "Wind:" and the wind.
TEST(WeatherLine, Fields) {
  struct Case {
    const char* what;
    TWeather weather;
    const char* expected;
  };
  TWeather report;
  report.SkyConditions = "Mostly Cloudy";
  report.PresentWeather = "Light Rain";
  report.Temperature =
      "44\xB0"
      "F";
  report.Wind = "NW-320\xB0 at 5mph";
  // Each variant copies the full report and changes one field, so any difference in its line comes
  // from that field alone.
  TWeather noPresent = report;
  noPresent.PresentWeather = "N/A";
  TWeather noSky = report;
  noSky.SkyConditions = "N/A";

  // With an empty TWeather, the separators and blanks stay even though every field is empty,
  // giving "Alabama ,   Wind:".
  const Case cases[] = {
      {"full report", report,
       "Currently in Alabaster, Alabama Mostly Cloudy, Light Rain 44\xB0"
       "F Wind:NW-320\xB0 at 5mph"},
      {"present weather N/A is dropped with its blank", noPresent,
       "Currently in Alabaster, Alabama Mostly Cloudy, 44\xB0"
       "F Wind:NW-320\xB0 at 5mph"},
      {"other fields keep N/A", noSky,
       "Currently in Alabaster, Alabama N/A, Light Rain 44\xB0"
       "F Wind:NW-320\xB0 at 5mph"},
      {"before the first download", TWeather{}, "Currently in Alabaster, Alabama ,   Wind:"},
  };
  // Resetting the options makes the city come from the TOptions defaults, which these expectations
  // show as "Alabaster, Alabama".
  Options = TOptions{};
  for (const auto& c : cases) {
    CurrentWeather = c.weather;
    EXPECT_EQ(WeatherLine("Currently in"), c.expected) << c.what;
  }
}

TEST(WeatherLine, UsesTheGivenLeadInAndTheCity) {
  Options = TOptions{};
  Options.CityState = "Oslo";
  CurrentWeather = TWeather{};
  CurrentWeather.SkyConditions = "Clear";
  CurrentWeather.PresentWeather = "N/A";
  CurrentWeather.Temperature =
      "5\xB0"
      "C";
  CurrentWeather.Wind = "Calm";
  // An empty lead-in still leaves the blank before the city, and the N/A present weather is
  // dropped with its blank.
  EXPECT_EQ(WeatherLine(""),
            " Oslo Clear, 5\xB0"
            "C Wind:Calm");
}

}  // namespace
}  // namespace nimbalo
