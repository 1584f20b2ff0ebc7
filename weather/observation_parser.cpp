// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/observation_parser.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "base/myutil.h"
#include "base/paths.h"
#include "config/options.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {

// The rules below count characters from 1, with 0 for "not found". These helpers keep that
// arithmetic signed and clamp every copy to the string, so no label position or count taken
// from arbitrary input can reach outside it.
using Position = std::ptrdiff_t;
constexpr Position kToEnd = std::numeric_limits<Position>::max();

// "\260" is the degree sign, 0xB0 in Windows-1252.

Position Pos(const std::string& what, const std::string& text) {
  const std::size_t at = text.find(what);
  return at == std::string::npos ? 0 : static_cast<Position>(at) + 1;
}

// Up to `count` characters from position `from`; empty when `from` lies outside the text or
// `count` is not positive.
std::string Copy(const std::string& text, Position from, Position count) {
  const auto size = static_cast<Position>(text.size());
  if (from < 1 || from > size || count <= 0) return {};
  return text.substr(static_cast<std::size_t>(from - 1),
                     static_cast<std::size_t>(std::min(count, size - from + 1)));
}

std::string From(const std::string& text, Position from) {
  return Copy(text, from, kToEnd);
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ReplaceAll comparing ASCII letters without regard to case.
std::string ReplaceAllIgnoreCase(const std::string& text, const std::string& search,
                                 const std::string& replacement) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    bool match = text.size() - i >= search.size();
    for (std::size_t k = 0; match && k < search.size(); ++k)
      match = AsciiUpper(text[i + k]) == AsciiUpper(search[k]);
    if (match) {
      out += replacement;
      i += search.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Removes the bracket syntax of "NW (320°)" and "13KT)": " (" becomes "-", ")" goes.
std::string Dashed(const std::string& text) {
  return RemoveChar(ReplaceAll(text, " (", "-"), ')');
}

// Each whole number right before "KT" becomes that speed in `unit`, rounded, with the unit's
// name in place of "KT"; knots, and a number too long to be a speed, stay as they are.
std::string ConvertKnots(const std::string& text, std::int32_t unit) {
  double factor = 0;
  std::string name;
  if (unit == kWindKilometresPerHour) {
    factor = 1.852;
    name = "km/h";
  } else if (unit == kWindMetresPerSecond) {
    factor = 0.5144;
    name = "m/s";
  } else {
    return text;
  }
  std::string out;
  std::size_t done = 0;
  for (std::size_t at = text.find("KT"); at != std::string::npos; at = text.find("KT", at + 2)) {
    std::size_t digits = at;
    while (digits > done && text[digits - 1] >= '0' && text[digits - 1] <= '9')
      --digits;
    long knots = 0;
    const auto [end, error] = std::from_chars(text.data() + digits, text.data() + at, knots);
    if (digits == at || error != std::errc() || end != text.data() + at || knots > 100000) continue;
    out.append(text, done, digits - done);
    out += std::to_string(std::lround(static_cast<double>(knots) * factor)) + name;
    done = at + 2;
  }
  return out + text.substr(done);
}

// `s` and `u` are the parse's working strings: they keep their text from one wind line to
// the next, so a later line that the rules cannot take apart repeats the earlier pieces.
std::string WindText(const std::string& line, Position p, int measure, std::int32_t windUnit,
                     std::string& s, std::string& u) {
  std::string r = ReplaceAll(line, ":0", "");
  r = ReplaceAll(r, "from the ", "");
  r = ReplaceAll(r, " degrees)", "\260)");
  r = ReplaceAll(r, " MPH", "mph");
  r = ReplaceAll(r, " KT)", "KT)");
  if (line.find("Calm") != std::string::npos) return From(r, p + 6);

  if (measure == 1) {
    // The text after the label up to and including the first "mph", then any gust up to
    // its own "mph".
    if (const Position q = Pos("mph", r); q > 0) s = Copy(r, p + 6, q - p - 3);
    s = Dashed(s);
    if (const Position g = Pos(" gusting", r); g > 0) {
      u = From(r, g);
      if (const Position k = Pos("mph (", u); k > 0) u = Copy(u, 1, k + 2);
    }
    return s + u;
  }
  if (measure == 2) {
    // Direction and degrees through " at ", then the speeds in knots after the first "mph (".
    // A variable wind has no degrees: "Variable" through " at " takes their place.
    const std::string at = Pos(") at ", r) > 0 ? ") at " : " at ";
    const Position a = Pos(at, r);
    const Position b = Pos("mph (", r);
    const Position c = Pos("KT)", r);
    const bool apart = a > 0 && b > 0 && c > 0;
    if (apart) {
      s = Copy(r, p + 6, a + static_cast<Position>(at.size()) - p - 6) + From(r, b + 5);
    }
    s = ReplaceAllIgnoreCase(s, "KT)", "KT");
    const Position g = Pos("to ", s);
    const Position h = Pos("mph (", s);
    if (g > 0 && h > 0) {
      u = RemoveChar(From(s, h + 4), '(');
      s = Copy(s, 1, g + 2);
    } else if (apart) {
      u.clear();  // an earlier line's gust speed would run into this line's speed
    }
    s = Dashed(s);
    return ConvertKnots(s + u, windUnit);
  }
  return From(r, p + 6);
}

// `current` is what a line that the mode cannot use leaves in place.
std::string TemperatureText(const std::string& line, Position t, int measure,
                            const std::string& current) {
  std::string r = ReplaceAll(line, " F ", "\260F");
  r = ReplaceAll(r, ".0F", "F");
  r = ReplaceAll(r, " C)", "\260C)");
  if (measure == 1) {
    // The text after the label through "°F".
    const Position m = Pos("\260F", r);
    return m > 0 ? Copy(r, t + 13, m - t - 11) : current;
  }
  if (measure == 2) {
    const Position m = Pos("(", r);
    const Position n = Pos(")", r);
    return m > 0 && n > 0 ? Copy(r, m + 1, n - m - 1) : current;
  }
  return From(r, t + 13);
}

// The labels the parser reads.
constexpr const char* kLabels[] = {
    "Wind:",        "Visibility:", "Sky conditions:",    "Weather:",
    "Temperature:", "Dew Point:",  "Relative Humidity:", "Pressure (altimeter):"};

// Bytes that a terminal or a mail program would take as controls: C0 but tab and the line
// breaks, DEL, and the five undefined Windows-1252 bytes, which stand for C1 controls.
bool IsControlByte(unsigned char byte) {
  if (byte < 0x20) return byte != '\t' && byte != '\r' && byte != '\n';
  return byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 ||
         byte == 0x9D;
}

std::vector<std::string> ReportLines(const std::string& report) {
  std::string clean;
  clean.reserve(report.size());
  for (const char c : report) {
    if (!IsControlByte(static_cast<unsigned char>(c))) clean += c;
  }
  return SplitLines(clean);
}

TWeather NotAvailable() {
  const std::string na = "N/A";
  return TWeather{na, na, na, na, na, na, na, na, na, na};
}

}  // namespace

std::string CapitaliseWords(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = i == 0 || out[i - 1] == ' ' ? AsciiUpper(out[i]) : AsciiLower(out[i]);
  return out;
}

TWeather ParseObservationText(const std::string& report, int measure) {
  return ParseObservationText(report, measure, Options.WindUnit);
}

TWeather ParseObservationText(const std::string& report, int measure, std::int32_t windUnit) {
  TWeather w = NotAvailable();
  const std::vector<std::string> lines = ReportLines(report);
  if (lines.size() < 5) return w;

  w.Station = lines[0];
  w.ObservedAt = lines[1];
  std::string s;
  std::string u;
  for (const std::string& line : lines) {
    // Each value starts after the label and the blank that follows it.
    if (const Position p = Pos("Wind:", line); p > 0)
      w.Wind = WindText(line, p, measure, windUnit, s, u);
    if (const Position p = Pos("Visibility:", line); p > 0)
      w.Visibility = From(ReplaceAll(line, ":0", ""), p + 12);
    if (const Position p = Pos("Sky conditions:", line); p > 0)
      w.SkyConditions = CapitaliseWords(From(line, p + 16));
    if (const Position p = Pos("Weather:", line); p > 0)
      w.PresentWeather = CapitaliseWords(From(line, p + 9));
    if (const Position p = Pos("Temperature:", line); p > 0)
      w.Temperature = TemperatureText(line, p, measure, w.Temperature);
    if (const Position p = Pos("Dew Point:", line); p > 0) w.DewPoint = From(line, p + 11);
    if (const Position p = Pos("Relative Humidity:", line); p > 0)
      w.RelativeHumidity = From(line, p + 19);
    if (const Position p = Pos("Pressure (altimeter):", line); p > 0)
      w.Pressure = From(line, p + 22);
  }
  for (std::string* field :
       {&w.Station, &w.ObservedAt, &w.Wind, &w.Visibility, &w.SkyConditions, &w.PresentWeather,
        &w.Temperature, &w.DewPoint, &w.RelativeHumidity, &w.Pressure}) {
    if (field->size() > MaxWeatherFieldLength) field->resize(MaxWeatherFieldLength);
  }
  return w;
}

bool IsObservationReport(const std::string& report) {
  const std::vector<std::string> lines = ReportLines(report);
  if (lines.size() < 5) return false;
  return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return std::any_of(std::begin(kLabels), std::end(kLabels),
                       [&](const char* label) { return line.find(label) != std::string::npos; });
  });
}

void ParseObservation() {
  CurrentWeather = NotAvailable();
  const std::string path = TempFolder + "/weather.dat";
  const auto report = ReadFileBytes(path);
  if (!report) {
    throw std::runtime_error("Cannot open file \"" + path + "\". " + std::strerror(errno));
  }
  CurrentWeather = ParseObservationText(*report, Options.Measure);
}

}  // namespace nimbalo
