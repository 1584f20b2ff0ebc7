// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/kmail.h"

#include "mailclients/config_write.h"
#include "mailclients/ini_edit.h"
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

// A path as KDE's configuration files write it: backslashes, tabs and blanks at either end
// escaped, and "$" doubled, since a path entry is read with $NAME expanded.
std::string KConfigPath(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\')
      out += "\\\\";
    else if (c == '$')
      out += "$$";
    else if (c == '\t')
      out += "\\t";
    else if (c == ' ' && (i == 0 || i + 1 == value.size()))
      out += "\\s";
    else
      out += c;
  }
  return out;
}

std::string DefaultIdentity(const IniText& identities) {
  const std::string wanted = identities.Value("General", "Default Identity").value_or("");
  std::string first;
  for (const std::string& group : identities.Groups()) {
    if (!IsIdentityGroup(group)) continue;
    if (!wanted.empty() && identities.Value(group, "uoid") == wanted) return group;
    if (first.empty()) first = group;
  }
  return first;
}

}  // namespace

std::string KMailIdentitiesFile() {
  return ConfigHomeFolder() + "/emailidentities";
}

std::string DefaultKMailIdentity(std::string_view identities) {
  return DefaultIdentity(IniText(identities));
}

std::optional<std::string> SetKMailSignature(std::string_view identities,
                                             const std::string& sigFile) {
  IniText ini(identities);
  const std::string identity = DefaultIdentity(ini);
  if (identity.empty() || !ini.Set(identity, {{"Signature Type", "file"},
                                              {"Signature File", KConfigPath(sigFile)},
                                              {"Signature Enabled", "true"}}))
    return std::nullopt;
  return ini.Text();
}

ImportResult ImportKMail(MailPageView& page, Prompt& prompt) {
  const std::string path = KMailIdentitiesFile();
  const auto original = ReadConfigFileIfAny(path);
  if (!original || DefaultKMailIdentity(*original).empty()) {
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
  const auto edited = SetKMailSignature(*original, sig);
  if (!edited) {
    WarnUser(prompt, kKMailNoIdentity);
    return ImportResult::NoConfiguration;
  }
  if (*edited != *original) WriteEditedConfig(path, *original, *edited);
  ConfirmImport(page, prompt, kKMailName);
  return ImportResult::Written;
}

}  // namespace nimbalo
