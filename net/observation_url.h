// SPDX-License-Identifier: GPL-3.0-or-later
// Request texts of the observation download.
#pragma once

#include <string>
#include <string_view>

#include "base/program_info.h"

namespace nimbalo {

// The public server's folder of decoded reports; the environment variable
// NIMBALO_OBSERVATION_URL, when set and non-empty, replaces it (tests, acceptance checks).
inline constexpr const char* DefaultObservationUrlPrefix =
    "https://tgftp.nws.noaa.gov/data/observations/metar/decoded/";

// The address of the station's decoded report: prefix + `stationId` + ".TXT". The identifier
// is kept as typed; only bytes that cannot stand in an address are percent-encoded.
std::string ObservationUrl(const std::string& stationId);

// The user agent of the program's downloads: "Nimbalo " + the maker's address, or without one
// "Nimbalo/" + the version, so that a weather service can still tell who asks.
std::string DownloadAgent(std::string_view makerAddress = MakerAddress);

}  // namespace nimbalo
