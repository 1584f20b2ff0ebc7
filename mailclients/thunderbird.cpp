#include "mailclients/thunderbird.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "base/paths.h"
#include "base/program_info.h"
#include "mailclients/prefs_js.h"
#include "mailclients/registry_signatures.h"
#include "mailclients/thunderbird_profile.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {

// File names are UTF-8 bytes; messages are Windows-1252 text.
std::string Shown(const std::string& path) {
  return Utf8ToCp1252(path);
}

[[noreturn]] void FileError(const char* what, const std::string& path) {
  throw std::runtime_error(std::string(what) + " \"" + Shown(path) + "\". " + std::strerror(errno));
}

void Write(const std::string& path, const std::string& bytes, unsigned newFileMode) {
  errno = 0;
  if (!WriteFileAtomically(path, bytes, newFileMode)) FileError("Cannot create file", path);
}

// Thunderbird reads prefs.js as UTF-8: a file name in any other encoding would make it drop
// the whole file.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) return false;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

void Warn(Prompt& prompt, const char* text) {
  prompt.MessageBox(text, "Warning", PromptIcon::Warning, PromptButtons::Ok);
}

}  // namespace

ThunderbirdResult HIGButton3Click(MailPageView& page, Prompt& prompt) {
  if (prompt.MessageBox(kThunderbirdShutdownQuestion, "Confirm", PromptIcon::Warning,
                        PromptButtons::OkCancel) != PromptResult::Ok) {
    return ThunderbirdResult::Cancelled;
  }
  const std::string profile = FindDefaultProfile(ThunderbirdFolder());
  if (profile.empty()) {
    Warn(prompt, kThunderbirdNoProfile);
    return ThunderbirdResult::NoProfile;
  }
  const std::string prefs_path = profile + "/prefs.js";
  if (!FileExists(prefs_path)) {
    Warn(prompt, kThunderbirdNoPrefs);
    return ThunderbirdResult::NoPrefs;
  }
  if (ThunderbirdRunning(profile)) {
    Warn(prompt, kThunderbirdStillRunning);
    return ThunderbirdResult::Running;
  }

  errno = 0;
  const auto original = ReadFileBytes(prefs_path);
  if (!original) FileError("Cannot open file", prefs_path);
  const std::string sig_file =
      std::filesystem::absolute(DefaultSignatureFile(page.SigFolderEdit(), page.HtmlCheckbox()))
          .lexically_normal()
          .string();
  if (!IsUtf8(sig_file))
    throw std::runtime_error("Thunderbird cannot read the signature file name \"" +
                             Shown(sig_file) + "\": it is not UTF-8 text.");
  const auto edited = SetSignaturePrefs(*original, sig_file, RelativeDescriptor(profile, sig_file));
  if (!edited) {
    Warn(prompt, kThunderbirdNoPrefs);
    return ThunderbirdResult::NoPrefs;
  }

  // prefs.js names the user's accounts and servers: the copies are private like the profile.
  Write(DataFolder + "prefs.js", *edited, 0600);
  const std::string backup = prefs_path + ".nimbalo-backup";
  struct stat st {};
  if (::lstat(backup.c_str(), &st) != 0) {
    const unsigned mode = ::stat(prefs_path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0600;
    Write(backup, *original, mode);
  }
  Write(prefs_path, *edited, 0600);

  prompt.MessageBox(kThunderbirdImported, ApplicationTitle, PromptIcon::None, PromptButtons::Ok);
  page.SetMailClientConfigured();
  return ThunderbirdResult::Written;
}

}  // namespace nimbalo
