// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/mail_page.h"

#include "base/paths.h"
#include "config/options.h"
#include "mailclients/claws_mail.h"
#include "mailclients/evolution.h"
#include "mailclients/kmail.h"
#include "mailclients/mutt.h"
#include "mailclients/registry_signatures.h"
#include "mailclients/thunderbird.h"
#include "platform/folders.h"

namespace nimbalo {

namespace {

// The rows are indexed by MailProgramIndex, so their order must follow the enum: row 6 is
// Evolution, row 9 mutt / NeoMutt.
constexpr MailProgramTexts kRows[kMailProgramCount] = {
    {"Windows Live Mail (Win7)", "Microsoft Windows Live Mail client selected",
     " Windows Live Mail settings have been imported\r\n If you create a new message now in "
     "Windows Live Mail, you should see your new signature."},
    {"Microsoft Mail (Vista)", "Microsoft Mail client selected",
     " Microsoft Mail settings have been imported\r\n If you create a new message now in "
     "Microsoft Mail, you should see your new signature."},
    {"Outlook Express", "Outlook Express client selected",
     " Outlook Express settings have been imported\r\n If you create a new message now in "
     "Outlook Express, you should see your new signature."},
    {"Mozilla Thunderbird", "Mozilla Thunderbird client selected",
     " Mozilla Thunderbird settings have been imported\r\n If you create a new message now in "
     "Mozilla Thunderbird, you should see your new signature.\r\n However, if you see no "
     "signature, please close Thunderbird and choose Mozilla Thunderbird above again.."},
    {"Microsoft Outlook", "Microsoft Outlook client selected",
     " Microsoft Outlook has been configured..   However, Microsoft Outlook requires you to "
     "manually select your signature now, just this once. In Microsoft Outlook select "
     "Tools/Options/Mail Format/Signatures.  You should now see all the Nimbalo generated "
     "signatures. Select the file called SIG_nb_default.htm for Html (Color) signatures or the "
     "file SIG_nb_text.txt for plain text signatures. Your now finished and can select "
     "different signatures using the Nimbalo tray menu.."},
    {"Other", "Other email clients selected",
     " You have selected the other email clients option\r\n Please see the instruction box "
     "below for further help in configuring your client."},
    {"Evolution", "Evolution client selected",
     " Evolution settings have been imported\r\n If you create a new message now in "
     "Evolution, you should see your new signature.\r\n However, if you see no signature, "
     "please close Evolution and choose Evolution above again.."},
    {"KMail", "KMail client selected",
     " KMail settings have been imported\r\n If you create a new message now in KMail, you "
     "should see your new signature.\r\n However, if you see no signature, please close KMail "
     "and Kontact and choose KMail above again.."},
    {"Claws Mail", "Claws Mail client selected",
     " Claws Mail settings have been imported\r\n If you create a new message now in Claws "
     "Mail, you should see your new signature.\r\n However, if you see no signature, please "
     "close Claws Mail and choose Claws Mail above again.."},
    {"mutt / NeoMutt", "mutt / NeoMutt client selected",
     " mutt / NeoMutt settings have been imported\r\n If you start mutt or NeoMutt again and "
     "create a new message, you should see your new signature.\r\n However, if you see no "
     "signature, please make sure that no hook in your muttrc sets another signature and choose "
     "mutt / NeoMutt above again.."},
};

// No range check: both callers test index against kMailProgramCount first.
void ShowTexts(int index, MailPageView& page) {
  page.SetSigClientBoxCaption(kRows[index].sigClientBoxCaption);
  page.SetEmailClientCaption(kRows[index].emailClientCaption);
}

}  // namespace

// No range check either; index must lie from 0 to kMailProgramCount - 1.
const MailProgramTexts& MailProgramRow(int index) {
  return kRows[index];
}

std::string OutlookSignatureFolder() {
  return AppDataFolder() + "/Microsoft/Signatures/";
}

bool MailProgBoxChange(int index, MailPageView& page, Prompt& prompt, WindowCloser& windows) {
  // Runs before the range check, so even an index of -1 marks the client configured before false
  // is returned.
  page.SetMailClientConfigured();
  if (index < 0 || index >= kMailProgramCount) return false;
  if (index == kMicrosoftOutlook) {
    // Only the folder changes; the generator then writes the signatures into Outlook's
    // folder once the dialog is confirmed.
    page.SetSigFolderEdit(OutlookSignatureFolder());
    ShowTexts(index, page);
    return true;
  }
  // Reset before SigFolderEdit is filled below, so the Thunderbird import reads the folder
  // SigsFolder() gives.
  if (index == kMozillaThunderbird) Options.SigFolder = SigsFolder();
  // The texts are shown before any import runs, so an error raised by the import leaves them on
  // the page.
  ShowTexts(index, page);
  // The import routines read this folder back through SigFolderEdit, so it has to be set before
  // the switch.
  page.SetSigFolderEdit(Options.SigFolder);
  switch (index) {
    // The three Windows routines give no result here; the call falls through to return true.
    case kWindowsLiveMail:
      ImportLiveMail(page, prompt, windows);
      break;
    case kMicrosoftMail:
      ImportWindowsMail(page, prompt, windows);
      break;
    case kOutlookExpress:
      HIGButton2Click(page, prompt, windows);
      break;
    case kMozillaThunderbird:
      // Only a written configuration counts; Running or NoConfiguration makes the call return
      // false.
      return HIGButton3Click(page, prompt) == ThunderbirdResult::Written;
    case kEvolution:
      return ImportEvolution(page, prompt) == ImportResult::Written;
    case kKMail:
      return ImportKMail(page, prompt) == ImportResult::Written;
    case kClawsMail:
      return ImportClawsMail(page, prompt) == ImportResult::Written;
    case kMuttNeoMutt:
      return ImportMutt(page, prompt) == ImportResult::Written;
    // kOtherMailProgram lands here: it only shows its texts and returns true.
    default:
      break;
  }
  return true;
}

void AdvTabSheet5Show(int index, MailPageView& page) {
  // A new installation shows the prompt whatever index is given.
  if (NewInstallation) {
    page.SetMailProgBoxText(kSelectMailClientPrompt);
    return;
  }
  // An index of -1 or out of range changes nothing on the page.
  if (index >= 0 && index < kMailProgramCount) ShowTexts(index, page);
}

void HIGButton5Click(const std::string& sigFileName,
                     const std::function<void(const std::string&)>& putOnClipboard,
                     Prompt& prompt) {
  // The file name is put on the clipboard before the confirmation is shown.
  putOnClipboard(sigFileName);
  prompt.MessageBox(kSigFileCopied, "Information", PromptIcon::Information, PromptButtons::Ok);
}

}  // namespace nimbalo
