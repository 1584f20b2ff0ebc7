// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed facts about the program, each in one place.
#pragma once

namespace nimbalo {

inline constexpr const char* ApplicationTitle = "Nimbalo";
// The version comes from the build (project version in CMakeLists.txt), as does the package's.
inline constexpr const char* ProgramVersion = NIMBALO_VERSION;
inline constexpr const char* ProgramTitle = "Nimbalo v" NIMBALO_SHORT_VERSION;
inline constexpr const char* ReleaseDate = "June 30th, 2013";
// The maker's web address (the build setting NIMBALO_HOMEPAGE): the Referer and user agent of
// downloads and the "Created by" link. Empty when the build names none.
inline constexpr const char* MakerAddress = NIMBALO_HOMEPAGE;

}  // namespace nimbalo
