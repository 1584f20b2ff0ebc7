// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/observation_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/paths.h"
#include "config/options.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

using Field = std::string TWeather::*;

// Pairs a member pointer with its name, so a failed check can say which field differed.
struct NamedField {
  Field field;
  const char* name;
};

// The ten string fields the tests check, in the order they appear in a report; the member pointers
// let one loop read each of them from any TWeather.
const std::array<NamedField, 10> kFields{{{&TWeather::Station, "Station"},
                                          {&TWeather::ObservedAt, "ObservedAt"},
                                          {&TWeather::Wind, "Wind"},
                                          {&TWeather::Visibility, "Visibility"},
                                          {&TWeather::SkyConditions, "SkyConditions"},
                                          {&TWeather::PresentWeather, "PresentWeather"},
                                          {&TWeather::Temperature, "Temperature"},
                                          {&TWeather::DewPoint, "DewPoint"},
                                          {&TWeather::RelativeHumidity, "RelativeHumidity"},
                                          {&TWeather::Pressure, "Pressure"}}};

// Ends every line, the last one too, with lineBreak, so every joined report carries a trailing
// break.
std::string Join(const std::vector<std::string>& lines, const std::string& lineBreak = "\n") {
  std::string text;
  for (const auto& line : lines)
    text += line + lineBreak;
  return text;
}

const std::string kStation = "Sample Field Airport, AL, United States (KEET) 33-11N 086-47W";
const std::string kDate = "Dec 08, 2009 - 09:15 PM EST / 2009.12.09 0215 UTC";

// Ten lines with one label each, used as the base report for the mode tables.
const std::vector<std::string> kExample{kStation,
                                        kDate,
                                        "Wind: from the NW (320 degrees) at 5 MPH (4 KT):0",
                                        "Visibility: 10 mile(s):0",
                                        "Sky conditions: mostly cloudy",
                                        "Weather: light rain",
                                        "Temperature: 44 F (7 C)",
                                        "Dew Point: 30 F (-1 C)",
                                        "Relative Humidity: 57%",
                                        "Pressure (altimeter): 30.19 in. Hg (1022 hPa)"};

// A five-line report around `line`, whose other lines carry no wind or temperature.
std::vector<std::string> Around(const std::string& line) {
  // The tested line sits third, which is why failure messages print report[2].
  return {kStation, kDate, line, "Visibility: 10 mile(s):0", "Relative Humidity: 57%"};
}

// Used where the whole input is refused: each field then holds N/A, not an empty string.
void ExpectAllNotAvailable(const TWeather& w, const std::string& context) {
  for (const auto& f : kFields)
    EXPECT_EQ(w.*f.field, "N/A") << context << ": " << f.name;
}

