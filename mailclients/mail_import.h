// SPDX-License-Identifier: GPL-3.0-or-later
// The steps the set-up of the Linux mail programs share: the UTF-8 signature file they
// read, the warning when their settings cannot be changed, the confirmation.
#pragma once

#include <string>

#include "base/prompt.h"
#include "mailclients/mail_page_view.h"

namespace nimbalo {

enum class ImportResult { NoConfiguration, Running, Written };

// A "Warning" box with `text`.
void WarnUser(Prompt& prompt, const std::string& text);

// The UTF-8 signature file in the page's signature folder, absolute, refreshed from the
// text signature at once, so that the mail program finds it before the next download.
// Raises an error naming `program` when the file name is no UTF-8 text or holds a line
// break: the mail programs keep their settings in UTF-8 lines.
std::string PrepareUtf8Signature(const MailPageView& page, const std::string& program);

// Shows "Signature imported to PROGRAM..", with `detail` on a line of its own when given,
// and sets MailClientConfigured.
void ConfirmImport(MailPageView& page, Prompt& prompt, const std::string& program,
                   const std::string& detail = {});

}  // namespace nimbalo
