#include "mailclients/claws_mail.h"

#include "mailclients/config_write.h"
#include "mailclients/ini_edit.h"
#include "mailclients/ini_file.h"
#include "platform/folders.h"
#include "platform/running_program.h"

namespace nimbalo {

namespace {

bool IsAccountSection(const std::string& name) {
  return name.rfind("Account:", 0) == 0;
}

// Claws Mail reads a flag as true unless it is empty or starts with "0".
bool IsTrue(const std::optional<std::string>& value) {
  return value && !value->empty() && value->front() != '0';
}

std::optional<std::string> SetAccountSignature(std::string_view accountrc,
                                               const std::string& account,
                                               const std::string& sigFile) {
  return SetIniValues(
      accountrc, account,
      {{"signature_type", "0"}, {"signature_path", sigFile}, {"auto_signature", "1"}});
}

}  // namespace

std::string ClawsMailFolder() {
  return HomeFolder() + "/.claws-mail/";
}

std::string DefaultClawsAccount(std::string_view accountrc) {
  const IniFile ini = IniFile::Parse(accountrc);
  std::string first;
  for (const IniSection& section : ini.Sections()) {
    if (!IsAccountSection(section.Name)) continue;
    if (IsTrue(section.Value("is_default"))) return section.Name;
    if (first.empty()) first = section.Name;
  }
  return first;
}

std::optional<std::string> SetClawsSignature(std::string_view accountrc,
                                             const std::string& sigFile) {
  const std::string account = DefaultClawsAccount(accountrc);
  if (account.empty()) return std::nullopt;
  return SetAccountSignature(accountrc, account, sigFile);
}

ImportResult ImportClawsMail(MailPageView& page, Prompt& prompt) {
  const std::string path = ClawsMailFolder() + "accountrc";
  const auto original = ReadConfigFileIfAny(path);
  const std::string account = original ? DefaultClawsAccount(*original) : std::string();
  if (account.empty()) {
    WarnUser(prompt, kClawsMailNoAccount);
    return ImportResult::NoConfiguration;
  }
  // Claws Mail writes its accounts back when it ends: a change made meanwhile would be lost.
  if (ProgramRunning("claws-mail")) {
    WarnUser(prompt, kClawsMailRunning);
    return ImportResult::Running;
  }
  const std::string sig = PrepareUtf8Signature(page, kClawsMailName);
  const auto edited = SetAccountSignature(*original, account, sig);
  if (*edited != *original) WriteEditedConfig(path, *original, *edited);
  ConfirmImport(page, prompt, kClawsMailName);
  return ImportResult::Written;
}

}  // namespace nimbalo
