// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/claws_mail.h"

#include "mailclients/config_write.h"
#include "mailclients/ini_edit.h"
#include "platform/folders.h"
#include "platform/running_program.h"

namespace nimbalo {

namespace {

bool IsAccountSection(const std::string& name) {
  // Tests for the "Account:" prefix: rfind from position 0 matches only at the start.
  return name.rfind("Account:", 0) == 0;
}

// Claws Mail reads a flag as true unless it is empty or starts with "0".
bool IsTrue(const std::optional<std::string>& value) {
  // "1" and "yes" read as true; "", "0", "00" and a missing key read as false.
  return value && !value->empty() && value->front() != '0';
}

std::string DefaultAccount(const IniText& accountrc) {
  std::string first;
  // The groups are scanned in the order Groups() gives; the first is_default account wins, else
  // the first account seen.
  for (const std::string& group : accountrc.Groups()) {
    if (!IsAccountSection(group)) continue;
    if (IsTrue(accountrc.Value(group, "is_default"))) return group;
    if (first.empty()) first = group;
  }
  return first;
}

}  // namespace

std::string ClawsMailFolder() {
  return HomeFolder() + "/.claws-mail/";
}

std::string DefaultClawsAccount(std::string_view accountrc) {
  return DefaultAccount(IniText(accountrc));
}

std::optional<std::string> SetClawsSignature(std::string_view accountrc,
                                             const std::string& sigFile) {
  IniText ini(accountrc);
  const std::string account = DefaultAccount(ini);
  if (account.empty() ||
      !ini.Set(account,
               {{"signature_type", "0"}, {"signature_path", sigFile}, {"auto_signature", "1"}}))
    return std::nullopt;
  return ini.Text();
}

ImportResult ImportClawsMail(MailPageView& page, Prompt& prompt) {
  const std::string path = ClawsMailFolder() + "accountrc";
  const auto original = ReadConfigFileIfAny(path);
  // A missing accountrc and one without an account give the same warning.
  if (!original || DefaultClawsAccount(*original).empty()) {
    WarnUser(prompt, kClawsMailNoAccount);
    return ImportResult::NoConfiguration;
  }
  // Claws Mail writes its accounts back when it ends: a change made meanwhile would be lost.
  if (ProgramRunning("claws-mail")) {
    WarnUser(prompt, kClawsMailRunning);
    return ImportResult::Running;
  }
  const std::string sig = PrepareUtf8Signature(page, kClawsMailName);
  const auto edited = SetClawsSignature(*original, sig);
  if (!edited) {
    WarnUser(prompt, kClawsMailNoAccount);
    return ImportResult::NoConfiguration;
  }
  // An unchanged file is not rewritten, so repeating the import touches neither accountrc nor its
  // backup.
  if (*edited != *original) WriteEditedConfig(path, *original, *edited);
  ConfirmImport(page, prompt, kClawsMailName);
  return ImportResult::Written;
}

}  // namespace nimbalo
