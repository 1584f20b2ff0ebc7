// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather/station_catalogue.h"

#include <array>

#include "base/myutil.h"
#include "base/program_info.h"
#include "platform/folders.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {
// A '*' anywhere makes a header; a line can also hold a '^', and the callers test both.
bool IsRegionHeader(std::string_view line) {
  return line.find('*') != std::string_view::npos;
}
bool IsStationLine(std::string_view line) {
  return line.find('^') != std::string_view::npos;
}

// Windows-1252 byte -> the byte it is compared as: lower case, accents dropped.
std::array<char, 256> MakeFoldTable() {
  // Every byte starts by mapping to itself, so only the bytes listed below fold.
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<char>(c);
  for (int c = 'A'; c <= 'Z'; ++c)
    table[c] = static_cast<char>(c - 'A' + 'a');
  const auto map = [&table](std::string_view bytes, char base) {
    for (const char b : bytes)
      table[static_cast<unsigned char>(b)] = base;
  };
  // Each call maps every byte of its list to the one base letter given.
  map("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5", 'a');
  map("\xC7\xE7", 'c');
  map("\xD0\xF0", 'd');
  map("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e');
  map("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i');
  map("\xD1\xF1", 'n');
  map("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\x8C\x9C", 'o');
  map("\x8A\x9A", 's');
  map("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u');
  map("\xDD\xFD\xFF\x9F", 'y');
  map("\x8E\x9E", 'z');
  map("\xC6\xE6", 'a');  // Æ, æ: the start of "ae" is enough for a part of a name
  return table;
}

// Built once on the first call; the initialisation of a function-local static is thread-safe.
const std::array<char, 256>& FoldTable() {
  static const std::array<char, 256> table = MakeFoldTable();
  return table;
}

// One catalogue file as the search sees it: each region with its entries.
struct ParsedRegion {
  std::string Name;
  std::vector<std::string> Entries;
};

// Station lines before the first header are dropped; a header line that also holds '^' is the
// first entry of its own region.
std::vector<ParsedRegion> ParseCatalogue(const std::vector<std::string>& lines) {
  std::vector<ParsedRegion> regions;
  for (const std::string& line : lines) {
    if (IsRegionHeader(line)) regions.push_back({RegionName(line), {}});
    if (!regions.empty() && IsStationLine(line))
      regions.back().Entries.push_back(StationEntry(line));
  }
  return regions;
}

// The second test ignores the station ID and tries "City, Region", so a key that runs from the
// city name into the region name still matches.
bool Matches(const std::string& entry, const std::string& region, const std::string& key) {
  if (SearchKey(entry).find(key) != std::string::npos) return true;
  return SearchKey(EntryCityName(entry) + ", " + region).find(key) != std::string::npos;
}

// The first match in `regions` at or after (region, station), before `end` when given.
std::optional<std::pair<int, int>> FindIn(const std::vector<ParsedRegion>& regions,
                                          const std::string& key, int region, int station,
                                          std::optional<std::pair<int, int>> end) {
  for (int r = region; r < static_cast<int>(regions.size()); ++r) {
    const auto& entries = regions[static_cast<std::size_t>(r)].Entries;
    // Only the first region starts at `station`; each later one starts at 0.
    for (int s = r == region ? station : 0; s < static_cast<int>(entries.size()); ++s) {
      // Pairs compare region first, then station, so `end` cuts the scan at one place in file
      // order.
      if (end && std::pair(r, s) >= *end) return std::nullopt;
      if (Matches(entries[static_cast<std::size_t>(s)], regions[static_cast<std::size_t>(r)].Name,
                  key)) {
        return std::pair(r, s);
      }
    }
  }
  return std::nullopt;
}
}  // namespace

std::string CatalogueMissingMessage() {
  return std::string("City Files are Missing, re-install ") + ProgramTitle;
}

bool CatalogueFilesExist(const std::string& dataFolder) {
  return FileExists(dataFolder + kUsCatalogue) && FileExists(dataFolder + kIntCatalogue);
}

std::string CataloguePath(const std::string& dataFolder, bool international) {
  return dataFolder + (international ? kIntCatalogue : kUsCatalogue);
}

std::string RegionName(std::string_view line) {
  return RemoveChar(std::string(line), '*');
}

// "KBHM^Birmingham" becomes "Birmingham (KBHM)": the text after the caret, then what stood before
// it in brackets.
std::string StationEntry(std::string_view line) {
  const std::size_t caret = line.find('^');
  std::string entry(line.substr(caret + 1));
  entry += " (";
  entry += line.substr(0, caret);
  entry += ')';
  return entry;
}

std::string EntryStationID(std::string_view entry) {
  const std::size_t open = entry.find('(');
  if (open == std::string_view::npos) return {};
  // Up to four characters after the first '('; "Birmingham (KBHM)" gives "KBHM".
  return std::string(entry.substr(open + 1, 4));
}

std::string EntryCityName(std::string_view entry) {
  const std::size_t open = entry.find('(');
  // The first p - 2 characters, p being the 1-based position of "(": at the very start
  // there is no blank to drop and nothing in front.
  if (open == std::string_view::npos || open == 0) return {};
  // open - 1 drops the blank before "(": "Birmingham (KBHM)" has open 11 and gives "Birmingham".
  return std::string(entry.substr(0, open - 1));
}

// All region names are collected, but stations only while exactly one header has been seen, so the
// first region's stations are the initial list.
RegionsFill ReadRegions(const std::vector<std::string>& lines) {
  RegionsFill fill;
  for (const std::string& line : lines) {
    if (IsRegionHeader(line)) fill.Regions.push_back(RegionName(line));
    if (fill.Regions.size() == 1 && IsStationLine(line))
      fill.Stations.push_back(StationEntry(line));
  }
  return fill;
}

std::vector<std::string> ReadStations(const std::vector<std::string>& lines, int region) {
  std::vector<std::string> stations;
  // Station lines above the first header belong to no region, whatever the index says.
  if (region < 0) return stations;
  // `counter` is the number of headers seen so far; the stations of region `region` (from 0) are
  // those read while it equals region + 1.
  int counter = 0;
  for (const std::string& line : lines) {
    if (IsRegionHeader(line)) {
      // The header of the next region ends the loop before it is counted.
      if (counter == region + 1) break;  // past the region: nothing more of it follows
      ++counter;
    }
    if (counter == region + 1 && IsStationLine(line)) stations.push_back(StationEntry(line));
  }
  return stations;
}

// One byte in, one byte out, so a position in the key is the same position in the text.
std::string SearchKey(std::string_view text) {
  const auto& fold = FoldTable();
  std::string key(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    key[i] = fold[static_cast<unsigned char>(text[i])];
  return key;
}

std::optional<StationPlace> FindStation(const std::string& dataFolder, std::string_view text,
                                        const StationPlace& from, bool includeFrom) {
  // Empty text gives no result rather than matching the first entry.
  if (text.empty()) return std::nullopt;
  const std::string key = SearchKey(text);
  const auto here = ParseCatalogue(ReadLines(CataloguePath(dataFolder, from.International)));

  // Where the search starts in `from`'s file.
  int region = from.Region < 0 ? 0 : from.Region;
  int station = from.Region < 0 || from.Station < 0 ? 0 : from.Station;
  // Skipping `from` makes repeated calls step from one match to the next.
  if (!includeFrom && from.Region >= 0 && from.Station >= 0) ++station;
  const std::pair start(region, station);

  // The search runs through the rest of this file, then the whole other file, then this file from
  // its start up to `start`, so successive calls cycle through every match of both files.
  if (auto found = FindIn(here, key, region, station, std::nullopt)) {
    return StationPlace{from.International, found->first, found->second};
  }
  const auto there = ParseCatalogue(ReadLines(CataloguePath(dataFolder, !from.International)));
  if (auto found = FindIn(there, key, 0, 0, std::nullopt)) {
    return StationPlace{!from.International, found->first, found->second};
  }
  // The bound keeps this pass off the part the first pass read; `from` itself can be found here
  // when it is the only match.
  if (auto found = FindIn(here, key, 0, 0, start)) {
    return StationPlace{from.International, found->first, found->second};
  }
  return std::nullopt;
}

std::vector<StationMatch> FindAllStations(const std::string& dataFolder, std::string_view text) {
  std::vector<StationMatch> matches;
  if (text.empty()) return matches;
  const std::string key = SearchKey(text);
  // The US file comes first, then the international one, each in file order.
  for (const bool international : {false, true}) {
    const auto regions = ParseCatalogue(ReadLines(CataloguePath(dataFolder, international)));
    for (std::size_t r = 0; r < regions.size(); ++r) {
      for (std::size_t s = 0; s < regions[r].Entries.size(); ++s) {
        if (!Matches(regions[r].Entries[s], regions[r].Name, key)) continue;
        matches.push_back({{international, static_cast<int>(r), static_cast<int>(s)},
                           regions[r].Name,
                           regions[r].Entries[s]});
      }
    }
  }
  return matches;
}

}  // namespace nimbalo
