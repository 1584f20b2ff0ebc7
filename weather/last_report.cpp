// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/last_report.h"

#include <optional>
#include <string_view>
#include <utility>

#include "base/paths.h"
#include "config/options.h"
#include "platform/atomic_file.h"
#include "platform/text_file.h"
#include "weather/observation_parser.h"
#include "weather/weather.h"

namespace nimbalo {

namespace {
// The file is the station's line, then the report as it was received.
constexpr std::string_view kStationKey = "station=";

std::optional<ParsedReport> ReadKeptReport() {
  const std::string path = LastReportPath();
  if (path.empty()) return std::nullopt;
  const auto bytes = ReadFileBytes(path);
  if (!bytes || !bytes->starts_with(kStationKey)) return std::nullopt;
  const std::size_t end = bytes->find('\n');
  if (end == std::string::npos) return std::nullopt;
  ParsedReport kept;
  kept.StationID = bytes->substr(kStationKey.size(), end - kStationKey.size());
  kept.Text = bytes->substr(end + 1);
  // A file cut short by a crash, or changed by hand, is no report to trust.
  if (!IsObservationReport(kept.Text)) return std::nullopt;
  return kept;
}

void Parse(ParsedReport report, int measure) {
  CurrentWeather = ParseObservationText(report.Text, measure, Options.WindUnit);
  report.Measure = measure;
  report.WindUnit = Options.WindUnit;
  CurrentReport = std::move(report);
}
}  // namespace

std::string LastReportPath() {
  return CacheFolder.empty() ? std::string() : CacheFolder + "/" + kLastReportName;
}

bool KeepReport(const std::string& stationID, const std::string& report, int measure) {
  CurrentReport = ParsedReport{stationID, report, measure, Options.WindUnit};
  const std::string path = LastReportPath();
  // An identifier with a line break could not be read back as the station's line.
  if (path.empty() || stationID.find_first_of("\r\n") != std::string::npos) return false;
  return WriteFileDurably(path, std::string(kStationKey) + stationID + "\n" + report);
}

bool WeatherKnownFor(const std::string& stationID) {
  return CurrentReport && CurrentReport->StationID == stationID;
}

bool RefreshKnownWeather(const std::string& stationID, int measure) {
  if (WeatherKnownFor(stationID)) {
    if (CurrentReport->Measure == measure && CurrentReport->WindUnit == Options.WindUnit) {
      return false;
    }
    Parse(*CurrentReport, measure);
    return true;
  }
  auto kept = ReadKeptReport();
  if (!kept || kept->StationID != stationID) return false;
  Parse(std::move(*kept), measure);
  return true;
}

}  // namespace nimbalo
