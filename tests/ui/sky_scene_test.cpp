// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sky_scene.h"

#include <QImage>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

// The pictures live in the static GUI library; the test reads its resources directly.
static void InitPictureResources() {
  Q_INIT_RESOURCE(images);
}

namespace nimbalo {
namespace {

std::vector<SkyPicture> EverySky() {
  std::vector<SkyPicture> skies;
  for (const SkyKind kind : {SkyKind::Clear, SkyKind::PartlyCloudy, SkyKind::Cloudy, SkyKind::Rain,
                             SkyKind::Snow, SkyKind::Thunderstorm, SkyKind::Fog})
    for (const bool night : {false, true})
      skies.push_back({kind, night});
  return skies;
}

// Relative luminance of a colour, as the contrast of text on it is measured.
double Luminance(QColor c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The mean colour of a square of the picture.
QColor Mean(const QImage& image, QRect square) {
  double r = 0, g = 0, b = 0;
  for (int y = square.top(); y <= square.bottom(); ++y)
    for (int x = square.left(); x <= square.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      r += c.redF(), g += c.greenF(), b += c.blueF();
    }
  const double n = square.width() * square.height();
  return QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(g / n),
                          static_cast<float>(b / n));
}

}  // namespace

class SkySceneTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InitPictureResources(); }
  void everyLayerOfEverySkyLoads();
  void everySkyHasAPictureOfItsOwn();
  void textsOnThePictureKeepTheirContrast();
  void descriptionNamesTheKindAndTheTimeOfDay();
};

void SkySceneTest::everyLayerOfEverySkyLoads() {
  for (const SkyPicture sky : EverySky()) {
    const QStringList layers = SkySceneLayers(sky);
    QVERIFY(layers.size() >= 4);
    for (const QString& layer : layers) {
      QSvgRenderer renderer(QStringLiteral(":/images/") + layer);
      QVERIFY2(renderer.isValid(), qPrintable(layer));
      QCOMPARE(renderer.defaultSize(), QSize(384, 320));
    }
  }
}

void SkySceneTest::everySkyHasAPictureOfItsOwn() {
  std::vector<QImage> pictures;
  for (const SkyPicture sky : EverySky()) {
    const QImage picture = SkyScene(sky, QSize(96, 80), 1.0).toImage();
    QCOMPARE(picture.size(), QSize(96, 80));
    QVERIFY2(std::find(pictures.begin(), pictures.end(), picture) == pictures.end(),
             qPrintable(SkySceneDescription(sky)));
    pictures.push_back(picture);
  }
  // Drawn at the screen's density, not scaled up.
  const QPixmap sharp = SkyScene({SkyKind::Rain, true}, QSize(384, 320), 2.0);
  QCOMPARE(sharp.size(), QSize(768, 640));
  QCOMPARE(sharp.devicePixelRatio(), 2.0);
}

// The program's name (white), the place and the temperature (cyan) sit in the top right
// corner of the picture: every sky keeps it dark enough for them to read.
void SkySceneTest::textsOnThePictureKeepTheirContrast() {
  const double cyan = Luminance(Qt::cyan);
  for (const SkyPicture sky : EverySky()) {
    const QImage picture = SkyScene(sky, QSize(384, 320), 1.0).toImage();
    double worst = 21;
    for (int y = 8; y + 8 <= 90; y += 8)
      for (int x = 164; x + 8 <= 374; x += 8)
        worst = std::min(worst, Contrast(cyan, Luminance(Mean(picture, QRect(x, y, 8, 8)))));
    QVERIFY2(worst >= 4.5,
             qPrintable(SkySceneDescription(sky) + QStringLiteral(": %1").arg(worst)));
  }
}

void SkySceneTest::descriptionNamesTheKindAndTheTimeOfDay() {
  QCOMPARE(SkySceneDescription({SkyKind::Rain, true}), QStringLiteral("Rain, night"));
  QCOMPARE(SkySceneDescription({SkyKind::PartlyCloudy, false}),
           QStringLiteral("Partly cloudy, day"));
}

}  // namespace nimbalo

QTEST_MAIN(nimbalo::SkySceneTest)
#include "sky_scene_test.moc"
