#include "mailclients/thunderbird.h"

#include <filesystem>
#include <stdexcept>

#include "base/paths.h"
#include "config/settings_dialog.h"
#include "mailclients/config_write.h"
#include "mailclients/mail_import.h"
#include "mailclients/prefs_js.h"
#include "mailclients/thunderbird_profile.h"
#include "platform/encoding.h"
#include "platform/folders.h"

namespace nimbalo {

ThunderbirdResult HIGButton3Click(MailPageView& page, Prompt& prompt) {
  if (prompt.MessageBox(kThunderbirdShutdownQuestion, "Confirm", PromptIcon::Warning,
                        PromptButtons::OkCancel) != PromptResult::Ok) {
    return ThunderbirdResult::Cancelled;
  }
  const std::string profile = FindDefaultProfile(ThunderbirdFolder());
  if (profile.empty()) {
    WarnUser(prompt, kThunderbirdNoProfile);
    return ThunderbirdResult::NoProfile;
  }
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
  const std::string sig_file =
      std::filesystem::absolute(DefaultSigFileName(page.SigFolderEdit(), page.HtmlCheckbox()))
          .lexically_normal()
          .string();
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

  // prefs.js names the user's accounts and servers: the copy is private like the profile.
  WriteConfigFile(DataFolder + "prefs.js", *edited, 0600);
  WriteEditedConfig(prefs_path, original, *edited);

  ConfirmImport(page, prompt, kThunderbirdName);
  return ThunderbirdResult::Written;
}

}  // namespace nimbalo
