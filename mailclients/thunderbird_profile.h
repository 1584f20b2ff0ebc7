// Finding the Thunderbird profile that Thunderbird really uses, and whether it is running.
#pragma once

#include <string>

namespace nimbalo {

// Thunderbird's folder, ~/.thunderbird/ (with the trailing "/").
std::string ThunderbirdFolder();

// The profile folder named by profiles.ini in `thunderbirdFolder` (ending with "/"),
// absolute and without a trailing "/"; empty when there is none. In order:
// 1. the profile an [Install...] section names as Default (Thunderbird 68 and later write one
//    per installation; with several, the one whose prefs.js changed last);
// 2. the first of [Profile0] to [Profile9] with Default=1 and a Path;
// 3. the only [ProfileN] section, when there is just one.
// A Path is relative to `thunderbirdFolder` unless its section says IsRelative=0.
std::string FindDefaultProfile(const std::string& thunderbirdFolder);

// True when Thunderbird holds the profile: its ".parentlock" file is locked, or its "lock"
// symbolic link is one that a lock on ".parentlock" does not stand behind. A "lock" left by
// a Thunderbird that ended without removing it does not count.
bool ThunderbirdRunning(const std::string& profileFolder);

}  // namespace nimbalo
