// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/last_report.h"

#include <algorithm>
#include <cstdio>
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
// The validators' and the wait's files are "key=value" lines.
constexpr std::string_view kLastModifiedKey = "last-modified=";
constexpr std::string_view kETagKey = "etag=";
constexpr std::string_view kServerKey = "server=";
constexpr std::string_view kUntilKey = "until=";

std::string CacheFilePath(const char* name) {
  return CacheFolder.empty() ? std::string() : CacheFolder + "/" + name;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// The value of the line that starts with `key`; none when there is no such line.
std::optional<std::string> LineValue(const std::string& text, std::string_view key) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line(text.data() + start, end - start);
    if (line.starts_with(key)) return std::string(line.substr(key.size()));
    start = end + 1;
  }
  return std::nullopt;
}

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
  return CacheFilePath(kLastReportName);
}

bool KeepReport(const std::string& stationID, const std::string& report, int measure,
                const ReportValidators& validators) {
  CurrentReport = ParsedReport{stationID, report, measure, Options.WindUnit};
  const std::string path = LastReportPath();
  // An identifier with a line break could not be read back as the station's line.
  if (path.empty() || HasLineBreak(stationID)) return false;
  const std::string kept = std::string(kStationKey) + stationID + "\n" + report;
  std::optional<std::string> keptValidators;
  if (validators != ReportValidators{} && !HasLineBreak(validators.LastModified) &&
      !HasLineBreak(validators.ETag)) {
    keptValidators = std::string(kStationKey) + stationID + "\n" + std::string(kLastModifiedKey) +
                     validators.LastModified + "\n" + std::string(kETagKey) + validators.ETag +
                     "\n";
  }
  const std::string validatorsPath = CacheFilePath(kReportValidatorsName);
  // A report that did not change (a 304 brings the kept one back) is not written again: at
  // every interval that would flush the same bytes to the disk twice.
  if (ReadFileBytes(path) == kept && ReadFileBytes(validatorsPath) == keptValidators) return true;
  // Validators never outlive the report they describe: gone before it is replaced, written
  // after.
  std::remove(validatorsPath.c_str());
  if (!WriteFileDurably(path, kept)) return false;
  // A lost file costs one whole download, no more.
  if (keptValidators) WriteFileAtomically(validatorsPath, *keptValidators);
  return true;
}

std::optional<std::string> KeptReportText(const std::string& stationID) {
  auto kept = ReadKeptReport();
  if (!kept || kept->StationID != stationID) return std::nullopt;
  return std::move(kept->Text);
}

std::optional<ReportValidators> KeptValidators(const std::string& stationID) {
  const std::string path = CacheFilePath(kReportValidatorsName);
  if (path.empty()) return std::nullopt;
  const auto bytes = ReadFileBytes(path);
  if (!bytes || LineValue(*bytes, kStationKey) != stationID || !KeptReportText(stationID))
    return std::nullopt;
  ReportValidators validators{LineValue(*bytes, kLastModifiedKey).value_or(""),
                              LineValue(*bytes, kETagKey).value_or("")};
  if (validators == ReportValidators{}) return std::nullopt;
  return validators;
}

bool KeepServerWait(const std::string& server, std::int64_t until) {
  const std::string path = CacheFilePath(kServerWaitName);
  if (path.empty() || HasLineBreak(server)) return false;
  return WriteFileAtomically(path, std::string(kServerKey) + server + "\n" +
                                       std::string(kUntilKey) + std::to_string(until) + "\n");
}

std::optional<std::int64_t> KeptServerWait(const std::string& server) {
  const std::string path = CacheFilePath(kServerWaitName);
  if (path.empty()) return std::nullopt;
  const auto bytes = ReadFileBytes(path);
  if (!bytes || LineValue(*bytes, kServerKey) != server) return std::nullopt;
  const auto until = LineValue(*bytes, kUntilKey);
  if (!until || until->empty() || until->size() > 18 ||
      until->find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoll(*until);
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
