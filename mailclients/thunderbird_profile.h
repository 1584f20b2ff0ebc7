// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the Thunderbird profile that Thunderbird really uses, and whether it is running.
#pragma once

#include <optional>
#include <string>

namespace nimbalo {

// Where a Thunderbird keeps its profiles: its own package, the flatpak or the snap.
enum class ThunderbirdInstall { Home, Flatpak, Snap };
inline constexpr ThunderbirdInstall kThunderbirdInstalls[] = {
    ThunderbirdInstall::Home, ThunderbirdInstall::Flatpak, ThunderbirdInstall::Snap};

// The install's Thunderbird folder (with the trailing "/"): ~/.thunderbird/,
// ~/.var/app/org.mozilla.Thunderbird/.thunderbird/ or ~/snap/thunderbird/common/.thunderbird/.
std::string ThunderbirdFolder(ThunderbirdInstall install = ThunderbirdInstall::Home);

// The flatpak and the snap run Thunderbird in a sandbox that may not read the program's data
// folder: the snap leaves out the hidden folders of the home, a flatpak reads only what it
// was granted.
bool IsSandboxed(ThunderbirdInstall install);

struct ThunderbirdProfile {
  std::string folder;  // absolute, without a trailing "/"
  ThunderbirdInstall install = ThunderbirdInstall::Home;
};

// The profile folder named by profiles.ini in `thunderbirdFolder` (ending with "/"),
// absolute and without a trailing "/"; empty when there is none. In order:
// 1. the profile an [Install...] section names as Default (Thunderbird 68 and later write one
//    per installation; with several, the one whose prefs.js changed last);
// 2. the first of [Profile0] to [Profile9] with Default=1 and a Path;
// 3. the only [ProfileN] section, when there is just one.
// A Path is relative to `thunderbirdFolder` unless its section says IsRelative=0.
std::string FindDefaultProfile(const std::string& thunderbirdFolder);

// The profile Thunderbird really uses when several installs have one: of their default
// profiles (FindDefaultProfile), the one whose prefs.js changed last; with no prefs.js at
// all, the first in the order of kThunderbirdInstalls. None when no install has a profile.
std::optional<ThunderbirdProfile> FindThunderbirdProfile();

// True when Thunderbird holds the profile: its ".parentlock" file is locked, or its "lock"
// symbolic link is one that a lock on ".parentlock" does not stand behind. A "lock" left by
// a Thunderbird that ended without removing it does not count.
bool ThunderbirdRunning(const std::string& profileFolder);

}  // namespace nimbalo
