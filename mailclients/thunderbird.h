// SPDX-License-Identifier: GPL-3.0-or-later
// Pointing Thunderbird's first identity at the program's default signature file.
#pragma once

#include <string>

#include "base/prompt.h"
#include "mailclients/mail_page_view.h"
#include "mailclients/thunderbird_profile.h"

namespace nimbalo {

inline constexpr const char* kThunderbirdShutdownQuestion =
    "ThunderBird should be shutdown before \n\rproceeding!";
inline constexpr const char* kThunderbirdName = "Thunderbird";
inline constexpr const char* kThunderbirdStillRunning =
    "Thunderbird is still running; close it and choose Mozilla Thunderbird again";
inline constexpr const char* kThunderbirdNoProfile =
    "No Thunderbird profile was found. Start Thunderbird once so that it sets up its profile, "
    "close it and choose Mozilla Thunderbird again.";
inline constexpr const char* kThunderbirdNoPrefs =
    "Thunderbird's preferences file is missing or empty. Start Thunderbird once, close it and "
    "choose Mozilla Thunderbird again.";

// The confirmation's second line: which install's profile was set up.
inline constexpr const char* kThunderbirdProfileLine = "Thunderbird profile: ";
inline constexpr const char* kThunderbirdFlatpakProfileLine = "Thunderbird profile (flatpak): ";
inline constexpr const char* kThunderbirdSnapProfileLine = "Thunderbird profile (snap): ";

// The confirmation's second line for `profile`, as program text.
std::string ProfileLine(const ThunderbirdProfile& profile);

enum class ThunderbirdResult { Cancelled, NoProfile, NoPrefs, Running, Written };

// Asks whether Thunderbird was shut down, finds the profile Thunderbird uses
// (FindThunderbirdProfile), and, unless Thunderbird holds it, rewrites its prefs.js so that
// identity id1 attaches the default signature file of the page's folder and HTML choice. A
// sandboxed Thunderbird gets a copy of that file (and its pictures) in the profile's
// "nimbalo" folder instead, stored as ThunderbirdSigCopy for every generation to refresh;
// otherwise that value is removed. The edited file is also left in DataFolder as "prefs.js",
// and the user's own file is kept once as "prefs.js.nimbalo-backup" beside it. Shows the
// confirmation, naming the profile, and sets MailClientConfigured only when prefs.js was
// written; a file that cannot be read or written raises an error.
ThunderbirdResult HIGButton3Click(MailPageView& page, Prompt& prompt);

}  // namespace nimbalo
