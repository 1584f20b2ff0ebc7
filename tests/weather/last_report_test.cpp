// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/last_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/paths.h"
#include "platform/folders.h"
#include "tests/support/test_home.h"
#include "weather/weather.h"

namespace nimbalo {
namespace {

// Five CRLF-terminated lines carrying the wind and temperature that the tests read back after a
// reparse; the damaged-file cases cut it short and strip its station line.
const std::string kReport =
    "Sample Field Airport, AL, United States (KEET) 33-11N 086-47W\r\n"
    "Dec 08, 2009 - 09:15 PM EST / 2009.12.09 0215 UTC\r\n"
    "Wind: Variable at 2 MPH (2 KT):0\r\n"
    "Sky conditions: mostly cloudy\r\n"
    "Temperature: 44 F (7 C)\r\n";

// Every test starts with a private cache folder and no known weather or report, and TearDown
// leaves CacheFolder empty again.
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
    // Dropping CurrentReport as well makes RefreshKnownWeather go back to the cache file, as a
    // fresh run would.
    CurrentReport.reset();
  }

  test::TestHome home_;
};

TEST_F(LastReportTest, ComesBackOnlyForItsStation) {
  CurrentWeather = TWeather{};
  EXPECT_TRUE(KeepReport("KEET", kReport, 3));
  EXPECT_TRUE(WeatherKnownFor("KEET"));
  EXPECT_FALSE(WeatherKnownFor("EDDC"));
  // The cache file is a station= line followed by the report bytes exactly as given, CRLFs
  // included.
  EXPECT_EQ(test::ReadFile(CacheFolder + "/last_report.dat"), "station=KEET\n" + kReport);

  Restart();
  EXPECT_FALSE(WeatherKnownFor("KEET"));
  // Another station's weather must not be named with the place now chosen.
  EXPECT_FALSE(RefreshKnownWeather("EDDC", 3));
  EXPECT_FALSE(WeatherKnownFor("EDDC"));
  // The refused refresh leaves the cleared weather as it was: Temperature stays empty, not N/A.
  EXPECT_EQ(CurrentWeather.Temperature, "");

  // These values are read back from the file written before the restart; mode 1 gives Fahrenheit
  // and mph only.
  EXPECT_TRUE(RefreshKnownWeather("KEET", 1));
  EXPECT_TRUE(WeatherKnownFor("KEET"));
  EXPECT_EQ(CurrentWeather.Temperature, "44\260F");
  EXPECT_EQ(CurrentWeather.Wind, "Variable at 2mph");
}

// A 304 brings the kept report back at every interval: the same bytes are not flushed to the
// disk again, while any change is written.
TEST_F(LastReportTest, UnchangedReportIsNotWrittenAgain) {
  const std::string report = CacheFolder + "/last_report.dat";
  const std::string validators = CacheFolder + "/last_report.validators";
  // Returns 0 when stat fails, so 0 means the file is absent; the test relies on a rewrite giving
  // the file a new inode.
  const auto inode = [](const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  };
  const ReportValidators v1{"Wed, 09 Dec 2009 02:20:00 GMT", "\"v1\""};
  ASSERT_TRUE(KeepReport("KEET", kReport, 3, v1));
  const auto reportFile = inode(report);
  const auto validatorsFile = inode(validators);
  ASSERT_NE(validatorsFile, 0u);
  // Same station, text and validators in another mode: KeepReport still returns true and the
  // weather is still known, yet neither file is replaced.
  EXPECT_TRUE(KeepReport("KEET", kReport, 1, v1));
  EXPECT_EQ(inode(report), reportFile);
  EXPECT_EQ(inode(validators), validatorsFile);
  EXPECT_TRUE(WeatherKnownFor("KEET"));

  struct Change {
    const char* what;
    std::string station;
    std::string text;
    ReportValidators validators;
  };
  // Each row differs from the one before in exactly one respect (ETag, validators, station, then
  // text), so each one must be written.
  const Change changes[] = {
      {"new validators", "KEET", kReport, {v1.LastModified, "\"v2\""}},
      {"validators gone", "KEET", kReport, {}},
      {"another station", "KXYZ", kReport, {}},
      {"a new report", "KXYZ", kReport + "Dew Point: 40 F (4 C)\r\n", {}},
  };
  for (const Change& c : changes) {
    EXPECT_TRUE(KeepReport(c.station, c.text, 3, c.validators)) << c.what;
    EXPECT_EQ(test::ReadFile(report), "station=" + c.station + "\n" + c.text) << c.what;
    // Empty validators delete the validators file rather than leaving an empty one behind.
    if (c.validators == ReportValidators{}) {
      EXPECT_EQ(inode(validators), 0u) << c.what;
    } else {
      EXPECT_NE(test::ReadFile(validators).find(c.validators.ETag), std::string::npos) << c.what;
    }
  }
}

TEST_F(LastReportTest, NewUnitsParseTheReportAgain) {
  KeepReport("KEET", kReport, 1);
  // A refresh in the mode already parsed returns false and leaves this hand-set temperature alone.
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
    // A rejected file leaves CurrentWeather cleared rather than filled with N/A.
    EXPECT_FALSE(RefreshKnownWeather("KEET", 3)) << bytes;
    EXPECT_FALSE(WeatherKnownFor("KEET")) << bytes;
    EXPECT_EQ(CurrentWeather.Temperature, "") << bytes;
  }
}

TEST_F(LastReportTest, WithoutACacheFolderTheReportIsKnownForThisRunOnly) {
  CacheFolder.clear();
  // False here means nothing reached the disk, yet the report is still known in memory for this
  // run.
  EXPECT_FALSE(KeepReport("KEET", kReport, 3));
  EXPECT_TRUE(WeatherKnownFor("KEET"));
  Restart();
  // Nothing was saved, so after a restart there is nothing to refresh from.
  EXPECT_FALSE(RefreshKnownWeather("KEET", 3));

  // An identifier that could not be read back is not written either.
  CacheFolder = PrivateCacheFolder();
  // A break in the station would split the station= line, so KeepReport refuses it outright and
  // creates no file.
  EXPECT_FALSE(KeepReport("KE\nET", kReport, 3));
  EXPECT_FALSE(test::FileExists(CacheFolder + "/last_report.dat"));
}

}  // namespace
}  // namespace nimbalo
