// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/weather_line.h"

#include "config/options.h"
#include "weather/weather.h"

namespace nimbalo {

std::string WeatherLine(const std::string& preText) {
  const TWeather& w = CurrentWeather;
  // A "N/A" weather is left out together with its blank, so the line reads "..., mostly cloudy, 44
  // F Wind:..." with nothing in between.
  const std::string present = w.PresentWeather == "N/A" ? std::string() : w.PresentWeather + " ";
  return preText + " " + Options.CityState + " " + w.SkyConditions + ", " + present +
         w.Temperature + " Wind:" + w.Wind;
}

}  // namespace nimbalo
