// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/sky_picture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>
#include <vector>

namespace nimbalo {
namespace {

// Only ASCII letters change; every other byte stays as it is.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool Has(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

bool HasAny(const std::string& text, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return Has(text, w); });
}

// A trailing '\r' is dropped from each line, so CRLF and LF reports give the same fields.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The text after `label` on the first line that holds it, or "".
std::string Field(const std::vector<std::string>& lines, const char* label) {
  // The result keeps the blank after the label; the words are only searched for, so it does no
  // harm.
  for (const std::string& line : lines)
    if (const auto p = line.find(label); p != std::string::npos)
      return line.substr(p + std::char_traits<char>::length(label));
  return {};
}

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the last months of the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // (153 × months since March + 2) / 5 is the number of days before that month in the March-based
  // year.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so that date comes out as 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeapYear(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The day of its year (from 0) and the length of that year, of a day counted from 1970-01-01.
struct YearDay {
  int Day;
  int Length;
};

// Day is the distance from 1 January of the year found: day 11017 (2000-03-01) gives Day 59 and
// Length 366.
YearDay YearDayOf(std::int64_t days) {
  // The civil year of the day count: DaysFromCivil backwards.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Months 1 and 2 of the March-based count belong to the next civil year.
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(days - DaysFromCivil(y, 1, 1)), IsLeapYear(y) ? 366 : 365};
}

// "DD-MM[-SS]" followed by one of `hemispheres`; the sign comes from the letter.
std::optional<double> Angle(const std::string& token, const char* hemispheres) {
  // The shortest token that can pass is like "1-2N".
  if (token.size() < 4) return std::nullopt;
  const char h = token.back();
  if (h != hemispheres[0] && h != hemispheres[1]) return std::nullopt;
  int parts[3] = {0, 0, 0};
  int count = 0;
  std::string digits;
  // The appended '-' closes the last group through the same branch as the inner dashes; a group of
  // more than 3 digits, a fourth group or any other character rejects the token.
  for (const char c : token.substr(0, token.size() - 1) + '-') {
    if (std::isdigit(static_cast<unsigned char>(c)) && digits.size() < 3) {
      digits += c;
    } else if (c == '-' && !digits.empty() && count < 3) {
      parts[count++] = std::stoi(digits);
      digits.clear();
    } else {
      return std::nullopt;
    }
  }
  // Degrees and minutes are required, seconds optional; "33-10-42N" gives 33 + 10/60 + 42/3600 ≈
  // 33.178.
  if (count < 2) return std::nullopt;
  if (parts[1] >= 60 || parts[2] >= 60) return std::nullopt;
  const double degrees = parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
  // The first letter of `hemispheres` (N or E) is positive, the second negative.
  return h == hemispheres[0] ? degrees : -degrees;
}

}  // namespace

SkyKind SkyKindFromWords(const std::string& skyConditions, const std::string& presentWeather) {
  bool thunder = false, snow = false, rain = false, fog = false;
  std::istringstream phrases(Lower(presentWeather));
  // Each ';' phrase is judged alone, so "vicinity" skips only its own phrase.
  for (std::string phrase; std::getline(phrases, phrase, ';');) {
    // Thunder is noted before the vicinity test, so thunder nearby still counts.
    if (HasAny(phrase, {"thunder", "funnel cloud", "tornado"})) thunder = true;
    // Showers or fog near the station leave the sky above it as it is.
    if (Has(phrase, "vicinity")) continue;
    // With else-if, a phrase that names both snow and rain counts only as snow.
    if (HasAny(phrase, {"snow", "ice pellets", "ice crystals", "sleet"}))
      snow = true;
    else if (HasAny(phrase, {"rain", "drizzle", "shower", "precipitation", "hail"}))
      rain = true;
    if (HasAny(phrase, {"fog", "mist", "haze", "smoke", "dust", "sand", "ash"})) fog = true;
  }
  // The order sets precedence: "Light Rain; Fog" gives Rain, not Fog.
  if (thunder) return SkyKind::Thunderstorm;
  if (snow) return SkyKind::Snow;
  if (rain) return SkyKind::Rain;
  if (fog) return SkyKind::Fog;

  const std::string sky = Lower(skyConditions);
  if (Has(sky, "obscured")) return SkyKind::Fog;
  if (Has(sky, "overcast") || Has(sky, "mostly cloudy")) return SkyKind::Cloudy;
  // "Partly cloudy" has to be tested before plain "cloudy", which it contains.
  if (Has(sky, "partly cloudy")) return SkyKind::PartlyCloudy;
  if (Has(sky, "cloudy")) return SkyKind::Cloudy;
  if (Has(sky, "clear")) return SkyKind::Clear;
  return SkyKind::PartlyCloudy;
}

