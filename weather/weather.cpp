// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/weather.h"

namespace nimbalo {

TWeather CurrentWeather;
std::optional<ParsedReport> CurrentReport;

}  // namespace nimbalo
