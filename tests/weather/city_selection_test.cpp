// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/city_selection.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "config/options.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// Stands in for the message boxes: it records each text so tests can count how often the page
// complains. It also checks that every box has the "Nimbalo" caption, no icon and only an Ok
// button.
class CountingPrompt : public Prompt {
 public:
  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon icon,
                          PromptButtons buttons) override {
    texts.push_back(text);
    EXPECT_EQ(caption, "Nimbalo");
    EXPECT_EQ(icon, PromptIcon::None);
    EXPECT_EQ(buttons, PromptButtons::Ok);
    return PromptResult::Ok;
  }
  std::vector<std::string> texts;
};

// Station lists as the page shows them, "City (ID)", built from the catalogue's "ID^City" lines of
// each region.
const std::vector<std::string> kAlabama = {"Alabaster (KEET)", "Birmingham (KBHM)"};
const std::vector<std::string> kAlaska = {"Anchorage (PANC)", "Fairbanks (PAFA)"};

class CitySelectionTest : public ::testing::Test {
 protected:
  // Writes both catalogues into the page's data folder: a "*Name*" line starts a region, and each
  // "ID^City" line after it is one of its stations.
  void SetUp() override {
    folder_ = home_.DataHome() + "/Nimbalo/";
    // Line ends of every kind.
    test::WriteFile(folder_ + kUsCatalogue,
                    "US stations\r\n*Alabama*\r\nKEET^Alabaster\rKBHM^Birmingham\n"
                    "*Alaska*\r\nPANC^Anchorage\r\nPAFA^Fairbanks\r\n");
    test::WriteFile(folder_ + kIntCatalogue,
                    "*Argentina*\r\nSACO^C\xF3rdoba\r\nSAEZ^Buenos Aires\r\n"
                    "*France*\r\nLFPG^Paris\r\nLFLL^Lyon\r\n");
    // Options is shared by every test, so it goes back to its defaults before each one.
    Options = TOptions{};
  }

  // The dialog's opening: the creation's LoadRegions, then the controls.
  CitySelection& Open() {
    // Both loads run as one action; with a catalogue missing, the opening then shows a single
    // message, as the missing-file test counts.
    page_.OneAction([this] {
      page_.LoadRegions();
      page_.LoadControls();
    });
    return page_;
  }

  // Stands for a selection saved earlier, which the page reads from Options when its controls
  // load.
  void Save(bool international, int region, int station, const std::string& name,
            const std::string& id) {
    Options.International = international;
    Options.StateIdx = region;
    Options.CityIdx = station;
    Options.CityState = name;
    Options.StationID = id;
  }

  // Members start in the order declared, so home_ and prompt_ exist before page_ uses them. page_
  // is built before SetUp has written the catalogues.
  test::TestHome home_;
  std::string folder_;
  CountingPrompt prompt_;
  CitySelection page_{home_.DataHome() + "/Nimbalo/", prompt_};
};

// Region 1 and station 1 of the US file are Alaska and Fairbanks. Both lists show them selected,
// while the saved name and ID stay as saved.
TEST_F(CitySelectionTest, OpeningShowsTheSavedSelection) {
  Save(false, 1, 1, "Home sweet home", "ZZZZ");
  const CitySelection& page = Open();
  EXPECT_FALSE(page.IntRadioBut);
  EXPECT_EQ(page.CityLabel, "State and City");
  EXPECT_EQ(page.CityBox1, (std::vector<std::string>{"Alabama", "Alaska"}));
  EXPECT_EQ(page.CityBox1Index, 1);
  EXPECT_EQ(page.CityBox2, kAlaska);
  EXPECT_EQ(page.CityBox2Index, 1);
  EXPECT_EQ(page.CityState, "Home sweet home");
  EXPECT_EQ(page.StationID, "ZZZZ");  // typed by the user, not in the catalogue: kept
  EXPECT_TRUE(prompt_.texts.empty());

  Save(true, 1, 0, "Paname", "LFPG");
  CitySelection other(folder_, prompt_);
  other.OneAction([&other] {
    other.LoadRegions();
    other.LoadControls();
  });
  EXPECT_TRUE(other.IntRadioBut);
  EXPECT_EQ(other.CityLabel, "Country and City");
  EXPECT_EQ(other.CityBox1, (std::vector<std::string>{"Argentina", "France"}));
  EXPECT_EQ(other.CityBox1Index, 1);
  EXPECT_EQ(other.CityBox2Index, 0);
  EXPECT_EQ(other.CityState, "Paname");
  EXPECT_EQ(other.StationID, "LFPG");
}