TEST(ParseObservationText, ExampleAndWindAndTemperatureTablesInEveryMode) {
  struct Row {
    std::vector<std::string> report;
    Field field;
    std::array<std::string, 3> byMode;  // measure 1, 2, 3
  };
  // Mode 1 gives imperial values only, mode 2 metric only, and mode 3 both, with the metric value
  // in brackets. Visibility, dew point, humidity and pressure pass through the same in every mode,
  // and sky and weather words are capitalised. Winds lose the words "from the" and "degrees", and
  // a gust follows the same unit choice as the speed.
  const std::vector<Row> rows{
      {kExample, &TWeather::Station, {kStation, kStation, kStation}},
      {kExample, &TWeather::ObservedAt, {kDate, kDate, kDate}},
      {kExample,
       &TWeather::Wind,
       {"NW-320\260 at 5mph", "NW-320\260 at 4KT", "NW (320\260) at 5mph (4KT)"}},
      {kExample, &TWeather::Visibility, {"10 mile(s)", "10 mile(s)", "10 mile(s)"}},
      {kExample, &TWeather::SkyConditions, {"Mostly Cloudy", "Mostly Cloudy", "Mostly Cloudy"}},
      {kExample, &TWeather::PresentWeather, {"Light Rain", "Light Rain", "Light Rain"}},
      {kExample, &TWeather::Temperature, {"44\260F", "7\260C", "44\260F(7\260C)"}},
      {kExample, &TWeather::DewPoint, {"30 F (-1 C)", "30 F (-1 C)", "30 F (-1 C)"}},
      {kExample, &TWeather::RelativeHumidity, {"57%", "57%", "57%"}},
      {kExample,
       &TWeather::Pressure,
       {"30.19 in. Hg (1022 hPa)", "30.19 in. Hg (1022 hPa)", "30.19 in. Hg (1022 hPa)"}},
      {Around("Wind: from the NNW (340 degrees) at 15 MPH (13 KT) gusting to 24 MPH (21 KT):0"),
       &TWeather::Wind,
       {"NNW-340\260 at 15mph gusting to 24mph", "NNW-340\260 at 13KT gusting to 21KT",
        "NNW (340\260) at 15mph (13KT) gusting to 24mph (21KT)"}},
      {Around("Wind: Calm:0"), &TWeather::Wind, {"Calm", "Calm", "Calm"}},
      {Around("Wind: Variable at 3 MPH (3 KT):0"),
       &TWeather::Wind,
       {"Variable at 3mph", "Variable at 3KT", "Variable at 3mph (3KT)"}},
      {Around("Wind: Variable at 2 MPH (2 KT):0"),
       &TWeather::Wind,
       {"Variable at 2mph", "Variable at 2KT", "Variable at 2mph (2KT)"}},
      {Around("Wind: Variable at 3 MPH (3 KT) gusting to 24 MPH (21 KT):0"),
       &TWeather::Wind,
       {"Variable at 3mph gusting to 24mph", "Variable at 3KT gusting to 21KT",
        "Variable at 3mph (3KT) gusting to 24mph (21KT)"}},
      {Around("Wind: from the S (180 degrees) at 25 MPH (22 KT) gusting to 40 MPH (35 KT):0"),
       &TWeather::Wind,
       {"S-180\260 at 25mph gusting to 40mph", "S-180\260 at 22KT gusting to 35KT",
        "S (180\260) at 25mph (22KT) gusting to 40mph (35KT)"}},
      {Around("Temperature: 44.1 F (6.7 C)"),
       &TWeather::Temperature,
       {"44.1\260F", "6.7\260C", "44.1\260F(6.7\260C)"}},
      {Around("Temperature: 23 F (-5 C)"),
       &TWeather::Temperature,
       {"23\260F", "-5\260C", "23\260F(-5\260C)"}},
      {Around("Temperature: 44F (7C)"), &TWeather::Temperature, {"N/A", "7C", "44F (7C)"}},
  };
  // The last row lacks the space before F and C: mode 1 cannot read it and gives N/A, mode 2 gives
  // 7C without the degree mark, and mode 3 keeps the text as written.
  for (const Row& row : rows) {
    for (int measure = 1; measure <= 3; ++measure) {
      // Each row runs in all three modes against the same joined report.
      const TWeather w = ParseObservationText(Join(row.report), measure);
      EXPECT_EQ(w.*row.field, row.byMode[measure - 1]) << row.report[2] << ", measure " << measure;
    }
  }
}

TEST(ParseObservationText, NeedsFiveLines) {
  // Below five lines the whole report is refused.
  ExpectAllNotAvailable(ParseObservationText("", 3), "empty");
  // Four lines fail even though they carry labels.
  ExpectAllNotAvailable(
      ParseObservationText(Join({kStation, kDate, "Wind: Calm:0", "Temperature: 44 F (7 C)"}), 3),
      "four lines");
  // A break at the end does not start a fifth line.
  ExpectAllNotAvailable(ParseObservationText("a\r\nb\r\nc\r\nd\r\n", 3), "trailing break");

  // The breaks \r\n, \r, \n and \n give five lines, the fourth one empty; station and date come
  // from the first two lines by position, and no line carries a label.
  const TWeather w = ParseObservationText(kStation + "\r\n" + kDate + "\rnothing\n\ncycle: 21", 3);
  EXPECT_EQ(w.Station, kStation);
  EXPECT_EQ(w.ObservedAt, kDate);
  for (const auto& f : kFields) {
    if (f.field != &TWeather::Station && f.field != &TWeather::ObservedAt) {
      EXPECT_EQ(w.*f.field, "N/A") << f.name;
    }
  }
}

