// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/last_report.h"

#include <gtest/gtest.h>

#include <string>

#include "base/paths.h"
#include "platform/folders.h"
#include "tests/support/test_home.h"
#include "weather/weather.h"

namespace nimbalo {
namespace {

const std::string kReport =
    "Sample Field Airport, AL, United States (KEET) 33-11N 086-47W\r\n"
    "Dec 08, 2009 - 09:15 PM EST / 2009.12.09 0215 UTC\r\n"
    "Wind: Variable at 2 MPH (2 KT):0\r\n"
    "Sky conditions: mostly cloudy\r\n"
    "Temperature: 44 F (7 C)\r\n";

class LastReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CacheFolder = PrivateCacheFolder();
    Restart();
  }
  void TearDown() override { CacheFolder.clear(); }
  // What a new run knows before it reads anything.
  static void Restart() {
    CurrentWeather = TWeather{};
    CurrentReport.reset();
  }

  test::TestHome home_;
};

TEST_F(LastReportTest, ComesBackOnlyForItsStation) {
  CurrentWeather = TWeather{};
  EXPECT_TRUE(KeepReport("KEET", kReport, 3));
  EXPECT_TRUE(WeatherKnownFor("KEET"));
  EXPECT_FALSE(WeatherKnownFor("EDDC"));
  EXPECT_EQ(test::ReadFile(CacheFolder + "/last_report.dat"), "station=KEET\n" + kReport);

  Restart();
  EXPECT_FALSE(WeatherKnownFor("KEET"));
  // Another station's weather must not be named with the place now chosen.
  EXPECT_FALSE(RefreshKnownWeather("EDDC", 3));
  EXPECT_FALSE(WeatherKnownFor("EDDC"));
  EXPECT_EQ(CurrentWeather.Temperature, "");

  EXPECT_TRUE(RefreshKnownWeather("KEET", 1));
  EXPECT_TRUE(WeatherKnownFor("KEET"));
  EXPECT_EQ(CurrentWeather.Temperature, "44\260F");
  EXPECT_EQ(CurrentWeather.Wind, "Variable at 2mph");
}

TEST_F(LastReportTest, NewUnitsParseTheReportAgain) {
  KeepReport("KEET", kReport, 1);
  CurrentWeather.Temperature = "44\260F";
  EXPECT_FALSE(RefreshKnownWeather("KEET", 1));  // nothing to do
  EXPECT_EQ(CurrentWeather.Temperature, "44\260F");
  EXPECT_TRUE(RefreshKnownWeather("KEET", 2));
  EXPECT_EQ(CurrentWeather.Temperature, "7\260C");
  EXPECT_EQ(CurrentWeather.Wind, "Variable at 2KT");
  EXPECT_FALSE(RefreshKnownWeather("KEET", 2));

  // Without its file too: the report parsed last is held in memory.
  test::WriteFile(CacheFolder + "/last_report.dat", "");
  EXPECT_TRUE(RefreshKnownWeather("KEET", 3));
  EXPECT_EQ(CurrentWeather.Temperature, "44\260F(7\260C)");
}

TEST_F(LastReportTest, DamagedFileIsNoReport) {
  const std::string cases[] = {
      "",
      "station=KEET",
      "station=KEET\n",
      kReport,                                               // no station line
      "station=KEET\n" + kReport.substr(0, 120),             // cut short
      "station=KEET\n<html><body>Log in</body></html>\r\n",  // no report
  };
  for (const std::string& bytes : cases) {
    test::WriteFile(CacheFolder + "/last_report.dat", bytes);
    EXPECT_FALSE(RefreshKnownWeather("KEET", 3)) << bytes;
    EXPECT_FALSE(WeatherKnownFor("KEET")) << bytes;
    EXPECT_EQ(CurrentWeather.Temperature, "") << bytes;
  }
}

TEST_F(LastReportTest, WithoutACacheFolderTheReportIsKnownForThisRunOnly) {
  CacheFolder.clear();
  EXPECT_FALSE(KeepReport("KEET", kReport, 3));
  EXPECT_TRUE(WeatherKnownFor("KEET"));
  Restart();
  EXPECT_FALSE(RefreshKnownWeather("KEET", 3));

  // An identifier that could not be read back is not written either.
  CacheFolder = PrivateCacheFolder();
  EXPECT_FALSE(KeepReport("KE\nET", kReport, 3));
  EXPECT_FALSE(test::FileExists(CacheFolder + "/last_report.dat"));
}

}  // namespace
}  // namespace nimbalo
