// SPDX-License-Identifier: GPL-3.0-or-later
// Where the update-information file is published.
#pragma once

#include <string>

namespace nimbalo {

// The build setting NIMBALO_UPDATE_URL; empty when the build names none.
inline constexpr const char* DefaultUpdateInfoUrl = NIMBALO_UPDATE_URL;

// DefaultUpdateInfoUrl, unless the environment variable NIMBALO_UPDATE_URL is set and
// non-empty (tests, acceptance checks). Empty: this build asks no server about updates, as a
// program installed by a package manager is updated by it.
std::string UpdateInfoUrl();

}  // namespace nimbalo