TEST(ParseObservationText, LineBreaksDoNotReachTheValues) {
  for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
    const TWeather w = ParseObservationText(Join(kExample, lineBreak), 3);
    // The break is printed as a number so that a raw control byte does not garble the message.
    EXPECT_EQ(w.Station, kStation) << "break " << int{lineBreak[0]};
    EXPECT_EQ(w.Pressure, "30.19 in. Hg (1022 hPa)");
    EXPECT_EQ(w.Wind, "NW (320\260) at 5mph (4KT)");
  }
}

TEST(ParseObservationText, LabelAnywhereInTheLineUsesItsOwnPosition) {
  struct Case {
    std::string line;
    int measure;
    Field field;
    std::string expected;
  };
  // A label counts wherever it starts, and its value runs from just after the label to the end of
  // the line, so a second label on the same line ends up inside the first value.
  const std::vector<Case> cases{
      {"Remark Weather: haze", 3, &TWeather::PresentWeather, "Haze"},
      {"Remark Temperature: 44 F (7 C)", 1, &TWeather::Temperature, "44\260F"},
      {"Remark Temperature: 44 F (7 C)", 3, &TWeather::Temperature, "44\260F(7\260C)"},
      {"Remark Wind: from the NW (320 degrees) at 5 MPH (4 KT):0", 1, &TWeather::Wind,
       "NW-320\260 at 5mph"},
      {"Remark Wind: from the NW (320 degrees) at 5 MPH (4 KT):0", 2, &TWeather::Wind,
       "NW-320\260 at 4KT"},
      {"Remark Visibility: 10 mile(s):0", 3, &TWeather::Visibility, "10 mile(s)"},
      // One line can carry several labels.
      {"Dew Point: 30 F (-1 C) Relative Humidity: 57%", 3, &TWeather::DewPoint,
       "30 F (-1 C) Relative Humidity: 57%"},
      {"Dew Point: 30 F (-1 C) Relative Humidity: 57%", 3, &TWeather::RelativeHumidity, "57%"},
      // A label at the very end of the line has an empty value.
      {"Sky conditions:", 3, &TWeather::SkyConditions, ""},
      {"Wind:", 1, &TWeather::Wind, ""},
  };
  for (const Case& c : cases) {
    const TWeather w = ParseObservationText(Join(Around(c.line)), c.measure);
    EXPECT_EQ(w.*c.field, c.expected) << c.line << ", measure " << c.measure;
  }
}

TEST(ParseObservationText, LaterLineDecidesUnlessItCannotBeUsed) {
  const std::string first = "Temperature: 44 F (7 C)";
  const std::vector<std::string> report{kStation, kDate, first, "Temperature: 50 F (10 C)",
                                        "cycle: 2"};
  // With two readable lines, the later one wins in modes 1 and 2.
  EXPECT_EQ(ParseObservationText(Join(report), 1).Temperature, "50\260F");
  EXPECT_EQ(ParseObservationText(Join(report), 2).Temperature, "10\260C");

  // A later line the mode cannot read leaves the earlier value in place.
  const std::vector<std::string> unusable{kStation, kDate, first, "Temperature: n/a", "cycle: 2"};
  EXPECT_EQ(ParseObservationText(Join(unusable), 1).Temperature, "44\260F");
  EXPECT_EQ(ParseObservationText(Join(unusable), 2).Temperature, "7\260C");
  // Mode 3 copies the later text as written, so n/a replaces the earlier reading.
  EXPECT_EQ(ParseObservationText(Join(unusable), 3).Temperature, "n/a");
}

