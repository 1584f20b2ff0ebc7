// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the decoded observation report that the download stores as weather.dat into the
// fields of CurrentWeather, with wind and temperature written for the measurement mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "weather/weather.h"

namespace nimbalo {

// Sets every field of CurrentWeather to "N/A", then fills it from TempFolder + "/weather.dat"
// for Options.Measure and Options.WindUnit. Throws std::runtime_error, with the fields left "N/A",
// when the file cannot be read.
void ParseObservation();

// No field is longer: a real one is a few dozen characters, and the fields end up in every
// signature and on terminals.
inline constexpr std::size_t MaxWeatherFieldLength = 200;

// The fields of one report (Windows-1252 bytes). `measure` 1 is US, 2 metric, any other
// value both. Fewer than 5 lines give "N/A" everywhere. Control bytes other than tab and the
// line breaks are dropped first; each field is cut at MaxWeatherFieldLength. The metric mode
// gives wind speeds in `windUnit` (a kWind* value of config/options.h; any other is knots).
TWeather ParseObservationText(const std::string& report, int measure, std::int32_t windUnit);
// The same in the stored wind unit, Options.WindUnit.
TWeather ParseObservationText(const std::string& report, int measure);

// True when the text has the 5 lines a report needs and at least one line carries a label
// the parser reads; an error page, a portal's login page or a picture has none.
bool IsObservationReport(const std::string& report);

// Upper-cases the first character and every character after a blank, lower-cases all
// others; only the ASCII letters change.
std::string CapitaliseWords(const std::string& text);

}  // namespace nimbalo
