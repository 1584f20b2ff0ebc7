// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/thunderbird.h"

#include <filesystem>
#include <stdexcept>

#include "base/paths.h"
#include "config/options.h"
#include "config/settings_dialog.h"
#include "mailclients/config_write.h"
#include "mailclients/mail_import.h"
#include "mailclients/prefs_js.h"
#include "mailclients/thunderbird_profile.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "signature/signature_copy.h"

namespace nimbalo {

namespace {

// The page's default signature file, absolute.
std::string DefaultSignature(const MailPageView& page) {
  return std::filesystem::absolute(DefaultSigFileName(page.SigFolderEdit(), page.HtmlCheckbox()))
      .lexically_normal()
      .string();
}

// The copy of `signature` that a sandboxed Thunderbird reads inside its profile.
std::string ProfileCopy(const std::string& profileFolder, const std::string& signature) {
  return profileFolder + "/" + kSignatureCopyFolder + "/" + FileNamePart(signature);
}

void MakeCopy(const std::string& signature, const std::string& copy) {
  if (const auto failed = CopySignature(signature.substr(0, signature.rfind('/') + 1), copy))
    throw std::runtime_error("Cannot create file \"" + Utf8ToCp1252(failed->file) + "\". " +
                             failed->why);
}

}  // namespace

std::string ProfileLine(const ThunderbirdProfile& profile) {
  const char* line = kThunderbirdProfileLine;
  if (profile.install == ThunderbirdInstall::Flatpak) line = kThunderbirdFlatpakProfileLine;
  if (profile.install == ThunderbirdInstall::Snap) line = kThunderbirdSnapProfileLine;
  return line + Utf8ToCp1252(profile.folder);
}

ThunderbirdResult HIGButton3Click(MailPageView& page, Prompt& prompt) {
  if (prompt.MessageBox(kThunderbirdShutdownQuestion, "Confirm", PromptIcon::Warning,
                        PromptButtons::OkCancel) != PromptResult::Ok) {
    return ThunderbirdResult::Cancelled;
  }
  const auto found = FindThunderbirdProfile();
  if (!found) {
    WarnUser(prompt, kThunderbirdNoProfile);
    return ThunderbirdResult::NoProfile;
  }
  const std::string& profile = found->folder;
  const std::string prefs_path = profile + "/prefs.js";
  if (!FileExists(prefs_path)) {
    WarnUser(prompt, kThunderbirdNoPrefs);
    return ThunderbirdResult::NoPrefs;
  }
  if (ThunderbirdRunning(profile)) {
    WarnUser(prompt, kThunderbirdStillRunning);
    return ThunderbirdResult::Running;
  }

  const std::string original = ReadConfigFile(prefs_path);
  const bool sandboxed = IsSandboxed(found->install);
  const std::string signature = DefaultSignature(page);
  const std::string sig_file = sandboxed ? ProfileCopy(profile, signature) : signature;
  // Thunderbird reads prefs.js as UTF-8: a file name in any other encoding would make it drop
  // the whole file.
  if (!IsUtf8(sig_file))
    throw std::runtime_error("Thunderbird cannot read the signature file name \"" +
                             Utf8ToCp1252(sig_file) + "\": it is not UTF-8 text.");
  const auto edited = SetSignaturePrefs(original, sig_file, RelativeDescriptor(profile, sig_file));
  if (!edited) {
    WarnUser(prompt, kThunderbirdNoPrefs);
    return ThunderbirdResult::NoPrefs;
  }

  if (sandboxed) {
    MakeCopy(signature, sig_file);
    // Stored before prefs.js leads to the copy, so that no generation leaves it behind.
    SaveThunderbirdSigCopy(sig_file);
  }
  // prefs.js names the user's accounts and servers: the copy is private like the profile.
  WriteConfigFile(DataFolder + "prefs.js", *edited, 0600);
  WriteEditedConfig(prefs_path, original, *edited);
  if (!sandboxed) SaveThunderbirdSigCopy({});

  ConfirmImport(page, prompt, kThunderbirdName, ProfileLine(*found));
  return ThunderbirdResult::Written;
}

}  // namespace nimbalo
