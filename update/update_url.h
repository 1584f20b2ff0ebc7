// Where the update-information file is published.
#pragma once

#include <string>

namespace nimbalo {

// On the maker's web site (MakerAddress). The environment variable NIMBALO_UPDATE_URL, when
// set and non-empty, replaces it (tests, acceptance checks).
inline constexpr const char* DefaultUpdateInfoUrl = "https://nimbalo.example.org/update.txt";

std::string UpdateInfoUrl();

}  // namespace nimbalo
