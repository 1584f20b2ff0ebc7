// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray_temperature_icon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/pictures.h"

namespace nimbalo {

namespace {
// The colours of the program's pictures.
const QColor kOutline(0x0a, 0x3f, 0x91);
const QColor kHalo(0x04, 0x17, 0x3a);
const QColor kPaper(0xdc, 0xe9, 0xf8);
const QColor kGreyCloud(0x8a, 0x9a, 0xb3);
const QColor kStormCloud(0x4a, 0x5d, 0x7a);
const QColor kRain(0x1a, 0x73, 0xe8);
const QColor kFog(0xc9, 0xd9, 0xee);
const QColor kSunLight(0xff, 0xf3, 0xa8);
const QColor kSun(0xff, 0xd2, 0x3c);
const QColor kSunEdge(0xff, 0x9f, 0x1a);
const QColor kSunRim(0xb3, 0x5c, 0x00);

// Narrower than this the digits stop reading as digits; the font shrinks instead.
constexpr qreal kMinSqueeze = 0.72;
// The degree sign is worth less than wider digits.
constexpr qreal kMinSqueezeWithDegreeSign = 0.9;
// The symbols are drawn in a box of 100 x 50 units.
constexpr qreal kDesignWidth = 100;
constexpr qreal kDesignHeight = 50;

struct Metrics {
  qreal Halo;        // the dark rim around the text, in pixels
  qreal Line;        // the outline of the symbols, in pixels
  qreal TextHeight;  // the height of the digits, in pixels
};

Metrics MetricsFor(int side) {
  // The smallest icons give the number half their height, whole pixels for crisp edges.
  const qreal text = side <= 24 ? std::round(side * 0.5) : side * 0.44;
  return {std::max(1.0, side / 20.0), std::max(1.0, side / 24.0), text};
}

QFont DigitFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(QFont::Bold);
  font.setPixelSize(100);
  return font;
}

// The number, and the degree sign as a ring at its top right when `degreeSign`; at 100 px.
QPainterPath TextPath(int degrees, bool degreeSign) {
  QPainterPath path;
  path.addText(0, 0, DigitFont(), QString::number(degrees));
  if (!degreeSign) return path;
  const QRectF digits = path.boundingRect();
  const qreal outer = digits.height() * 0.17;
  const qreal inner = outer * 0.45;
  const QPointF centre(digits.right() + digits.height() * 0.08 + outer, digits.top() + outer);
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addEllipse(centre, outer, outer);
  ring.addEllipse(centre, inner, inner);
  path.addPath(ring);
  return path;
}

// The text placed at the bottom centre of the icon, as tall as the metrics say and no wider
// than the icon leaves inside the halo.
QPainterPath PlacedText(RoundedTemperature temperature, int side) {
  const Metrics m = MetricsFor(side);
  const qreal room = side - 2 * m.Halo;
  for (const bool degreeSign : {true, false}) {
    const QPainterPath text = TextPath(temperature.Degrees, degreeSign);
    const QRectF ink = text.boundingRect();
    qreal sy = m.TextHeight / ink.height();
    qreal sx = sy;
    if (ink.width() * sx > room) {
      sx = room / ink.width();
      if (degreeSign && sx < sy * kMinSqueezeWithDegreeSign) continue;
      if (sx < sy * kMinSqueeze) {
        sy = sx / kMinSqueeze;
      }
    }
    QTransform place;
    place.translate((side - ink.width() * sx) / 2, side - m.Halo - ink.height() * sy);
    place.scale(sx, sy);
    place.translate(-ink.left(), -ink.top());
    return place.map(text);
  }
  return {};
}

// The dark rim around `text`.
QPainterPath HaloPath(const QPainterPath& text, int side) {
  QPainterPathStroker stroker;
  stroker.setWidth(2 * MetricsFor(side).Halo);
  stroker.setJoinStyle(Qt::RoundJoin);
  stroker.setCapStyle(Qt::RoundCap);
  return stroker.createStroke(text);
}

// A cloud filling `box`, which should be about twice as wide as high.
QPainterPath CloudPath(const QRectF& box) {
  const qreal w = box.width();
  const qreal h = box.height();
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  path.addRoundedRect(QRectF(box.left(), box.top() + 0.45 * h, w, 0.55 * h), 0.27 * h, 0.27 * h);
  path.addEllipse(QPointF(box.left() + 0.3 * w, box.top() + 0.55 * h), 0.3 * h, 0.3 * h);
  path.addEllipse(QPointF(box.left() + 0.6 * w, box.top() + 0.42 * h), 0.42 * h, 0.42 * h);
  return path.simplified();
}

// Draws in design units; `line` is one outline width in those units.
class SymbolPainter {
 public:
  SymbolPainter(QPainter& painter, qreal line, int side)
      : p_(painter), line_(line), detailed_(side >= 32), compact_(side < 22) {}

