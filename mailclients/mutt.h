// SPDX-License-Identifier: GPL-3.0-or-later
// Setting mutt's and NeoMutt's $signature to the UTF-8 signature file. Both read the file
// anew for every message they compose, so each carries the weather of the last refresh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/prompt.h"
#include "mailclients/mail_import.h"
#include "mailclients/mail_page_view.h"

namespace nimbalo {

inline constexpr const char* kMuttName = "mutt / NeoMutt";
inline constexpr const char* kMuttNoConfiguration =
    "No mutt or NeoMutt configuration file was found (such as ~/.muttrc or "
    "~/.config/neomutt/neomuttrc). Create yours and choose mutt / NeoMutt again.";

// The start-up files of the user: the first that exists in NeoMutt's order and the first in
// mutt's order (one file when both read the same). Empty when there is none.
std::vector<std::string> MuttConfigFiles();

// The line "set signature="FILE"", quoted as mutt reads it.
std::string MuttSignatureLine(const std::string& sigFile);

// `muttrc` with the value of each "signature=..." of a top-level set command replaced by the
// file `sigFile` and every other byte kept; the commands of hooks are left alone. Unless such
// an assignment is the last top-level change of $signature, "set signature=..." is added at
// the end, where it overrides what came before.
std::string SetMuttSignature(std::string_view muttrc, const std::string& sigFile);

// Unless no start-up file exists, sets $signature in each to the UTF-8 signature file of the
// page's folder, shows the confirmation and sets MailClientConfigured. mutt and NeoMutt never
// write these files and read them only when they start, so a running one does not stop the
// change; it uses the signature once started again. Each file is replaced atomically, its
// original kept once as FILE.nimbalo-backup. A file that cannot be read or written raises
// an error.
ImportResult ImportMutt(MailPageView& page, Prompt& prompt);

}  // namespace nimbalo
