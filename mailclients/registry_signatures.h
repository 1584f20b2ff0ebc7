// SPDX-License-Identifier: GPL-3.0-or-later
// The signature records of the mail programs that keep them in the registry: their default
// signature becomes a file signature that reads the program's default signature file.
#pragma once

#include <string>

#include "base/prompt.h"
#include "mailclients/mail_page_view.h"
#include "platform/window_close.h"

namespace nimbalo {

inline constexpr const char* kLiveMailImported = "Signature imported to Windows Live Mail..";
inline constexpr const char* kWindowsMailImported = "Signature imported to Microsoft Mail..";
inline constexpr const char* kOutlookExpressImported = "Signature imported to Outlook Express..";

// Asks the mail program's windows to close, then waits 1000 ms with the user-interface
// events running, so that it can end before its records change.
void CloseMailWindows(WindowCloser& windows);

// Each closes the mail program's windows, writes the default signature record from the
// page's folder and HTML choice, shows its confirmation and sets MailClientConfigured. A
// registry error is raised after the confirmation, for the default error report.
void ImportLiveMail(MailPageView& page, Prompt& prompt, WindowCloser& windows);
void ImportWindowsMail(MailPageView& page, Prompt& prompt, WindowCloser& windows);
// Outlook Express: the same for the current identity; without one nothing is written.
void HIGButton2Click(MailPageView& page, Prompt& prompt, WindowCloser& windows);

}  // namespace nimbalo