TEST(ParseObservationText, WindPiecesCarryOverToLaterWindLines) {
  const std::string gusting =
      "Wind: from the NNW (340 degrees) at 15 MPH (13 KT) gusting to 24 MPH (21 KT):0";
  const std::string variable = "Wind: Variable at 3 MPH (3 KT):0";
  const auto parse = [](const std::string& a, const std::string& b, int measure) {
    // The two wind lines sit third and fourth, and the line "cycle: 2" makes up the five lines.
    return ParseObservationText(Join({kStation, kDate, a, b, "cycle: 2"}), measure).Wind;
  };
  // Mode 1 keeps the earlier gust; in mode 2 a line taken apart decides alone, since the
  // earlier gust speed would run into its speed ("4KT21KT").
  EXPECT_EQ(parse(gusting, variable, 1), "Variable at 3mph gusting to 24mph");
  EXPECT_EQ(parse(gusting, variable, 2), "Variable at 3KT");
  EXPECT_EQ(parse(gusting, "Wind: from the NW (320 degrees) at 5 MPH (4 KT):0", 2),
            "NW-320\260 at 4KT");
  // A wind line that neither mode can take apart leaves the earlier gusting value whole.
  EXPECT_EQ(parse(gusting, "Wind: unknown:0", 2), "NNW-340\260 at 13KT gusting to 21KT");
  EXPECT_EQ(parse(gusting, "Wind: unknown:0", 1), "NNW-340\260 at 15mph gusting to 24mph");
  // Mode 3 takes the later line by itself, with no gust carried over.
  EXPECT_EQ(parse(gusting, variable, 3), "Variable at 3mph (3KT)");
  // Calm replaces everything, the earlier gust included.
  EXPECT_EQ(parse(gusting, "Wind: Calm:0", 1), "Calm");
}

TEST(ParseObservationText, MetricWindInEveryUnit) {
  struct Row {
    const char* line;
    std::array<const char*, 3> byUnit;  // knots, km/h, m/s
  };
  // Speeds are converted from the KT figure and rounded to the nearest whole number: 4 KT is 7.4
  // km/h, so 7, and 13 KT is 6.7 m/s, so 7. The 3 MPH (2 KT) row shows that the MPH figure is
  // ignored, since 3 mph would round to 5 km/h, not 4.
  const Row rows[] = {
      {"Wind: from the NW (320 degrees) at 5 MPH (4 KT):0",
       {"NW-320\260 at 4KT", "NW-320\260 at 7km/h", "NW-320\260 at 2m/s"}},
      {"Wind: from the NNW (340 degrees) at 15 MPH (13 KT) gusting to 24 MPH (21 KT):0",
       {"NNW-340\260 at 13KT gusting to 21KT", "NNW-340\260 at 24km/h gusting to 39km/h",
        "NNW-340\260 at 7m/s gusting to 11m/s"}},
      {"Wind: Variable at 2 MPH (2 KT):0",
       {"Variable at 2KT", "Variable at 4km/h", "Variable at 1m/s"}},
      {"Wind: Variable at 3 MPH (2 KT) gusting to 24 MPH (21 KT):0",
       {"Variable at 2KT gusting to 21KT", "Variable at 4km/h gusting to 39km/h",
        "Variable at 1m/s gusting to 11m/s"}},
      {"Wind: from the S (180 degrees) at 1 MPH (1 KT):0",
       {"S-180\260 at 1KT", "S-180\260 at 2km/h", "S-180\260 at 1m/s"}},
      {"Wind: Calm:0", {"Calm", "Calm", "Calm"}},
      // Nothing to convert where no speed stands before the unit.
      {"Wind: from the N (0 degrees) at fast MPH (KT):0",
       {"N-0\260 at KT", "N-0\260 at KT", "N-0\260 at KT"}},
      {"Wind: from the N (0 degrees) at 9 MPH (99999999999999999999 KT):0",
       {"N-0\260 at 99999999999999999999KT", "N-0\260 at 99999999999999999999KT",
        "N-0\260 at 99999999999999999999KT"}},
  };
  // The last two rows keep the KT text unchanged in every unit: one has no digits before the unit,
  // and the other has twenty.
  const std::int32_t units[] = {kWindKnots, kWindKilometresPerHour, kWindMetresPerSecond};
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < 3; ++i) {
      // Measure 2 is the only mode whose wind shows the chosen unit.
      EXPECT_EQ(ParseObservationText(Join(Around(row.line)), 2, units[i]).Wind, row.byUnit[i])
          << row.line << ", unit " << units[i];
      // The other modes carry no metric-only speeds: the unit leaves them alone.
      for (const int measure : {1, 3}) {
        EXPECT_EQ(ParseObservationText(Join(Around(row.line)), measure, units[i]).Wind,
                  ParseObservationText(Join(Around(row.line)), measure, kWindKnots).Wind)
            << row.line << ", measure " << measure;
      }
    }
  }
  // Without a unit argument the parser takes Options.WindUnit; resetting Options on both sides
  // keeps the change out of other tests.
  Options = TOptions{};
  Options.WindUnit = kWindMetresPerSecond;
  EXPECT_EQ(ParseObservationText(Join(kExample), 2).Wind, "NW-320\260 at 2m/s");
  Options = TOptions{};
}

