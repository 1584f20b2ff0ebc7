// SPDX-License-Identifier: GPL-3.0-or-later
// The temperature of a decoded observation report as a whole number, for places too small for
// the weather line (the notification-area icon).
#pragma once

#include <optional>
#include <string>

namespace nimbalo {

struct RoundedTemperature {
  int Degrees = 0;
  char Unit = 'F';  // 'F' or 'C'
  bool operator==(const RoundedTemperature&) const = default;
};

// From the report's "Temperature: 35.1 F (1.7 C)" line, rounded half away from zero, in
// Celsius when `measure` is the metric mode (2) and Fahrenheit otherwise. None without that
// line or when the unit asked for is missing or out of any real range.
std::optional<RoundedTemperature> ReportTemperature(const std::string& report, int measure);

}  // namespace nimbalo