  // Rays and flakes: too fine for the small sizes.
  bool Detailed() const { return detailed_; }
  // What falls, without its cloud: there is no room for both.
  bool Compact() const { return compact_; }

  void Sun(QPointF centre, qreal radius) {
    if (detailed_) {
      for (int i = 0; i < 8; ++i) {
        const qreal angle = i * std::numbers::pi / 4;
        const QPointF dir(std::cos(angle), std::sin(angle));
        Stroke(QLineF(centre + dir * radius * 1.3, centre + dir * radius * 1.6), kSunEdge,
               line_ * 1.4, kSunRim);
      }
    }
    QRadialGradient light(centre - QPointF(radius, radius) * 0.3, radius * 1.3);
    light.setColorAt(0, kSunLight);
    light.setColorAt(0.55, kSun);
    light.setColorAt(1, kSunEdge);
    p_.setPen(QPen(kSunRim, line_));
    p_.setBrush(light);
    p_.drawEllipse(centre, radius, radius);
  }

  void Moon(QPointF centre, qreal radius) {
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.5, -radius * 0.35), radius * 0.85, radius * 0.85);
    QRadialGradient light(centre - QPointF(radius, radius) * 0.3, radius * 1.3);
    light.setColorAt(0, kSunLight);
    light.setColorAt(1, kSun);
    p_.setPen(QPen(kOutline, line_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(light);
    p_.drawPath(disc.subtracted(bite));
  }

  void Cloud(const QRectF& box, const QColor& fill) {
    p_.setPen(QPen(kOutline, line_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(fill);
    p_.drawPath(CloudPath(box));
  }

  // A rounded line of `colour` inside a rim of `rim`.
  void Stroke(const QLineF& line, const QColor& colour, qreal width, const QColor& rim) {
    p_.setPen(QPen(rim, width + 2 * line_, Qt::SolidLine, Qt::RoundCap));
    p_.drawLine(line);
    p_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p_.drawLine(line);
  }

  void Flake(QPointF centre, qreal radius) {
    if (!detailed_) {
      p_.setPen(QPen(kOutline, line_));
      p_.setBrush(Qt::white);
      p_.drawEllipse(centre, radius, radius);
      return;
    }
    for (int i = 0; i < 3; ++i) {
      const qreal angle = i * std::numbers::pi / 3 + std::numbers::pi / 2;
      const QPointF arm(std::cos(angle) * radius, std::sin(angle) * radius);
      p_.setPen(QPen(kOutline, line_ * 3, Qt::SolidLine, Qt::RoundCap));
      p_.drawLine(centre - arm, centre + arm);
    }
    for (int i = 0; i < 3; ++i) {
      const qreal angle = i * std::numbers::pi / 3 + std::numbers::pi / 2;
      const QPointF arm(std::cos(angle) * radius, std::sin(angle) * radius);
      p_.setPen(QPen(Qt::white, line_, Qt::SolidLine, Qt::RoundCap));
      p_.drawLine(centre - arm, centre + arm);
    }
  }

  void Bolt() {
    const QPointF below[] = {{56, 18}, {40, 36}, {49, 36}, {42, 50}, {64, 29}, {54, 29}, {62, 18}};
    const QPointF alone[] = {{58, 0}, {30, 30}, {47, 30}, {38, 50}, {72, 20}, {56, 20}, {68, 0}};
    const auto& points = compact_ ? alone : below;
    p_.setPen(QPen(kOutline, line_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p_.setBrush(kSun);
    p_.drawPolygon(points, std::size(points));
  }

  void FogBar(qreal left, qreal top, qreal width) {
    p_.setPen(QPen(kOutline, line_));
    p_.setBrush(kFog);
    p_.drawRoundedRect(QRectF(left, top, width, 9), 4.5, 4.5);
  }

 private:
  QPainter& p_;
  qreal line_;
  bool detailed_;
  bool compact_;
};

void DrawSky(SymbolPainter& draw, SkyPicture sky) {
  const QRectF highCloud(20, 0, 60, 30);
  switch (sky.Kind) {
    case SkyKind::Clear:
      if (sky.Night) {
        draw.Moon({50, 25}, 23);
      } else {
        // Without rays the sun takes their room.
        draw.Sun({50, 25}, draw.Detailed() ? 15 : 23);
      }
      break;
    case SkyKind::PartlyCloudy:
      if (sky.Night) {
        draw.Moon({66, 15}, 13);
      } else {
        draw.Sun({66, 18}, draw.Detailed() ? 11 : 14);
      }
      draw.Cloud(QRectF(12, 16, 68, 34), Qt::white);
      break;
    case SkyKind::Cloudy:
      draw.Cloud(QRectF(38, 2, 56, 28), kGreyCloud);
      draw.Cloud(QRectF(6, 16, 68, 34), Qt::white);
      break;
    case SkyKind::Rain:
      if (draw.Compact()) {
        for (const qreal x : {28.0, 50.0, 72.0}) {
          draw.Stroke(QLineF(x + 6, 8, x - 6, 42), kRain, 10, kOutline);
        }
        break;
      }
      draw.Cloud(highCloud, kPaper);
      for (const qreal x : {34.0, 50.0, 66.0}) {
        draw.Stroke(QLineF(x + 3, 36, x - 2, 46), kRain, 5, kOutline);
      }
      break;
    case SkyKind::Snow:
      if (draw.Compact()) {
        for (const QPointF at : {QPointF(26, 30), QPointF(50, 16), QPointF(74, 30)}) {
          draw.Flake(at, 11);
        }
        break;
      }
      draw.Cloud(highCloud, kPaper);
      for (const qreal x : {32.0, 50.0, 68.0})
        draw.Flake({x, 41}, 6);
      break;
    case SkyKind::Thunderstorm:
      if (!draw.Compact()) draw.Cloud(highCloud, kStormCloud);
      draw.Bolt();
      break;
    case SkyKind::Fog:
      draw.FogBar(16, 6, 68);
      draw.FogBar(8, 20, 68);
      draw.FogBar(22, 34, 70);
      break;
  }
}
}  // namespace

QPainterPath TemperatureTextArea(RoundedTemperature temperature, int side) {
  const QPainterPath text = PlacedText(temperature, side);
  return HaloPath(text, side).united(text);
}

QPixmap TemperaturePixmap(RoundedTemperature temperature, SkyPicture sky, int side) {
  const Metrics m = MetricsFor(side);
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);

  // The sky above the text, as large as the room there allows; the halo may cover its lowest
  // pixels.
  const qreal skyHeight = side - m.TextHeight - m.Halo;
  const qreal unit = std::min(skyHeight / kDesignHeight, side / kDesignWidth);
  painter.save();
  painter.translate((side - kDesignWidth * unit) / 2, 0);
  painter.scale(unit, unit);
  SymbolPainter draw(painter, m.Line / unit, side);
  DrawSky(draw, sky);
  painter.restore();

  const QPainterPath text = PlacedText(temperature, side);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kHalo);
  painter.drawPath(HaloPath(text, side));
  painter.setBrush(Qt::white);
  painter.drawPath(text);
  painter.end();
  return pixmap;
}

QIcon TemperatureIcon(RoundedTemperature temperature, SkyPicture sky) {
  QIcon icon;
  for (const int side : kTrayIconSides)
    icon.addPixmap(TemperaturePixmap(temperature, sky, side));
  return icon;
}

QIcon TrayIconOfReport(const std::optional<ParsedReport>& report, bool show) {
  if (!show || !report) return AppIcon();
  const auto temperature = ReportTemperature(report->Text, report->Measure);
  if (!temperature) return AppIcon();
  return TemperatureIcon(*temperature, SkyPictureOfReport(report->Text));
}

}  // namespace nimbalo
