// SPDX-License-Identifier: GPL-3.0-or-later
// The notification-area icon that tells the weather: the rounded temperature over a small
// symbol of the sky, drawn for each size a panel asks for.
#pragma once

#include <QIcon>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <optional>

#include "weather/report_temperature.h"
#include "weather/sky_picture.h"
#include "weather/weather.h"

namespace nimbalo {

// The sides drawn: the usual panel sizes, and twice them for panels on dense screens.
inline constexpr std::array<int, 7> kTrayIconSides = {16, 22, 24, 32, 48, 64, 128};

// The area the temperature covers, its dark halo included, in the pixels of a `side` icon.
// The degree sign follows the number where it fits; the unit letter never does (the user
// chose the units, and the tooltip names them).
QPainterPath TemperatureTextArea(RoundedTemperature temperature, int side);

QPixmap TemperaturePixmap(RoundedTemperature temperature, SkyPicture sky, int side);
QIcon TemperatureIcon(RoundedTemperature temperature, SkyPicture sky);

// The temperature icon of `report` in the units it was parsed in; the program icon when
// `show` is off, there is no report, or it has no temperature.
QIcon TrayIconOfReport(const std::optional<ParsedReport>& report, bool show);

}  // namespace nimbalo
