// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray_temperature_icon.h"

#include <QImage>
#include <QTest>

#include "tests/ui/qt_test_support.h"
#include "ui/pictures.h"

namespace nimbalo {

namespace {
// Draws the icon at side by side pixels and converts to ARGB32, so two drawings compare pixel for
// pixel whatever format each pixmap came in.
QImage Drawn(const QIcon& icon, int side) {
  return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A full report whose fifth line carries the temperature, 44 F or 7 C; one row cuts it to the
// first four lines to leave the temperature out.
constexpr const char* kRainReport =
    "Alabaster, Shelby County Airport, AL, United States (KEET) 33-11-00N 086-46-58W 173M\n"
    "Dec 12, 2012 - 03:15 PM EST / 2012.12.12 2015 UTC\n"
    "Sky conditions: mostly cloudy\n"
    "Weather: light rain\n"
    "Temperature: 44 F (7 C)\n";
}  // namespace

// Tests the tray icon that draws a temperature over the sky, its text placement, and the choice
// between it and the program icon.
class TrayTemperatureIconTest : public QObject {
  Q_OBJECT

 private slots:
  void everySizeIsDrawnAndIsNotTheProgramIcon();
  void drawingsTellTheirWeatherApart_data();
  void drawingsTellTheirWeatherApart();
  void textFitsInsideEverySize_data();
  void textFitsInsideEverySize();
  void reportGivesTheTemperatureOrTheProgramIcon_data();
  void reportGivesTheTemperatureOrTheProgramIcon();
};

// The icon must hold a pixmap of its own for each listed tray size, drawn at exactly that size and
// different from the program icon at each.
void TrayTemperatureIconTest::everySizeIsDrawnAndIsNotTheProgramIcon() {
  const QIcon icon = TemperatureIcon({44, 'F'}, {SkyKind::Rain, false});
  const QList<QSize> sizes = icon.availableSizes();
  for (const int side : {16, 22, 24, 32, 48, 64}) {
    QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    QCOMPARE(icon.pixmap(QSize(side, side)).size(), QSize(side, side));
    QVERIFY(Drawn(icon, side) != Drawn(AppIcon(), side));
  }
}

// Each row gives two readings that must draw differently at every tray size: other digits, a minus
// sign, the sky kind, or day against night.
void TrayTemperatureIconTest::drawingsTellTheirWeatherApart_data() {
  QTest::addColumn<int>("degrees1");
  QTest::addColumn<int>("kind1");
  QTest::addColumn<bool>("night1");
  QTest::addColumn<int>("degrees2");
  QTest::addColumn<int>("kind2");
  QTest::addColumn<bool>("night2");
  // Sky kinds travel through the table as ints and are cast back to SkyKind when fetched.
  const int rain = static_cast<int>(SkyKind::Rain);
  const int snow = static_cast<int>(SkyKind::Snow);
  const int clear = static_cast<int>(SkyKind::Clear);
  QTest::newRow("44 and 7") << 44 << rain << false << 7 << rain << false;
  QTest::newRow("-11 and 104") << -11 << snow << false << 104 << snow << false;
  // Only the minus sign tells 11 from -11, so it must show at the smallest size too.
  QTest::newRow("11 and -11") << 11 << snow << false << -11 << snow << false;
  QTest::newRow("rain and snow") << 33 << rain << false << 33 << snow << false;
  QTest::newRow("day and night") << 60 << clear << false << 60 << clear << true;
}

void TrayTemperatureIconTest::drawingsTellTheirWeatherApart() {
  QFETCH(int, degrees1);
  QFETCH(int, kind1);
  QFETCH(bool, night1);
  QFETCH(int, degrees2);
  QFETCH(int, kind2);
  QFETCH(bool, night2);
  for (const int side : kTrayIconSides) {
    const QImage one =
        TemperaturePixmap({degrees1, 'F'}, {static_cast<SkyKind>(kind1), night1}, side).toImage();
    const QImage two =
        TemperaturePixmap({degrees2, 'F'}, {static_cast<SkyKind>(kind2), night2}, side).toImage();
    QVERIFY2(one != two, qPrintable(QString::number(side)));
  }
}

void TrayTemperatureIconTest::textFitsInsideEverySize_data() {
  QTest::addColumn<int>("degrees");
  // From -40 to 118: one, two and three characters, with and without a minus sign.
  for (const int degrees : {-40, -11, -2, 0, 7, 44, 88, 104, 118}) {
    QTest::addRow("%d", degrees) << degrees;
  }
}

// Three characters must fit the smallest icon without being cut at its edges, and stay about
// half its height where they can.
void TrayTemperatureIconTest::textFitsInsideEverySize() {
  QFETCH(int, degrees);
  for (const int side : kTrayIconSides) {
    // The bounding rectangle of the text's outline, in the pixels of a side by side icon, here in
    // Celsius.
    const QRectF area = TemperatureTextArea({degrees, 'C'}, side).boundingRect();
    const QString where = QStringLiteral("%1 px: %2,%3 %4x%5")
                              .arg(side)
                              .arg(area.x())
                              .arg(area.y())
                              .arg(area.width())
                              .arg(area.height());
    // One billionth of a pixel of slack on each edge keeps floating-point error at exactly 0 or
    // side from failing the containment check.
    const qreal rounding = 1e-9;
    QVERIFY2(
        QRectF(0, 0, side, side).adjusted(-rounding, -rounding, rounding, rounding).contains(area),
        qPrintable(where));
    // At 16 px the text must be at least 7.2 px tall and end at or below 15.5 px, so it sits on
    // the icon's bottom edge.
    QVERIFY2(area.height() >= side * 0.45, qPrintable(where));
    QVERIFY2(area.bottom() >= side - 0.5, qPrintable(where));
  }
}

// Measure 1 expects 44 F, 2 expects 7 C, and 3 expects 44 in Fahrenheit; a degrees value of 0
// expects the program icon.
void TrayTemperatureIconTest::reportGivesTheTemperatureOrTheProgramIcon_data() {
  QTest::addColumn<bool>("show");
  QTest::addColumn<QString>("report");
  QTest::addColumn<int>("measure");
  QTest::addColumn<int>("degrees");  // 0: the program icon
  QTest::newRow("US units") << true << kRainReport << 1 << 44;
  QTest::newRow("metric units") << true << kRainReport << 2 << 7;
  QTest::newRow("both units") << true << kRainReport << 3 << 44;
  QTest::newRow("option off") << false << kRainReport << 3 << 0;
  // Sections 0 to 3 keep the first four lines, so the Temperature line is dropped.
  QTest::newRow("no temperature") << true << QString(kRainReport).section(QLatin1Char('\n'), 0, 3)
                                  << 3 << 0;
  QTest::newRow("no report") << true << QString() << 3 << 0;
}

void TrayTemperatureIconTest::reportGivesTheTemperatureOrTheProgramIcon() {
  QFETCH(bool, show);
  QFETCH(QString, report);
  QFETCH(int, measure);
  QFETCH(int, degrees);
  std::optional<ParsedReport> parsed;
  // An empty report stands for no parsed report at all, not for one with empty text.
  if (!report.isEmpty()) parsed = ParsedReport{"KEET", report.toStdString(), measure, 0};
  // The expected drawing uses Celsius only for measure 2 and is rain by day in every row.
  const QIcon expected =
      degrees == 0 ? AppIcon()
                   : TemperatureIcon({degrees, measure == 2 ? 'C' : 'F'}, {SkyKind::Rain, false});
  // Compared at the smallest and the largest tray size, pixel for pixel.
  for (const int side : {16, 64}) {
    QCOMPARE(Drawn(TrayIconOfReport(parsed, show), side), Drawn(expected, side));
  }
}

}  // namespace nimbalo

NIMBALO_QTEST_MAIN(nimbalo::TrayTemperatureIconTest)
#include "tray_temperature_icon_test.moc"
