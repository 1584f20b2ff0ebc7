// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/report_temperature.h"

#include <cctype>
#include <cmath>

namespace nimbalo {
namespace {

// The number that ends just before `unitAt` ("35.1 F", "-4 C"), read without the locale.
std::optional<double> NumberBefore(const std::string& text, std::size_t unitAt) {
  // Blanks between the number and the unit are skipped first, so in "35.1 F" the number ends at
  // the "1".
  std::size_t end = unitAt;
  while (end > 0 && text[end - 1] == ' ')
    --end;
  std::size_t begin = end;
  while (begin > 0 &&
         (std::isdigit(static_cast<unsigned char>(text[begin - 1])) || text[begin - 1] == '.'))
    --begin;
  // An empty run, or one longer than 8 characters, is no temperature; a second '.' gives none
  // below.
  if (begin == end || end - begin > 8) return std::nullopt;
  const bool negative = begin > 0 && text[begin - 1] == '-';
  // `scale` stays 0 until the point is met; after it, each digit is worth a tenth of the one
  // before, so "35.1" gives 35 + 1 × 0.1.
  double value = 0, scale = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] == '.') {
      if (scale != 0) return std::nullopt;
      scale = 1;
    } else if (scale != 0) {
      scale /= 10;
      value += (text[i] - '0') * scale;
    } else {
      value = value * 10 + (text[i] - '0');
    }
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<RoundedTemperature> ReportTemperature(const std::string& report, int measure) {
  const auto label = report.find("Temperature:");
  if (label == std::string::npos) return std::nullopt;
  const auto lineEnd = report.find('\n', label);
  const std::string line =
      report.substr(label, lineEnd == std::string::npos ? lineEnd : lineEnd - label);
  const char unit = measure == 2 ? 'C' : 'F';
  // " F " or " C)": the unit letter after a number.
  for (std::size_t p = line.find(' ', 12); p != std::string::npos; p = line.find(' ', p + 1)) {
    if (p + 1 >= line.size() || line[p + 1] != unit) continue;
    // A letter right after the unit letter makes it part of a word, not the unit; in "(1.7 C)" the
    // ')' that follows passes.
    if (p + 2 < line.size() && std::isalpha(static_cast<unsigned char>(line[p + 2]))) continue;
    const auto value = NumberBefore(line, p);
    // An implausible value does not end the search: the next blank is tried.
    if (!value || std::abs(*value) > 200) continue;
    return RoundedTemperature{static_cast<int>(std::lround(*value)), unit};
  }
  return std::nullopt;
}

}  // namespace nimbalo