TEST(CapitaliseWords, Cases) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Only a space starts a word: its first byte is raised and the rest lowered, so slash and tab
  // join words, runs of spaces are kept, and bytes above ASCII stay as they are.
  for (const Case c : {Case{"overcast", "Overcast"},
                       {"BKN clouds", "Bkn Clouds"},
                       {"rain/snow", "Rain/snow"},
                       {"light rain, mist", "Light Rain, Mist"},
                       {"  two  blanks ", "  Two  Blanks "},
                       {"tab\tSEPARATED", "Tab\tseparated"},
                       {"\xC9T\xC9 x", "\xC9t\xC9 X"},
                       {"", ""}}) {
    EXPECT_EQ(CapitaliseWords(c.text), c.expected) << c.text;
  }
}

// Terminal escapes, NUL and the bytes that stand for C1 controls would reach terminals and
// signature files; tabs and the printable high bytes stay.
TEST(ParseObservationText, ControlBytesAreDropped) {
  struct Case {
    std::string line;
    Field field;
    std::string expected;
  };
  // ESC and BEL go, but the printable rest of each sequence stays; NUL and DEL go; 0x81, 0x8D,
  // 0x8F, 0x90 and 0x9D go, while 0x80, 0x9B and 0xE9 stay. A control byte inside a label or a
  // number is dropped before matching, so the temperature still parses.
  const std::vector<Case> cases{
      {"Weather: light\x1b]0;owned\x07 rain\x1b[31m", &TWeather::PresentWeather,
       "Light]0;owned Rain[31m"},
      {"Sky conditions: mostly" + std::string(1, '\0') + " cloudy\x7f", &TWeather::SkyConditions,
       "Mostly Cloudy"},
      {"Dew Point: 30\tF\x81\x8d\x8f\x90\x9d (-1 C)\x80\x9b\xe9", &TWeather::DewPoint,
       "30\tF (-1 C)\x80\x9b\xe9"},
      {"Temp\x01"
       "erature: 44 F (7\x0b C)",
       &TWeather::Temperature, "44\260F(7\260C)"},
  };
  for (const Case& c : cases) {
    const TWeather w = ParseObservationText(Join(Around(c.line)), 3);
    EXPECT_EQ(w.*c.field, c.expected) << c.line;
  }
  // An ESC inserted inside the station name is dropped there too, so the first line still reads as
  // kStation.
  const TWeather w = ParseObservationText(Join(kExample).insert(3, "\x1b"), 3);
  EXPECT_EQ(w.Station, kStation);
}

TEST(ParseObservationText, FieldsHaveABoundedLength) {
  const std::string longText(100000, 'a');
  // One 100000-byte run feeds four fields, while the date line stays short.
  const TWeather w =
      ParseObservationText(Join({longText, kDate, "Wind: " + longText + " 5 MPH (4 KT):0",
                                 "Weather: " + longText, "Temperature: " + longText + " F (7 C)"}),
                           3);
  // Station, wind, weather and temperature all take the long text, and each comes back exactly
  // MaxWeatherFieldLength long.
  for (const Field field :
       {&TWeather::Station, &TWeather::Wind, &TWeather::PresentWeather, &TWeather::Temperature})
    EXPECT_EQ((w.*field).size(), MaxWeatherFieldLength);
  // The cut keeps the start of the value: the capital A, then lowercase a's up to the limit.
  EXPECT_EQ(w.PresentWeather, "A" + std::string(MaxWeatherFieldLength - 1, 'a'));
  // A short field is neither padded nor cut.
  EXPECT_EQ(w.ObservedAt, kDate);
}

