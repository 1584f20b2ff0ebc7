// SPDX-License-Identifier: GPL-3.0-or-later
// The " Email Tools " page of the settings dialog without its widgets: its texts, what
// choosing each mail program does, and what the page shows when it opens.
#pragma once

#include <functional>
#include <string>

#include "base/prompt.h"
#include "mailclients/mail_page_view.h"
#include "platform/window_close.h"

namespace nimbalo {

inline constexpr const char* kMailPageTitle = " Email Tools ";
inline constexpr const char* kCGroupBox7Caption = "Import Signature Tools";
inline constexpr const char* kLabel13Caption = "Choose your email program";
inline constexpr const char* kMailProgBoxHint =
    "Selecting your default mail program allows you to switch active signatures from the "
    "notification area";
inline constexpr const char* kGroupBox3Caption = " Other email clients ";
inline constexpr const char* kLabel17Caption =
    "If your mail program is not listed above, the signature filename below can be used in most "
    "email clients.  Simply copy the filename to your clipboard and configure your email client "
    "to use the file.  Most email clients can now accept a filename for a signature or template.";
inline constexpr const char* kHIGButton5Caption = "Copy Sig Filename to Clipboard";
inline constexpr const char* kSigFileCopied = "Sig File Copied to Clipboard ..";
inline constexpr const char* kInitialSigClientBoxCaption =
    " PLEASE SELECT YOUR EMAIL CLIENT ABOVE ";
inline constexpr const char* kInitialEmailClientCaption =
    " \r\n\r\n                PLEASE SELECT YOUR EMAIL PROGRAM FOR PROPER NIMBALO OPERATION!";
// Shown in MailProgBox on a new installation, before anything is chosen.
inline constexpr const char* kSelectMailClientPrompt = "Select your mail client here";

// MailProgBox's items; the index is the stored MailProgram.
enum MailProgramIndex {
  kWindowsLiveMail = 0,
  kMicrosoftMail = 1,
  kOutlookExpress = 2,
  kMozillaThunderbird = 3,
  kMicrosoftOutlook = 4,
  kOtherMailProgram = 5,
  // The mail programs of Linux desktops follow, so that the indexes above keep their meaning.
  kEvolution = 6,
  kKMail = 7,
  kClawsMail = 8,
  kMuttNeoMutt = 9,
};
inline constexpr int kMailProgramCount = 10;

struct MailProgramTexts {
  const char* item;  // in MailProgBox
  const char* sigClientBoxCaption;
  const char* emailClientCaption;  // lines joined with CR LF
};
// The texts of item `index` (0 to kMailProgramCount - 1).
const MailProgramTexts& MailProgramRow(int index);

// Outlook's signature folder: the application-data folder + "/Microsoft/Signatures/".
std::string OutlookSignatureFolder();

// The user chose item `index` of MailProgBox: marks the mail client configured, shows the
// item's texts, puts the signature folder that goes with it into SigFolderEdit (for
// Thunderbird first resetting Options.SigFolder to DataFolder + "sigs/") and configures the
// mail program. Errors of the configuration are raised after the page shows its texts.
// False when no item was chosen or the settings of Thunderbird or of a Linux mail program
// were not written.
bool MailProgBoxChange(int index, MailPageView& page, Prompt& prompt, WindowCloser& windows);

// The page is shown with item `index` selected (-1: none). A new installation shows the
// prompt to choose; otherwise the item's texts, without configuring anything again.
void AdvTabSheet5Show(int index, MailPageView& page);

// "Copy Sig Filename to Clipboard": `putOnClipboard` gets the file name, then the
// confirmation is shown.
void HIGButton5Click(const std::string& sigFileName,
                     const std::function<void(const std::string&)>& putOnClipboard, Prompt& prompt);

}  // namespace nimbalo
