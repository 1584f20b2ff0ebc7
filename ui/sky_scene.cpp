// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sky_scene.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <vector>

#include "ui/pictures.h"

namespace nimbalo {
namespace {

// One picture of the stack. File is a name inside the "sky/" folder; SkySceneLayers and SkyScene
// both prefix it the same way.
struct Layer {
  const char* File;
  // Clouds, what falls and the land are drawn in daylight colours; the night sky, the moon,
  // the lightning and the letter are not dimmed.
  bool DimmedAtNight;
};

// The sun by day, or the moon by night, shows only for clear, partly cloudy and fog skies; the
// heavy-cloud kinds leave it out.
bool ShowsTheSun(SkyKind kind) {
  return kind == SkyKind::Clear || kind == SkyKind::PartlyCloudy || kind == SkyKind::Fog;
}

// Builds the stack from bottom to top: sky, sun or moon, clouds, shade, land, what falls, letter.
// A thunderstorm at night gives sky_night, clouds_heavy, shade, land, rain, lightning and letter,
// seven layers; a clear day gives sky_day, sun, shade, land and letter, five.
std::vector<Layer> Layers(SkyPicture sky) {
  std::vector<Layer> layers;
  layers.push_back({sky.Night ? "sky_night.svg" : "sky_day.svg", false});
  if (ShowsTheSun(sky.Kind)) layers.push_back({sky.Night ? "moon.svg" : "sun.svg", false});
  switch (sky.Kind) {
    case SkyKind::Clear:
    case SkyKind::Fog:
      break;
    case SkyKind::PartlyCloudy:
      layers.push_back({"clouds_few.svg", true});
      break;
    case SkyKind::Cloudy:
    case SkyKind::Rain:
    case SkyKind::Snow:
    case SkyKind::Thunderstorm:
      layers.push_back({"clouds_heavy.svg", true});
      break;
  }
  // The texts sit in the top right corner: it stays dark whatever the clouds.
  layers.push_back({"shade.svg", false});
  // The land comes before rain, snow and fog, so these are painted over it.
  layers.push_back({"land.svg", true});
  switch (sky.Kind) {
    case SkyKind::Rain:
      layers.push_back({"rain.svg", true});
      break;
    case SkyKind::Snow:
      layers.push_back({"snow.svg", true});
      break;
    case SkyKind::Thunderstorm:
      layers.push_back({"rain.svg", true});
      // Lightning goes above the rain and is not dimmed, so at night it stays bright over the
      // dimmed rain.
      layers.push_back({"lightning.svg", false});
      break;
    case SkyKind::Fog:
      layers.push_back({"fog.svg", true});
      break;
    default:
      break;
  }
  // The letter is pushed last for every kind, so it is always on top.
  layers.push_back({"letter.svg", false});
  return layers;
}

}  // namespace

// Gives the same paths, in the same order, that SkyScene paints.
QStringList SkySceneLayers(SkyPicture sky) {
  QStringList files;
  for (const Layer& layer : Layers(sky))
    files << QStringLiteral("sky/") + QLatin1String(layer.File);
  return files;
}

QPixmap SkyScene(SkyPicture sky, QSize size, qreal devicePixelRatio) {
  // A ratio of 0 or less, the default, means the application's own ratio, or 1.0 when there is no
  // application object.
  if (devicePixelRatio <= 0) devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
  // The backing store is in device pixels: a 200x100 scene at ratio 2 is 400x200, and the ratio
  // set next lets painters keep using 200x100.
  QPixmap scene(size * devicePixelRatio);
  scene.setDevicePixelRatio(devicePixelRatio);
  // Starts transparent, so anything no layer covers stays see-through.
  scene.fill(Qt::transparent);
  QPainter painter(&scene);
  for (const Layer& layer : Layers(sky)) {
    QPixmap picture =
        Picture(QStringLiteral("sky/") + QLatin1String(layer.File), size, devicePixelRatio);
    // SourceAtop keeps the layer's own alpha, so only its opaque pixels take the dark blue;
    // transparent parts stay clear. An alpha of 140 of 255 blends the blue in at about 55%.
    if (sky.Night && layer.DimmedAtNight) {
      QPainter dim(&picture);
      dim.setCompositionMode(QPainter::CompositionMode_SourceAtop);
      dim.fillRect(QRect(QPoint(0, 0), size), QColor(0x05, 0x14, 0x3a, 140));
    }
    painter.drawPixmap(0, 0, picture);
  }
  return scene;
}

// The kind's name followed by the time of day, for example "Snow, night".
QString SkySceneDescription(SkyPicture sky) {
  QString kind;
  switch (sky.Kind) {
    case SkyKind::Clear:
      kind = QStringLiteral("Clear");
      break;
    case SkyKind::PartlyCloudy:
      kind = QStringLiteral("Partly cloudy");
      break;
    case SkyKind::Cloudy:
      kind = QStringLiteral("Cloudy");
      break;
    case SkyKind::Rain:
      kind = QStringLiteral("Rain");
      break;
    case SkyKind::Snow:
      kind = QStringLiteral("Snow");
      break;
    case SkyKind::Thunderstorm:
      kind = QStringLiteral("Thunderstorm");
      break;
    case SkyKind::Fog:
      kind = QStringLiteral("Fog");
      break;
  }
  return kind + (sky.Night ? QStringLiteral(", night") : QStringLiteral(", day"));
}

// Without a report the label gets the program's own picture. With one, the sky is worked out once
// and captured by value; the label's size and ratio are read only when the picture is drawn.
void ShowSkyScene(QLabel& label, const std::optional<ParsedReport>& report) {
  if (!report) {
    SetPictureWhenShown(label, [](const QLabel& shown) {
      return Picture(QStringLiteral("main_screen.svg"), shown.size(), shown.devicePixelRatioF());
    });
    // Cleared so that a description left by an earlier report is not read out.
    label.setAccessibleDescription(QString());
    return;
  }
  const SkyPicture sky = SkyPictureOfReport(report->Text);
  SetPictureWhenShown(label, [sky](const QLabel& shown) {
    return SkyScene(sky, shown.size(), shown.devicePixelRatioF());
  });
  label.setAccessibleDescription(SkySceneDescription(sky));
}

}  // namespace nimbalo
