// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " City Selection " page without its widgets: the state of its
// controls and the handlers that change it. The form shows this state in its widgets and
// passes the user's clicks in. The saved selection is read from Options at every use, so
// an Apply (which reloads Options) moves it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/prompt.h"
#include "weather/station_catalogue.h"

namespace nimbalo {

class CitySelection {
 public:
  // Reads the catalogue files in `dataFolder`; the missing-files message goes to `prompt`.
  CitySelection(std::string dataFolder, Prompt& prompt);

  // The controls.
  bool IntRadioBut = false;  // "International Locations" checked; else "US Cities"
  std::string CityLabel = "State and City";
  std::vector<std::string> CityBox1;  // region names
  std::vector<std::string> CityBox2;  // station entries
  int CityBox1Index = -1;             // -1: nothing selected
  int CityBox2Index = -1;
  std::string CityState;  // the display name edit
  std::string StationID;  // the station identifier edit
  // Counts the fillings of each list, so that the form refills its widget only when the
  // list was filled again.
  unsigned CityBox1Fills = 0;
  unsigned CityBox2Fills = 0;

  // Fills both lists from the chosen file and selects the first region and station.
  void LoadRegions();

  // Selections as the list boxes make them: an index that names no entry selects nothing.
  void SelectRegion(int index);
  void SelectStation(int index);

  // Handlers. The list ones run after the user changed the list's selection.
  void CityBox1Click();
  void CityBox2Click();
  // Checks a radio button, by a click or by the program: the lists are filled for it when
  // it was not checked before.
  void CheckRadio(bool international);

  // The page's share of opening the dialog, after the creation's LoadRegions: the saved
  // display name, the saved file, region and station, and the saved identifier.
  void LoadControls();

  // Beyond the list boxes: finds the next station whose name, part of it or identifier is
  // `text` and selects it as the user would (the other file's radio button, then the region,
  // then the station). Searching again for the same text moves on to the next match; a new
  // text may stay on the station already selected.
  enum class FindResult { Found, NotFound, FilesMissing };
  FindResult FindNext(const std::string& text);

  // Runs `body` as one user action: its fills report missing files once (opening the
  // dialog fills the lists several times).
  void OneAction(const std::function<void()>& body);

 private:
  // Shows the missing-files message once per user action; false when a file is missing.
  bool FilesPresent();
  // Runs one user action; nested actions share its message.
  template <typename Body>
  void Act(Body&& body);
  // The fills of the two lists; false when the files were missing and nothing changed.
  // FillRegions is LoadRegions. FillStations fills the station list with region `region`'s
  // stations and restores the saved station and display name when the selected region is
  // the saved one.
  bool FillRegions();
  bool FillStations(int region);
  // The lookups on the station list's entry `index` (see station_catalogue.h).
  std::string EntryStationID(int index) const;
  std::string EntryCityName(int index) const;
  // The last step of every handler: the two edits from the selection.
  void SelectionRule();
  // The selected region is the saved one, in the saved file.
  bool InSavedRegion() const;
  // Both radio buttons' handler: the chosen file's lists, with the saved selection when it
  // belongs to that file.
  void RadioClicked();

  std::string data_folder_;
  Prompt& prompt_;
  int action_depth_ = 0;
  bool missing_reported_ = false;
  std::string last_find_;
};

}  // namespace nimbalo
