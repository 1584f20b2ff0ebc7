#include "weather/weather.h"

namespace nimbalo {

TWeather CurrentWeather;
std::optional<ParsedReport> CurrentReport;

}  // namespace nimbalo
