// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of the last observation report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbalo {

struct TWeather {
  std::string Station;
  std::string ObservedAt;
  std::string Wind;
  std::string Visibility;
  std::string SkyConditions;
  std::string PresentWeather;
  std::string Temperature;
  std::string DewPoint;
  std::string RelativeHumidity;
  std::string Pressure;
};

// Empty strings until the first parse; "N/A" for every line a parse did not find.
extern TWeather CurrentWeather;

// The report CurrentWeather was parsed from: the station identifier it was downloaded for,
// its text, and the measurement mode and metric wind unit it was parsed in.
struct ParsedReport {
  std::string StationID;
  std::string Text;
  int Measure = 0;
  std::int32_t WindUnit = 0;
};

// None until a report was parsed: fields that were never parsed must not reach a signature.
extern std::optional<ParsedReport> CurrentReport;

}  // namespace nimbalo
