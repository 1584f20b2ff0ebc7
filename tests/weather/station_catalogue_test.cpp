// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/station_catalogue.h"

#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// A line wrapped in stars is a region header: every star is removed and the blanks stay. A line
// with "^" becomes "City (ID)", split at its first caret, and an empty ID or city still gives an
// entry.
TEST(StationCatalogue, LinesBecomeRegionsAndEntries) {
  struct Case {
    const char* line;
    const char* region;
    const char* entry;
  };
  const Case cases[] = {
      {"*Alabama*", "Alabama", nullptr},
      {"**New*York**", "NewYork", nullptr},
      {" *Texas* ", " Texas ", nullptr},  // blanks around the name stay
      {"KEET^Alabaster", nullptr, "Alabaster (KEET)"},
      {"KEET^", nullptr, " (KEET)"},
      {"AB^C^D", nullptr, "C^D (AB)"},  // the first "^" splits
      {"^Nowhere", nullptr, "Nowhere ()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A null region marks an entry case, so each row exercises exactly one of the two functions.
    if (c.region != nullptr) {
      EXPECT_EQ(RegionName(c.line), c.region);
    } else {
      EXPECT_EQ(StationEntry(c.line), c.entry);
    }
  }
}

// The ID is up to four characters after the first "(", whatever they are, so "A (B) (KEET)" yields
// "B) (". The city is the text before that bracket without the blank in front of it. Text without
// a bracket gives two empty strings.
TEST(StationCatalogue, EntriesAreReadBack) {
  struct Case {
    const char* entry;
    const char* id;
    const char* city;
  };
  const Case cases[] = {
      {"Alabaster (KEET)", "KEET", "Alabaster"},
      {" (KEET)", "KEET", ""},
      {"(KEET)", "KEET", ""},
      {"Short (KE", "KE", "Short"},
      {"Long (KEETX)", "KEET", "Long"},
      {"A (B) (KEET)", "B) (", "A"},  // the first "(" counts
      {"No bracket", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(EntryStationID(c.entry), c.id);
    EXPECT_EQ(EntryCityName(c.entry), c.city);
  }
}

// The lines above the first header are ignored. A line that is neither a header nor contains "^"
// is skipped. The line "XXXX^*Odd*" is both a region named "XXXX^Odd" and a station "*Odd* (XXXX)"
// of that same region. ReadRegions also returns the stations of the first region.
TEST(StationCatalogue, RegionsAndTheirStations) {
  // The catalogue uses CR LF endings, as the files written in FindStationTest do.
  const std::vector<std::string> lines = SplitLines(
      "Nimbalo weather stations\r\n"
      "ZZZZ^Orphan above every header\r\n"
      "*Alabama*\r\n"
      "KEET^Alabaster\r\n"
      "junk line\r\n"
      "KBHM^Birmingham\r\n"
      "*Alaska*\r\n"
      "PANC^Anchorage\r\n"
      "XXXX^*Odd*\r\n"  // a header that is also a station of its own region
      "QQQQ^After odd\r\n"
      "*Empty*\r\n");
  const RegionsFill fill = ReadRegions(lines);
  EXPECT_EQ(fill.Regions, (std::vector<std::string>{"Alabama", "Alaska", "XXXX^Odd", "Empty"}));
  EXPECT_EQ(fill.Stations, (std::vector<std::string>{"Alabaster (KEET)", "Birmingham (KBHM)"}));

  const std::vector<std::vector<std::string>> stations = {
      {"Alabaster (KEET)", "Birmingham (KBHM)"},
      {"Anchorage (PANC)"},
      {"*Odd* (XXXX)", "After odd (QQQQ)"},
      {},
  };
  // Region indexes run from 0 to 3, in the order in which the headers appear.
  for (int region = 0; region < 4; ++region) {
    EXPECT_EQ(ReadStations(lines, region), stations[static_cast<std::size_t>(region)]) << region;
  }
  // An index past the last region gives an empty list, not the last region's stations.
  EXPECT_TRUE(ReadStations(lines, 4).empty());
  EXPECT_TRUE(ReadStations(lines, -1).empty());  // never the lines above the first header

  // A first header with "^" is a station of the first region too.
  EXPECT_EQ(ReadRegions(SplitLines("AAAA^*First*\nBBBB^Two\n*Second*\nCCCC^Three\n")).Stations,
            (std::vector<std::string>{"*First* (AAAA)", "Two (BBBB)"}));
}

// The key lowercases the text and replaces each single-byte accented letter with its plain letter.
// Digits, blanks and brackets pass through unchanged.
TEST(StationCatalogue, SearchKeyIgnoresCaseAndAccents) {
  EXPECT_EQ(SearchKey("C\xD3RDOBA"), "cordoba");
  EXPECT_EQ(SearchKey("Mo\xE7\xE2medes"), "mocamedes");
  EXPECT_EQ(SearchKey("\x8A"
                      "afarikal \x9Eilina \xFF"),
            "safarikal zilina y");
  EXPECT_EQ(SearchKey("KEET (1)"), "keet (1)");
}

// Writes both catalogue files into the data folder: Portland occurs in two US regions and the same
// accented city in two regions of the international file, so the search has repeats to step
// between.
class FindStationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name ends in a slash, so the catalogue names are appended directly.
    folder_ = home_.DataHome() + "/Nimbalo/";
    test::WriteFile(folder_ + kUsCatalogue,
                    "*Alabama*\r\nKEET^Alabaster\r\nKBHM^Birmingham\r\n"
                    "*Oregon*\r\nKPDX^Portland\r\nKSLE^Salem\r\n"
                    "*Maine*\r\nKPWM^Portland\r\n");
    test::WriteFile(folder_ + kIntCatalogue,
                    "*Argentina*\r\nSACO^C\xF3rdoba\r\n*France*\r\nLFPG^Paris\r\n"
                    "*Spain*\r\nLEBA^C\xF3rdoba\r\n");
  }

  test::TestHome home_;
  std::string folder_;
};

