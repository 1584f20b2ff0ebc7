// SPDX-License-Identifier: GPL-3.0-or-later
// Giving Evolution's mail identities a signature that is the UTF-8 signature file.
// Evolution keeps each account, identity and signature as a key file ("UID.source") in
// $XDG_CONFIG_HOME/evolution/sources/, and the text of signature UID in
// $XDG_CONFIG_HOME/evolution/signatures/UID. Here that text is a symbolic link to the
// signature file: Evolution reads it anew for every message it composes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/prompt.h"
#include "mailclients/mail_import.h"
#include "mailclients/mail_page_view.h"

namespace nimbalo {

inline constexpr const char* kEvolutionName = "Evolution";
inline constexpr const char* kEvolutionRunning =
    "Evolution is still running; close it and choose Evolution again";
inline constexpr const char* kEvolutionNoAccount =
    "No Evolution mail account was found. Set up your account in Evolution, close it and "
    "choose Evolution again.";
// The UID of the signature this program adds to Evolution.
inline constexpr const char* kEvolutionSignatureUid = "nimbalo-weather-signature";

// Evolution's settings folder, $XDG_CONFIG_HOME/evolution/ (with the trailing "/").
std::string EvolutionFolder();

// The key file of the signature: a plain-text signature named "Nimbalo weather".
std::string EvolutionSignatureSource();

// `source` with its [Mail Identity] group using signature `uid`. None when the key file
// is no mail identity.
std::optional<std::string> SetEvolutionSignature(std::string_view source, const std::string& uid);

// Unless Evolution runs or has no mail identity, adds the signature (its key file unless one
// exists, and its text as a link to the UTF-8 signature file of the page's folder), makes it
// the signature of every mail identity, shows the confirmation and sets
// MailClientConfigured. Evolution picks the identity from the account a message is written
// in, so every identity gets it. Each changed key file is replaced atomically, its original
// kept once as UID.source.nimbalo-backup (which Evolution does not read). Evolution's
// registry service notices changed key files by itself. A file that cannot be read or
// written raises an error.
ImportResult ImportEvolution(MailPageView& page, Prompt& prompt);

}  // namespace nimbalo
