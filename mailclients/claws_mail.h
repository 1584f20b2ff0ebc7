// SPDX-License-Identifier: GPL-3.0-or-later
// Pointing Claws Mail's default account at the UTF-8 signature file. Claws Mail reads the
// file anew for every message it composes, so each carries the weather of the last refresh.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/prompt.h"
#include "mailclients/mail_import.h"
#include "mailclients/mail_page_view.h"

namespace nimbalo {

inline constexpr const char* kClawsMailName = "Claws Mail";
inline constexpr const char* kClawsMailRunning =
    "Claws Mail is still running; close it and choose Claws Mail again";
inline constexpr const char* kClawsMailNoAccount =
    "No Claws Mail account was found. Set up your account in Claws Mail, close it and choose "
    "Claws Mail again.";

// Claws Mail's settings folder, ~/.claws-mail/ (with the trailing "/").
std::string ClawsMailFolder();

// The section ("Account: N") of the account Claws Mail composes with unless told otherwise:
// the one marked is_default, else the first. Empty when `accountrc` has no account.
std::string DefaultClawsAccount(std::string_view accountrc);

// `accountrc` with the default account signing every new message with the file `sigFile`
// (signature_type=0 is a file, auto_signature=1 inserts it). None without an account.
std::optional<std::string> SetClawsSignature(std::string_view accountrc,
                                             const std::string& sigFile);

// Unless Claws Mail runs or has no account, points its default account at the UTF-8
// signature file of the page's folder, shows the confirmation and sets
// MailClientConfigured. accountrc is replaced atomically, its original kept once as
// accountrc.nimbalo-backup. A file that cannot be read or written raises an error.
ImportResult ImportClawsMail(MailPageView& page, Prompt& prompt);

}  // namespace nimbalo
