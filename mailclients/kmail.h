// SPDX-License-Identifier: GPL-3.0-or-later
// Pointing KMail's default identity at the UTF-8 signature file. KMail reads the file anew
// for every message it composes, so each carries the weather of the last refresh.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/prompt.h"
#include "mailclients/mail_import.h"
#include "mailclients/mail_page_view.h"

namespace nimbalo {

inline constexpr const char* kKMailName = "KMail";
inline constexpr const char* kKMailRunning =
    "KMail is still running; close it (and Kontact) and choose KMail again";
inline constexpr const char* kKMailNoIdentity =
    "No KMail identity was found. Start KMail once so that it sets up your identity, close it "
    "and choose KMail again.";

// The file the KDE mail programs keep their identities in: $XDG_CONFIG_HOME/emailidentities.
std::string KMailIdentitiesFile();

// The group ("Identity #N") of the default identity: the one whose uoid [General] names as
// "Default Identity", else the first, as KDE's identity manager decides. Empty when there is
// no identity.
std::string DefaultKMailIdentity(std::string_view identities);

// `identities` with the default identity signing with the file `sigFile`. None without an
// identity.
std::optional<std::string> SetKMailSignature(std::string_view identities,
                                             const std::string& sigFile);

// Unless KMail or Kontact runs or no identity exists, points the default identity at the
// UTF-8 signature file of the page's folder, shows the confirmation and sets
// MailClientConfigured. The file is replaced atomically, its original kept once as
// emailidentities.nimbalo-backup. A file that cannot be read or written raises an error.
ImportResult ImportKMail(MailPageView& page, Prompt& prompt);

}  // namespace nimbalo