TEST_F(CitySelectionTest, SavedIndexesOutOfRange) {
  // Alabama has two stations, so station 7 leaves its list filled but nothing selected. Region 9
  // in the next part leaves even the region unselected and the station list empty.
  Save(false, 0, 7, "Mine", "ABCD");
  const CitySelection& page = Open();
  EXPECT_EQ(page.CityBox1Index, 0);
  EXPECT_EQ(page.CityBox2, kAlabama);
  EXPECT_EQ(page.CityBox2Index, -1);
  EXPECT_EQ(page.StationID, "ABCD");
  EXPECT_EQ(page.CityState, "Mine");

  Save(false, 9, 0, "Mine", "ABCD");
  CitySelection beyond(folder_, prompt_);
  beyond.LoadRegions();
  beyond.LoadControls();
  EXPECT_EQ(beyond.CityBox1Index, -1);
  EXPECT_TRUE(beyond.CityBox2.empty());
  EXPECT_EQ(beyond.CityState, "Mine");
  EXPECT_EQ(beyond.StationID, "ABCD");
  // Nothing selected: the fallback station, and no region name to add.
  beyond.CityBox2Click();
  EXPECT_EQ(beyond.StationID, "KEET");
  EXPECT_EQ(beyond.CityState, "Washington DC, Reagan National");
}

TEST_F(CitySelectionTest, SelectionRuleKeepsTheOwnNameOnlyOnTheSavedStation) {
  Save(false, 1, 1, "Home sweet home", "PAFA");
  CitySelection& page = Open();
  struct Step {
    int region;  // -1: keep the region, click a station
    int station;
    const char* id;
    const char* name;
  };
  // A station click names the place "City, Region" unless it is the saved station, which keeps the
  // saved name. A region click selects that region's first station, except in the saved region,
  // where the saved station comes back.
  const Step steps[] = {
      {-1, 0, "PANC", "Anchorage, Alaska"},
      {-1, 1, "PAFA", "Home sweet home"},
      {0, -1, "KEET", "Alabaster, Alabama"},  // a region click takes its first station
      {-1, 1, "KBHM", "Birmingham, Alabama"},
      {1, -1, "PAFA", "Home sweet home"},  // back in the saved region: the saved station
  };
  for (const Step& step : steps) {
    if (step.region >= 0) {
      page.SelectRegion(step.region);
      page.CityBox1Click();
    } else {
      page.SelectStation(step.station);
      page.CityBox2Click();
    }
    EXPECT_EQ(page.StationID, step.id);
    EXPECT_EQ(page.CityState, step.name);
  }
  // Index 1 shows that the last region click chose the saved station and not the first one.
  EXPECT_EQ(page.CityBox2Index, 1);
}

TEST_F(CitySelectionTest, SwitchingFilesRestoresOrResets) {
  // Saved at the first region and station of the US file: the same indexes in the other
  // file are another place and must not carry the saved name.
  Save(false, 0, 0, "Home sweet home", "KEET");
  CitySelection& page = Open();

  // Switching to the international file resets both lists to their first entries. The name is
  // built from the new place even though the indexes equal the saved ones.
  page.CheckRadio(true);
  EXPECT_EQ(page.CityLabel, "Country and City");
  EXPECT_EQ(page.CityBox1Index, 0);
  EXPECT_EQ(page.CityBox2Index, 0);
  EXPECT_EQ(page.StationID, "SACO");
  EXPECT_EQ(page.CityState, "C\xF3rdoba, Argentina");
  page.SelectRegion(1);
  page.CityBox1Click();
  EXPECT_EQ(page.CityState, "Paris, France");

  page.CheckRadio(true);  // already checked: nothing runs
  EXPECT_EQ(page.CityBox1Index, 1);

  // Back in the saved file, the saved station returns with its own name.
  page.CheckRadio(false);
  EXPECT_EQ(page.CityLabel, "State and City");
  EXPECT_EQ(page.CityBox1Index, 0);
  EXPECT_EQ(page.CityBox2Index, 0);
  EXPECT_EQ(page.StationID, "KEET");
  EXPECT_EQ(page.CityState, "Home sweet home");
}

