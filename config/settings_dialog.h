// SPDX-License-Identifier: GPL-3.0-or-later
// What the settings dialog decides without its widgets: the values its controls start
// with, the default signature file it names, whether it may close, and its messages.
#pragma once

#include <string>

#include "config/options.h"

namespace nimbalo {

// The control values as LoadControls leaves them, from Options. A Measure other than 1 or
// 2 checks "US and Metric Measurements", so that saving stores 3.
SettingsControls ControlsFromOptions();

// The file the mail programs read: SigFolder + "SIG_nb_default.htm", or ".txt" without
// HTML signatures.
std::string DefaultSigFileName(const std::string& sigFolder, bool html);

// A first run (no stored display name) closes only once a mail program was chosen.
bool SettingsMayClose(bool newInstallation, bool mailClientConfigured);

inline constexpr const char* kMailClientNotConfigured =
    "Your mail client has not been configured, please \n\rselect your email client on the "
    "next screen to import settings..";
inline constexpr const char* kHtmlOffWarning =
    "Turning off Html disables all images and colors in \n\ryour signatures!\n\r\n\rOnly "
    "disable this if your email client does not allow \n\rhtml signatures..\n\r\n\rDo you "
    "still want to turn off Htrml signatures?";
inline constexpr const char* kSettingsSaved = "Settings Saved";
inline constexpr const char* kFolderTitle = "Choose signature output location";
inline constexpr const char* kFolderAborted = "Directory selection aborted";
inline constexpr const char* kCookieTitle = "Select Cookie File";
// Matches ".TXT" in any case, as the dialog's filter did where names ignore case.
inline constexpr const char* kCookieFilter = "Text files (*.txt)";

}  // namespace nimbalo
