// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/mail_import.h"

#include <filesystem>
#include <stdexcept>

#include "base/program_info.h"
#include "config/options.h"
#include "platform/encoding.h"
#include "signature/utf8_signature.h"

namespace nimbalo {

void WarnUser(Prompt& prompt, const std::string& text) {
  prompt.MessageBox(text, "Warning", PromptIcon::Warning, PromptButtons::Ok);
}

std::string PrepareUtf8Signature(const MailPageView& page, const std::string& program) {
  std::string folder = page.SigFolderEdit();
  // A trailing "/" is added only to a folder that is not empty, so "sigs" becomes "sigs/"; an
  // empty folder leaves the bare name, which absolute() resolves against the working directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string file =
      std::filesystem::absolute(folder + kUtf8SignatureName).lexically_normal().string();
  // The whole absolute path is checked; the name in the message is converted with Utf8ToCp1252.
  if (!IsUtf8(file) || file.find_first_of("\r\n") != std::string::npos)
    throw std::runtime_error(program + " cannot read the signature file name \"" +
                             Utf8ToCp1252(file) + "\": it is not UTF-8 text on one line.");
  // Runs only after the check, so a rejected name raises the error before any signature file is
  // written.
  RefreshUtf8Signature(folder, Options.Sig_File);
  return file;
}

void ConfirmImport(MailPageView& page, Prompt& prompt, const std::string& program,
                   const std::string& detail) {
  const std::string text = "Signature imported to " + program + "..";
  // A detail follows the text after "\n\r".
  prompt.MessageBox(detail.empty() ? text : text + "\n\r" + detail, ApplicationTitle,
                    PromptIcon::None, PromptButtons::Ok);
  // The flag is set only after the box has been shown.
  page.SetMailClientConfigured();
}

}  // namespace nimbalo