TEST(IsObservationReport, NeedsFiveLinesAndOneLabel) {
  struct Case {
    const char* name;
    std::string text;
    bool report;
  };
  // Five lines and one label suffice; station and date text alone do not. The HTML and PNG bytes
  // have breaks enough for five lines but no label, and a NUL between Wind and its colon is
  // skipped, so the last line counts as a label.
  const std::vector<Case> cases{
      {"full report", Join(kExample), true},
      {"one label", Join({kStation, kDate, "cycle: 2", "ob: x", "Relative Humidity: 57%"}), true},
      {"empty", "", false},
      {"html error page",
       "<html>\n<head><title>Service unavailable</title></head>\n<body>\n<h1>Sorry</h1>\n"
       "</body>\n</html>\n",
       false},
      {"station and date only", Join({kStation, kDate, "cycle: 2", "ob: x", "end"}), false},
      {"four lines with labels", Join({kStation, kDate, "Wind: Calm:0", "Temperature: 44 F (7 C)"}),
       false},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n\n\n", 20), false},
      {"label split by a NUL", Join({kStation, kDate, "Wind", "Temp", std::string("Wind\0:", 6)}),
       true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsObservationReport(c.text), c.report) << c.name;
}

// Inputs stitched together from the pieces the rules look for, in every order, so that labels
// land at line ends, brackets come before labels and counts go negative.
TEST(ParseObservationText, ArbitraryInputStaysInsideItsLines) {
  const std::vector<std::string> pieces{"Wind:",
                                        "Visibility:",
                                        "Sky conditions:",
                                        "Weather:",
                                        "Temperature:",
                                        "Dew Point:",
                                        "Relative Humidity:",
                                        "Pressure (altimeter):",
                                        " ",
                                        "Calm",
                                        "mph",
                                        "mph (",
                                        " MPH",
                                        " KT)",
                                        "KT)",
                                        "kt)",
                                        ") at ",
                                        " gusting",
                                        "to ",
                                        "from the ",
                                        " degrees)",
                                        "(",
                                        ")",
                                        ":0",
                                        " F ",
                                        ".0F",
                                        " C)",
                                        "\260",
                                        "\260F",
                                        "1",
                                        "\r",
                                        "\n",
                                        "\r\n",
                                        std::string(1, '\0'),
                                        "\xFF"};
  // A fixed seed repeats the same inputs on every run, so a failing round number can be traced.
  std::mt19937 random(20091208);
  for (int round = 0; round < 3000; ++round) {
    std::string report;
    // Zero to 39 pieces; about one in eight is a random byte, and the rest come from the list.
    const auto count = random() % 40;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (random() % 8 == 0)
        report += static_cast<char>(random() % 256);
      else
        report += pieces[random() % pieces.size()];
    }
    // Modes 0 and 255 lie outside 1 to 3 and must still meet every bound.
    for (const int measure : {0, 1, 2, 3, 255}) {
      const TWeather w = ParseObservationText(report, measure);
      for (const auto& f : kFields) {
        const std::string& value = w.*f.field;
        ASSERT_EQ(value.find_first_of("\r\n"), std::string::npos) << f.name << " round " << round;
        // Every value is at most two pieces of the report's lines, or "N/A", and bounded.
        ASSERT_LE(value.size(), 2 * report.size() + 3) << f.name;
        ASSERT_LE(value.size(), MaxWeatherFieldLength) << f.name;
        for (const char c : value) {
          const auto byte = static_cast<unsigned char>(c);
          // The allowed bytes mirror ControlBytesAreDropped: tab, and any byte from space upward
          // except DEL and the five dropped high bytes.
          ASSERT_TRUE(byte == '\t' ||
                      (byte >= 0x20 && byte != 0x7F && byte != 0x81 && byte != 0x8D &&
                       byte != 0x8F && byte != 0x90 && byte != 0x9D))
              << f.name << " holds control byte " << int{byte} << " in round " << round;
        }
      }
    }
  }
}