// A StationPlace is {in the international file, region, station}. The search begins at from; it
// takes from itself only when include is true and otherwise moves past it. It continues through
// the rest of the file, then the other file, and wraps around. It matches the search key of the
// city, the ID, the region ("oregon" finds its first station) or the "City, Region" display name.
// A region or station of -1 starts at the top. Empty or unmatched text gives no place.
TEST_F(FindStationTest, FindsTheNextMatchInBothFiles) {
  using P = StationPlace;
  struct Case {
    const char* text;
    P from;
    bool include;
    std::optional<P> found;
  };
  const Case cases[] = {
      {"alabas", {false, 0, 0}, true, P{false, 0, 0}},
      {"alabas", {false, 0, 0}, false, P{false, 0, 0}},  // round to the only match
      {"kbhm", {false, 0, 0}, true, P{false, 0, 1}},
      {"portland", {false, 0, 0}, true, P{false, 1, 0}},
      {"portland", {false, 1, 0}, false, P{false, 2, 0}},        // the next one
      {"portland", {false, 2, 0}, false, P{false, 1, 0}},        // round again
      {"portland, maine", {false, 0, 0}, true, P{false, 2, 0}},  // the display name
      {"cordoba", {false, 1, 1}, true, P{true, 0, 0}},           // on in the other file
      {"cordoba", {true, 0, 0}, false, P{true, 2, 0}},
      {"cordoba", {true, 2, 0}, false, P{true, 0, 0}},
      {"salem", {true, 1, 0}, false, P{false, 1, 1}},
      {"oregon", {false, -1, -1}, true, P{false, 1, 0}},  // nothing selected: from the top
      {"birm", {false, 0, -1}, false, P{false, 0, 1}},    // no station: from the region's top
      {"atlantis", {false, 0, 0}, true, std::nullopt},
      {"", {false, 0, 0}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    // The trace shows the text and the start position, since several rows share the same text.
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from.Region) + "/" +
                 std::to_string(c.from.Station));
    EXPECT_EQ(FindStation(folder_, c.text, c.from, c.include), c.found);
  }
}

// Deleting the international catalogue makes the search wrap inside the US file alone, and
// CatalogueFilesExist then reports false, because it needs both files.
TEST_F(FindStationTest, MissingOtherFileIsSearchedAsEmpty) {
  std::remove((folder_ + kIntCatalogue).c_str());
  EXPECT_EQ(FindStation(folder_, "salem", {false, 0, 0}, true), (StationPlace{false, 1, 1}));
  EXPECT_EQ(FindStation(folder_, "paris", {false, 0, 0}, true), std::nullopt);
  EXPECT_FALSE(CatalogueFilesExist(folder_));
}

}  // namespace
}  // namespace nimbalo
