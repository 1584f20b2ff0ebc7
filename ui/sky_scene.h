// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's picture of the sky at the station: composed, in one style, from layers
// under ":/images/sky/" (the sky, the sun or the moon, clouds, what falls, the land and the
// letter), at night with the clouds and the land dimmed.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <optional>

#include "weather/sky_picture.h"
#include "weather/weather.h"

class QLabel;

namespace nimbalo {

// The layer files, in painting order.
QStringList SkySceneLayers(SkyPicture sky);
// `size` in device-independent pixels; drawn anew on each call.
QPixmap SkyScene(SkyPicture sky, QSize size, qreal devicePixelRatio = 0);
// What the picture shows, for a screen reader: "Rain, night".
QString SkySceneDescription(SkyPicture sky);

// The picture of `report` on `label`, or the program's own picture while there is none; drawn
// when the label is shown, its description set at once.
void ShowSkyScene(QLabel& label, const std::optional<ParsedReport>& report);

}  // namespace nimbalo