std::optional<StationPosition> StationPositionFromLine(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;)
    tokens.push_back(token);
  // The last latitude followed by a longitude: a place name never ends that way.
  for (std::size_t i = tokens.size(); i-- > 1;) {
    const auto latitude = Angle(tokens[i - 1], "NS");
    const auto longitude = Angle(tokens[i], "EW");
    if (latitude && longitude && std::abs(*latitude) <= 90 && std::abs(*longitude) <= 180)
      return StationPosition{*latitude, *longitude};
  }
  return std::nullopt;
}

std::optional<std::int64_t> ObservationTimeFromLine(const std::string& line) {
  const auto utc = line.rfind(" UTC");
  // The last " UTC" counts, and it needs the 15 characters of the stamp in front of it.
  if (utc == std::string::npos || utc < 15) return std::nullopt;
  // "YYYY.MM.DD HHMM" just before " UTC".
  const std::string stamp = line.substr(utc - 15, 15);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(stamp[i])) != 0;
    // Dots at 4 and 7, a blank at 10 and digits elsewhere, so every std::stoi below gets digits
    // only.
    const char expected = i == 4 || i == 7 ? '.' : i == 10 ? ' ' : '0';
    if (expected == '0' ? !digit : stamp[i] != expected) return std::nullopt;
  }
  const int year = std::stoi(stamp.substr(0, 4));
  const int month = std::stoi(stamp.substr(5, 2));
  const int day = std::stoi(stamp.substr(8, 2));
  const int hour = std::stoi(stamp.substr(11, 2));
  const int minute = std::stoi(stamp.substr(13, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59)
    return std::nullopt;
  // "2009.12.09 0215" gives 14587 days × 86400 + 2 × 3600 + 15 × 60 = 1260324900.
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60;
}

bool SunIsDown(StationPosition at, std::int64_t utcSeconds) {
  using std::cos, std::sin;
  const double pi = std::numbers::pi;
  // Floor division, so a time before 1970 falls on its own day and `minutes` stays within 0..1440.
  const std::int64_t days = utcSeconds >= 0 ? utcSeconds / 86400 : (utcSeconds - 86399) / 86400;
  const double minutes = static_cast<double>(utcSeconds - days * 86400) / 60;
  const YearDay yd = YearDayOf(days);
  // The fractional year, in radians.
  const double g = 2 * pi / yd.Length * (yd.Day + (minutes / 60 - 12) / 24);
  // The equation of time comes out in minutes and the declination in radians.
  const double equationOfTime = 229.18 * (0.000075 + 0.001868 * cos(g) - 0.032077 * sin(g) -
                                          0.014615 * cos(2 * g) - 0.040849 * sin(2 * g));
  const double declination = 0.006918 - 0.399912 * cos(g) + 0.070257 * sin(g) -
                             0.006758 * cos(2 * g) + 0.000907 * sin(2 * g) - 0.002697 * cos(3 * g) +
                             0.00148 * sin(3 * g);
  // Each degree of longitude moves solar time by 4 minutes, east ahead of UTC.
  const double trueSolarMinutes = minutes + equationOfTime + 4 * at.Longitude;
  // The hour angle is 0 at true solar noon (720 minutes) and ±π at solar midnight.
  const double hourAngle = (trueSolarMinutes / 4 - 180) * pi / 180;
  const double latitude = at.Latitude * pi / 180;
  const double cosZenith =
      sin(latitude) * sin(declination) + cos(latitude) * cos(declination) * cos(hourAngle);
  // The cosine falls as the zenith angle grows, so a smaller cosine means the sun is lower than
  // the limit.
  return cosZenith < cos(90.833 * pi / 180);
}

SkyPicture SkyPictureOfReport(const std::string& report) {
  const std::vector<std::string> lines = Lines(report);
  SkyPicture picture;
  // Missing labels give empty strings, which SkyKindFromWords handles.
  picture.Kind = SkyKindFromWords(Field(lines, "Sky conditions:"), Field(lines, "Weather:"));
  if (lines.size() >= 2) {
    const auto at = StationPositionFromLine(lines[0]);
    const auto time = ObservationTimeFromLine(lines[1]);
    // Night is set only when both the position and the time parse; otherwise the default, day,
    // stays.
    picture.Night = at && time && SunIsDown(*at, *time);
  }
  return picture;
}

}  // namespace nimbalo
