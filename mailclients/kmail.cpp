#include "mailclients/kmail.h"

#include "mailclients/config_write.h"
#include "mailclients/ini_edit.h"
#include "mailclients/ini_file.h"
#include "platform/folders.h"
#include "platform/running_program.h"

namespace nimbalo {

namespace {

// "Identity #" followed by digits only, as the identity manager picks its groups.
bool IsIdentityGroup(const std::string& name) {
  constexpr std::string_view kPrefix = "Identity #";
  return name.size() > kPrefix.size() && name.rfind(kPrefix, 0) == 0 &&
         name.find_first_not_of("0123456789", kPrefix.size()) == std::string::npos;
}

// A value as KDE's configuration files write it: backslashes, tabs and blanks at either end
// escaped.
std::string KConfigValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == ' ' && (i == 0 || i + 1 == value.size()))
      out += "\\s";
    else
      out += c;
  }
  return out;
}

std::optional<std::string> SetIdentitySignature(std::string_view identities,
                                                const std::string& identity,
                                                const std::string& sigFile) {
  return SetIniValues(identities, identity,
                      {{"Signature Type", "file"},
                       {"Signature File", KConfigValue(sigFile)},
                       {"Signature Enabled", "true"}});
}

}  // namespace

std::string KMailIdentitiesFile() {
  return ConfigHomeFolder() + "/emailidentities";
}

std::string DefaultKMailIdentity(std::string_view identities) {
  const IniFile ini = IniFile::Parse(identities);
  const std::string wanted = ini.Value("General", "Default Identity").value_or("");
  std::string first;
  for (const IniSection& section : ini.Sections()) {
    if (!IsIdentityGroup(section.Name)) continue;
    if (!wanted.empty() && section.Value("uoid") == wanted) return section.Name;
    if (first.empty()) first = section.Name;
  }
  return first;
}

std::optional<std::string> SetKMailSignature(std::string_view identities,
                                             const std::string& sigFile) {
  const std::string identity = DefaultKMailIdentity(identities);
  if (identity.empty()) return std::nullopt;
  return SetIdentitySignature(identities, identity, sigFile);
}

ImportResult ImportKMail(MailPageView& page, Prompt& prompt) {
  const std::string path = KMailIdentitiesFile();
  const auto original = ReadConfigFileIfAny(path);
  const std::string identity = original ? DefaultKMailIdentity(*original) : std::string();
  if (identity.empty()) {
    WarnUser(prompt, kKMailNoIdentity);
    return ImportResult::NoConfiguration;
  }
  // A running KMail keeps the identities in memory and writes them all back when they are
  // edited there: a change made meanwhile would be lost.
  if (ProgramRunning("kmail") || ProgramRunning("kontact")) {
    WarnUser(prompt, kKMailRunning);
    return ImportResult::Running;
  }
  const std::string sig = PrepareUtf8Signature(page, kKMailName);
  const auto edited = SetIdentitySignature(*original, identity, sig);
  if (*edited != *original) WriteEditedConfig(path, *original, *edited);
  ConfirmImport(page, prompt, kKMailName);
  return ImportResult::Written;
}

}  // namespace nimbalo
