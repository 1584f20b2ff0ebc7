// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line_station.h"

#include <vector>

#include "app/headless_refresh.h"
#include "base/paths.h"
#include "base/prompt.h"
#include "config/options.h"
#include "config/settings_dialog.h"
#include "platform/encoding.h"
#include "platform/registry.h"
#include "weather/city_selection.h"
#include "weather/station_catalogue.h"

namespace nimbalo {

namespace {

class ErrorPrompt : public Prompt {
 public:
  explicit ErrorPrompt(std::ostream& err) : err_(err) {}
  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon,
                          PromptButtons buttons) override {
    err_ << Cp1252ToUtf8(MessageLine(text, caption)) << "\n";
    return UnseenAnswer(buttons);
  }

 private:
  std::ostream& err_;
};

// The start-up check box is saved as it is, so SaveSettings leaves the entry alone.
class UnchangedRunEntry : public RunEntry {
 public:
  void AddRunEntry(const std::string&, const std::string&) override {}
  void RemoveRunEntry(const std::string&) override {}
};

// "Alabaster, Alabama (KEET)": the place, its region and the identifier to ask for.
std::string MatchLine(const StationMatch& match) {
  return EntryCityName(match.Entry) + ", " + match.Region + " (" + EntryStationID(match.Entry) +
         ")";
}

// The only match, or the only station whose identifier is the query: an identifier always
// picks its station, even when it is also part of other names.
const StationMatch* ChosenMatch(const std::vector<StationMatch>& matches,
                                const std::string& query) {
  if (matches.size() == 1) return &matches.front();
  const StationMatch* chosen = nullptr;
  for (const StationMatch& match : matches) {
    if (SearchKey(EntryStationID(match.Entry)) != SearchKey(query)) continue;
    if (chosen) return nullptr;
    chosen = &match;
  }
  return chosen;
}

}  // namespace

bool StoreStationFromQuery(const std::string& query, std::ostream& out, std::ostream& err) {
  ErrorPrompt prompt(err);
  if (!CatalogueFilesExist(DataFolder)) {
    err << Cp1252ToUtf8(CatalogueMissingMessage()) << "\n";
    return false;
  }
  const std::vector<StationMatch> matches = FindAllStations(DataFolder, query);
  if (matches.empty()) {
    err << "nimbalo: no station matches \"" << Cp1252ToUtf8(query) << "\"\n";
    return false;
  }
  const StationMatch* match = ChosenMatch(matches, query);
  if (!match) {
    err << "nimbalo: " << matches.size() << " stations match \"" << Cp1252ToUtf8(query)
        << "\"; nothing was stored. Choose one by its identifier:\n";
    for (const StationMatch& each : matches)
      out << Cp1252ToUtf8(MatchLine(each)) << "\n";
    return false;
  }

  // The page as the dialog opens it, then the user's clicks on the file, region and station.
  CitySelection page(DataFolder, prompt);
  page.LoadRegions();
  page.LoadControls();
  page.CheckRadio(match->Place.International);
  page.SelectRegion(match->Place.Region);
  page.CityBox1Click();
  page.SelectStation(match->Place.Station);
  page.CityBox2Click();

  SettingsControls controls = ControlsFromOptions();
  controls.IntRadioBut = page.IntRadioBut;
  controls.CityBox1 = page.CityBox1Index;
  controls.CityBox2 = page.CityBox2Index;
  controls.CityState = page.CityState;
  controls.StationID = page.StationID;
  try {
    UnchangedRunEntry runEntry;
    SaveSettings(controls, runEntry);
  } catch (const RegistryError& error) {
    err << "nimbalo: " << error.what() << "\n";
    return false;
  }
  LoadSettings();
  return true;
}

}  // namespace nimbalo