// ParseObservation reads weather.dat in TempFolder, parses it in Options.Measure and fills
// CurrentWeather; SetUp points TempFolder into the test home, and TearDown puts it and Measure
// back.
class ParseObservationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTempFolder_ = TempFolder;
    savedMeasure_ = Options.Measure;
    TempFolder = home_.Root() + "/tmp";
    // TempFolder must exist before the tests write weather.dat into it.
    test::MakeFolders(TempFolder);
  }
  void TearDown() override {
    TempFolder = savedTempFolder_;
    Options.Measure = savedMeasure_;
  }

  test::TestHome home_;
  std::string savedTempFolder_;
  std::uint8_t savedMeasure_ = 3;
};

TEST_F(ParseObservationFile, ReadsAFullReportForTheMeasurementMode) {
  // One report file serves every mode; it is written afresh before each call.
  const std::string report =
      test::ReadFile(std::string(NIMBALO_WEATHER_TEST_DATA) + "/keet_gusting_report.txt");
  struct Case {
    std::uint8_t measure;
    const char* wind;
    const char* temperature;
  };
  // Measures 0 and 7 fall outside 1 to 3 and come out like mode 3, with both scales.
  for (const Case c :
       {Case{1, "NNW-340\260 at 15mph gusting to 24mph", "35.1\260F"},
        {2, "NNW-340\260 at 13KT gusting to 21KT", "1.7\260C"},
        {3, "NNW (340\260) at 15mph (13KT) gusting to 24mph (21KT)", "35.1\260F(1.7\260C)"},
        {0, "NNW (340\260) at 15mph (13KT) gusting to 24mph (21KT)", "35.1\260F(1.7\260C)"},
        {7, "NNW (340\260) at 15mph (13KT) gusting to 24mph (21KT)", "35.1\260F(1.7\260C)"}}) {
    test::WriteFile(TempFolder + "/weather.dat", report);
    Options.Measure = c.measure;
    // Results go to the global CurrentWeather, not to a return value.
    ParseObservation();
    const TWeather& w = CurrentWeather;
    const int measure = c.measure;
    EXPECT_EQ(w.Wind, c.wind) << measure;
    EXPECT_EQ(w.Temperature, c.temperature) << measure;
    // The other fields come out the same whatever the mode.
    EXPECT_EQ(w.Station,
              "Sample Field Airport, AL, United States (KEET) 33-10-42N 086-46-58W 179M");
    EXPECT_EQ(w.ObservedAt, "Jan 15, 2024 - 03:53 PM EST / 2024.01.15 2053 UTC");
    EXPECT_EQ(w.Visibility, "greater than 7 mile(s)");
    EXPECT_EQ(w.SkyConditions, "Overcast");
    EXPECT_EQ(w.PresentWeather, "Light Rain; Mist");
    EXPECT_EQ(w.DewPoint, "32.0 F (0.0 C)");
    EXPECT_EQ(w.RelativeHumidity, "88%");
    EXPECT_EQ(w.Pressure, "30.19 in. Hg (1022 hPa)");
  }
}

TEST_F(ParseObservationFile, UnreadableFileThrowsWithEveryFieldNotAvailable) {
  CurrentWeather.Temperature = "44\260F";
  // No weather.dat exists yet: the call throws, and every field, the stale temperature too, reads
  // N/A.
  EXPECT_THROW(ParseObservation(), std::runtime_error);
  ExpectAllNotAvailable(CurrentWeather, "missing");

  test::MakeFolders(TempFolder + "/weather.dat");  // a folder cannot be read as a file
  CurrentWeather.Wind = "Calm";
  // The same holds when the path names a folder, after Wind was set to Calm.
  EXPECT_THROW(ParseObservation(), std::runtime_error);
  ExpectAllNotAvailable(CurrentWeather, "folder");
}

}  // namespace
}  // namespace nimbalo
