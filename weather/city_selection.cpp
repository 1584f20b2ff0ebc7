// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/city_selection.h"

#include <utility>

#include "base/program_info.h"
#include "config/options.h"
#include "platform/text_file.h"

namespace nimbalo {

CitySelection::CitySelection(std::string dataFolder, Prompt& prompt)
    : data_folder_(std::move(dataFolder)), prompt_(prompt) {}

template <typename Body>
void CitySelection::Act(Body&& body) {
  // Only the outermost action resets the flag, so nested ones share its single message.
  if (action_depth_++ == 0) missing_reported_ = false;
  try {
    body();
  } catch (...) {
    // The depth is undone on a throw too, or every later action would count as nested and never
    // reset the flag.
    --action_depth_;
    throw;
  }
  --action_depth_;
}

bool CitySelection::FilesPresent() {
  if (CatalogueFilesExist(data_folder_)) return true;
  // One click or one opening runs several fills; the user hears about it once.
  if (!missing_reported_) {
    missing_reported_ = true;
    prompt_.MessageBox(CatalogueMissingMessage(), ApplicationTitle, PromptIcon::None,
                       PromptButtons::Ok);
  }
  return false;
}

bool CitySelection::FillRegions() {
  if (!FilesPresent()) return false;
  // The file is chosen by the current radio button on every fill.
  const auto lines = ReadLines(CataloguePath(data_folder_, IntRadioBut));
  CityLabel = IntRadioBut ? "Country and City" : "State and City";
  RegionsFill fill = ReadRegions(lines);
  CityBox1 = std::move(fill.Regions);
  CityBox2 = std::move(fill.Stations);
  // The counters rise on every successful fill, even with the same contents, so the form refills
  // its widgets.
  ++CityBox1Fills;
  ++CityBox2Fills;
  // An empty list selects nothing (-1); otherwise its first entry is selected.
  CityBox1Index = CityBox1.empty() ? -1 : 0;
  CityBox2Index = CityBox2.empty() ? -1 : 0;
  return true;
}

bool CitySelection::FillStations(int region) {
  if (!FilesPresent()) return false;
  const auto lines = ReadLines(CataloguePath(data_folder_, IntRadioBut));
  CityLabel = IntRadioBut ? "Country and City" : "State and City";
  CityBox2 = ReadStations(lines, region);
  ++CityBox2Fills;
  CityBox2Index = CityBox2.empty() ? -1 : 0;
  // When the saved region is shown again, the saved station and display name come back with it.
  if (InSavedRegion()) {
    SelectStation(Options.CityIdx);
    CityState = Options.CityState;
  }
  return true;
}

bool CitySelection::InSavedRegion() const {
  // The saved indexes belong to one of the two files only.
  return IntRadioBut == Options.International && CityBox1Index == Options.StateIdx;
}

void CitySelection::LoadRegions() {
  Act([this] { FillRegions(); });
}

std::string CitySelection::EntryStationID(int index) const {
  // Any index outside the list, -1 included, gives kNoStationID rather than an entry.
  if (index < 0 || index >= static_cast<int>(CityBox2.size())) return kNoStationID;
  return nimbalo::EntryStationID(CityBox2[static_cast<std::size_t>(index)]);
}

std::string CitySelection::EntryCityName(int index) const {
  if (index < 0 || index >= static_cast<int>(CityBox2.size())) return kNoStationCity;
  return nimbalo::EntryCityName(CityBox2[static_cast<std::size_t>(index)]);
}

void CitySelection::SelectionRule() {
  StationID = EntryStationID(CityBox2Index);
  // The saved station keeps the saved display name, even if the user had edited it.
  if (InSavedRegion() && CityBox2Index == Options.CityIdx) {
    CityState = Options.CityState;
    return;
  }
  // Otherwise the name is built: for an entry named "Springfield" in the region "Illinois",
  // CityState becomes "Springfield, Illinois".
  CityState = EntryCityName(CityBox2Index);
  // Without a selected region there is no region name to add; the place alone reads better
  // than a dangling ", ".
  if (CityBox1Index >= 0) CityState += ", " + CityBox1[static_cast<std::size_t>(CityBox1Index)];
}

void CitySelection::SelectRegion(int index) {
  // An index outside the list selects nothing (-1), as a list box would.
  CityBox1Index = index >= 0 && index < static_cast<int>(CityBox1.size()) ? index : -1;
}

void CitySelection::SelectStation(int index) {
  CityBox2Index = index >= 0 && index < static_cast<int>(CityBox2.size()) ? index : -1;
}

void CitySelection::RadioClicked() {
  Act([this] {
    // A failed fill leaves the lists, and then the edits, as they were.
    if (!FillRegions()) return;
    // The saved region and station are restored only when the radio button matches the saved file.
    if (Options.International == IntRadioBut) {
      SelectRegion(Options.StateIdx);
      if (!FillStations(CityBox1Index)) return;
      SelectStation(Options.CityIdx);
    }
    SelectionRule();
  });
}

void CitySelection::CheckRadio(bool international) {
  // Checking the button that is already checked does nothing, so the lists are not filled again.
  if (IntRadioBut == international) return;
  IntRadioBut = international;
  RadioClicked();
}

void CitySelection::CityBox1Click() {
  Act([this] {
    if (FillStations(CityBox1Index)) SelectionRule();
  });
}

void CitySelection::CityBox2Click() {
  Act([this] { SelectionRule(); });
}

void CitySelection::OneAction(const std::function<void()>& body) {
  Act(body);
}

void CitySelection::LoadControls() {
  Act([this] {
    // The saved name is set first, and StationID last, so the saved identifier overrides whatever
    // the handlers run by CheckRadio put there.
    CityState = Options.CityState;
    CheckRadio(Options.International);
    SelectRegion(Options.StateIdx);
    FillStations(Options.StateIdx);
    StationID = Options.StationID;
  });
}

CitySelection::FindResult CitySelection::FindNext(const std::string& text) {
  // Missing files are checked before any action, so the caller gets FilesMissing and no message
  // box is shown.
  if (!CatalogueFilesExist(data_folder_)) return FindResult::FilesMissing;
  // Repeating the last text leaves out the current selection, so the search moves on to the next
  // match.
  const bool includeHere = text != last_find_;
  last_find_ = text;
  const auto found =
      FindStation(data_folder_, text, {IntRadioBut, CityBox1Index, CityBox2Index}, includeHere);
  if (!found) return FindResult::NotFound;
  Act([this, &found] {
    CheckRadio(found->International);
    SelectRegion(found->Region);
    // When the fill fails, the selection rule is skipped and the edits stay as they were.
    if (!FillStations(CityBox1Index)) return;
    SelectStation(found->Station);
    SelectionRule();
  });
  return FindResult::Found;
}

}  // namespace nimbalo