TEST_F(CitySelectionTest, MissingFileShowsTheMessageOncePerActionAndChangesNothing) {
  Save(true, 1, 1, "Lyon, France", "LFLL");
  CitySelection& page = Open();
  ASSERT_EQ(page.CityBox2Index, 1);
  ASSERT_TRUE(prompt_.texts.empty());

  std::remove((folder_ + kUsCatalogue).c_str());
  const auto unchanged = [&page] {
    EXPECT_TRUE(page.IntRadioBut);
    EXPECT_EQ(page.CityBox1, (std::vector<std::string>{"Argentina", "France"}));
    EXPECT_EQ(page.CityBox2, (std::vector<std::string>{"Paris (LFPG)", "Lyon (LFLL)"}));
    EXPECT_EQ(page.CityBox2Index, 1);
    EXPECT_EQ(page.StationID, "LFLL");
    EXPECT_EQ(page.CityState, "Lyon, France");
  };
  // With the US catalogue gone, a region click in the international file is still refused with one
  // message, and the station list keeps France's entries.
  page.SelectRegion(0);
  page.CityBox1Click();
  EXPECT_EQ(prompt_.texts,
            std::vector<std::string>{"City Files are Missing, re-install Nimbalo v1.5"});
  page.SelectRegion(1);
  unchanged();

  // Each radio change shows the message once more, three in all, and leaves the page as it was.
  page.CheckRadio(false);
  page.CheckRadio(true);
  EXPECT_EQ(prompt_.texts.size(), 3u);
  unchanged();

  // Opening without the file: one message, empty lists, the saved edits.
  CitySelection fresh(folder_, prompt_);
  fresh.OneAction([&fresh] {
    fresh.LoadRegions();
    fresh.LoadControls();
  });
  EXPECT_EQ(prompt_.texts.size(), 4u);
  EXPECT_TRUE(fresh.CityBox1.empty());
  EXPECT_EQ(fresh.CityBox1Index, -1);
  EXPECT_EQ(fresh.CityState, "Lyon, France");
  EXPECT_EQ(fresh.StationID, "LFLL");
  EXPECT_EQ(fresh.FindNext("paris"), CitySelection::FindResult::FilesMissing);
  EXPECT_EQ(prompt_.texts.size(), 4u);  // the find says so in its own place
}

// Station lines with no "*Name*" line above them give no region, so the international side shows
// empty lists and the fallback station.
TEST_F(CitySelectionTest, CatalogueWithoutRegions) {
  test::WriteFile(folder_ + kIntCatalogue, "KEET^Alabaster\r\nno regions at all\r\n");
  Save(false, 0, 0, "Alabaster, Alabama", "KEET");
  CitySelection& page = Open();
  page.CheckRadio(true);
  EXPECT_TRUE(page.CityBox1.empty());
  EXPECT_TRUE(page.CityBox2.empty());
  EXPECT_EQ(page.StationID, "KEET");
  EXPECT_EQ(page.CityState, "Washington DC, Reagan National");
}

TEST_F(CitySelectionTest, FindSelectsLikeTheUser) {
  // FindNext ignores case and also matches station IDs. It selects the way clicks do, switching
  // file and radio when needed, so the name follows the same rule as a click.
  Save(false, 1, 0, "Anchorage, Alaska", "PANC");
  CitySelection& page = Open();
  EXPECT_EQ(page.FindNext("alabas"), CitySelection::FindResult::Found);
  EXPECT_FALSE(page.IntRadioBut);
  EXPECT_EQ(page.CityBox1Index, 0);
  EXPECT_EQ(page.CityBox2, kAlabama);
  EXPECT_EQ(page.CityBox2Index, 0);
  EXPECT_EQ(page.CityBox2[0], "Alabaster (KEET)");
  EXPECT_EQ(page.StationID, "KEET");
  EXPECT_EQ(page.CityState, "Alabaster, Alabama");

  // To the other file and back to the saved station, which brings the saved name.
  EXPECT_EQ(page.FindNext("CORDOBA"), CitySelection::FindResult::Found);
  EXPECT_TRUE(page.IntRadioBut);
  EXPECT_EQ(page.CityLabel, "Country and City");
  EXPECT_EQ(page.StationID, "SACO");
  EXPECT_EQ(page.CityState, "C\xF3rdoba, Argentina");
  // The saved name is read from Options when the saved station is reached, so a change made after
  // opening shows.
  Options.CityState = "The far north";
  EXPECT_EQ(page.FindNext("panc"), CitySelection::FindResult::Found);
  EXPECT_FALSE(page.IntRadioBut);
  EXPECT_EQ(page.CityBox1Index, 1);
  EXPECT_EQ(page.CityState, "The far north");

  // The same text again moves on; a station that already matches a new text stays.
  EXPECT_EQ(page.FindNext("a"), CitySelection::FindResult::Found);
  EXPECT_EQ(page.StationID, "PANC");
  EXPECT_EQ(page.FindNext("a"), CitySelection::FindResult::Found);
  EXPECT_EQ(page.StationID, "PAFA");

  // A failed search leaves the selection where it was and shows no message.
  EXPECT_EQ(page.FindNext("atlantis"), CitySelection::FindResult::NotFound);
  EXPECT_EQ(page.StationID, "PAFA");
  EXPECT_TRUE(prompt_.texts.empty());
}

}  // namespace
}  // namespace nimbalo
