// SPDX-License-Identifier: GPL-3.0-or-later
// The station catalogue: two text files in the data folder, "nws_us.txt" (US states) and
// "nws_int.txt" (countries). A line with "*" starts a region ("*Alabama*"); a line with "^"
// is a station of the region above it ("KEET^Alabaster"); other lines are ignored. The
// files are read whole every time a list is filled; nothing is cached.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbalo {

inline constexpr const char* kUsCatalogue = "nws_us.txt";
inline constexpr const char* kIntCatalogue = "nws_int.txt";

// What the lookups give for an index that names no entry.
inline constexpr const char* kNoStationID = "KEET";
inline constexpr const char* kNoStationCity = "Washington DC, Reagan National";

// "City Files are Missing, re-install " + ProgramTitle.
std::string CatalogueMissingMessage();

// Both files exist in `dataFolder` (ending with "/").
bool CatalogueFilesExist(const std::string& dataFolder);
std::string CataloguePath(const std::string& dataFolder, bool international);

// The region's name: the header line with every "*" removed, nothing trimmed.
std::string RegionName(std::string_view line);
// The station list's entry of a station line: place name + " (" + identifier + ")", the
// identifier being the text before the first "^" and the place the text after it.
std::string StationEntry(std::string_view line);

// The four characters after the first "(" of an entry (fewer when it ends sooner).
std::string EntryStationID(std::string_view entry);
// The characters before the first "(", less the blank in front of it.
std::string EntryCityName(std::string_view entry);

// What filling the region list reads: every region name, and the station entries of the
// first region.
struct RegionsFill {
  std::vector<std::string> Regions;
  std::vector<std::string> Stations;
};
RegionsFill ReadRegions(const std::vector<std::string>& lines);
// The station entries of region `region` (0-based); none for an index that names no region.
std::vector<std::string> ReadStations(const std::vector<std::string>& lines, int region);

// A place in the catalogue: which file, the region's index and the station's index in it.
struct StationPlace {
  bool International = false;
  int Region = -1;
  int Station = -1;
  bool operator==(const StationPlace&) const = default;
};

// Text compared the way a person searching for a place means it: case and accents of the
// Windows-1252 letters do not count ("cordoba" finds "Córdoba").
std::string SearchKey(std::string_view text);

// The first station after `from` (at `from` itself when `includeFrom`) whose entry
// ("Alabaster (KEET)") or display name ("Alabaster, Alabama") contains `text`, searched to
// the end of `from`'s file, then through the other file, then from the top of `from`'s file
// round to `from`. An unselected region or station in `from` starts at the top of that
// file or region. Reads both files; none when nothing matches or `text` is empty.
std::optional<StationPlace> FindStation(const std::string& dataFolder, std::string_view text,
                                        const StationPlace& from, bool includeFrom);

// Every station that FindStation finds for `text`, the US file first, each with its region's
// name and its entry.
struct StationMatch {
  StationPlace Place;
  std::string Region;
  std::string Entry;
};
std::vector<StationMatch> FindAllStations(const std::string& dataFolder, std::string_view text);

}  // namespace nimbalo
