// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/thunderbird_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "mailclients/ini_file.h"
#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {

// "Profile" followed by digits only.
bool IsProfileSection(const std::string& name) {
  // The prefix test ignores case, and a bare "Profile" is rejected: "Profile12" passes, while
  // "ProfileX" and "Profile" do not.
  if (!StartsWithIgnoringCase(name, "Profile") || name.size() == 7) return false;
  return name.find_first_not_of("0123456789", 7) == std::string::npos;
}

std::string Folder(const std::string& thunderbirdFolder, const std::string& path, bool relative) {
  // The Thunderbird folder ends in "/", so a relative path can be appended to it directly.
  return NormalFolder(relative ? thunderbirdFolder + path : path);
}

std::string ProfileFolder(const std::string& thunderbirdFolder, const IniSection& profile) {
  // A missing IsRelative counts as relative; only "0" makes Path absolute.
  return Folder(thunderbirdFolder, profile.Value("Path").value_or(""),
                profile.Value("IsRelative").value_or("1") != "0");
}

// An [Install...] section's Default names a profile by its Path; that profile's IsRelative
// tells how to read it.
std::string InstallFolder(const std::string& thunderbirdFolder, const IniFile& ini,
                          const std::string& path) {
  for (const IniSection& section : ini.Sections())
    if (IsProfileSection(section.Name) && section.Value("Path") == path)
      return ProfileFolder(thunderbirdFolder, section);
  // When no profile section has this Path, it is treated as relative unless it starts with "/";
  // the caller passes only non-empty paths, so front() is valid.
  return Folder(thunderbirdFolder, path, path.front() != '/');
}

std::optional<struct timespec> PrefsChanged(const std::string& folder) {
  struct stat st {};
  // A folder without a readable prefs.js has no time.
  if (::stat((folder + "/prefs.js").c_str(), &st) != 0) return std::nullopt;
  return st.st_mtim;
}

bool Later(const struct timespec& a, const struct timespec& b) {
  // Seconds are compared first and nanoseconds only when the seconds are equal.
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Picks, of the profile folders offered in turn, the one whose prefs.js changed last; the
// first one offered while none has a prefs.js.
class NewestPrefs {
 public:
  // True when `folder` is the newest so far.
  bool Offer(const std::string& folder) {
    const auto changed = PrefsChanged(folder);
    // The first folder is always taken. A later one replaces it only if it has a prefs.js and the
    // current one has none or is strictly older, so on a tie the earlier folder stays.
    if (!newest_.empty() && (!changed || (time_ && !Later(*changed, *time_)))) return false;
    newest_ = folder;
    time_ = changed;
    return true;
  }
  const std::string& Newest() const { return newest_; }

 private:
  std::string newest_;
  std::optional<struct timespec> time_;
};

// Whether another process holds a POSIX lock on the file.
bool LockHeld(const std::string& path) {
  // A file that cannot be opened counts as not locked.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // F_GETLK asks whether a write lock could be placed. Any read or write lock held by another
  // process blocks it and is reported, and l_type stays F_UNLCK only when none does.
  const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace

std::string ThunderbirdFolder(ThunderbirdInstall install) {
  switch (install) {
    case ThunderbirdInstall::Flatpak:
      // Every folder ends in "/", as FindDefaultProfile appends "profiles.ini" without a
      // separator.
      return HomeFolder() + "/.var/app/org.mozilla.Thunderbird/.thunderbird/";
    case ThunderbirdInstall::Snap:
      return HomeFolder() + "/snap/thunderbird/common/.thunderbird/";
    case ThunderbirdInstall::Home:
      break;
  }
  return HomeFolder() + "/.thunderbird/";
}

bool IsSandboxed(ThunderbirdInstall install) {
  return install != ThunderbirdInstall::Home;
}

std::string FindDefaultProfile(const std::string& thunderbirdFolder) {
  const auto text = ReadFileBytes(thunderbirdFolder + "profiles.ini");
  if (!text) return {};
  const IniFile ini = IniFile::Parse(*text);

  // Three tries in turn: the Default of each Install section (the newest prefs.js wins), then the
  // first of Profile0 to Profile9 marked Default=1, then the only profile section when there is
  // exactly one.
  NewestPrefs newest;
  for (const IniSection& section : ini.Sections()) {
    const std::string path = section.Value("Default").value_or("");
    if (StartsWithIgnoringCase(section.Name, "Install") && !path.empty())
      newest.Offer(InstallFolder(thunderbirdFolder, ini, path));
  }
  if (!newest.Newest().empty()) return newest.Newest();

  // Only these ten exact section names are looked up here.
  for (int n = 0; n <= 9; ++n) {
    const IniSection* section = ini.Section("Profile" + std::to_string(n));
    if (section == nullptr || section->Value("Default") != "1") continue;
    const std::string path = section->Value("Path").value_or("NOPE");
    if (path != "NOPE" && !path.empty()) return ProfileFolder(thunderbirdFolder, *section);
  }

  std::vector<const IniSection*> profiles;
  for (const IniSection& section : ini.Sections())
    if (IsProfileSection(section.Name)) profiles.push_back(&section);
  // With two or more profile sections and no default, no profile is guessed.
  if (profiles.size() == 1 && !profiles.front()->Value("Path").value_or("").empty())
    return ProfileFolder(thunderbirdFolder, *profiles.front());
  return {};
}

std::optional<ThunderbirdProfile> FindThunderbirdProfile() {
  std::optional<ThunderbirdProfile> found;
  NewestPrefs newest;
  // Installs are offered in the order of kThunderbirdInstalls, so on equal prefs.js times the
  // earlier install keeps the profile.
  for (const ThunderbirdInstall install : kThunderbirdInstalls) {
    const std::string folder = FindDefaultProfile(ThunderbirdFolder(install));
    if (!folder.empty() && newest.Offer(folder)) found = ThunderbirdProfile{folder, install};
  }
  return found;
}

bool ThunderbirdRunning(const std::string& profileFolder) {
  // A lock held on .parentlock by another process means that Thunderbird is running.
  if (LockHeld(profileFolder + "/.parentlock")) return true;
  const std::string lock = profileFolder + "/lock";
  struct stat st {};
  // Without a symbolic link named "lock", nothing else shows that Thunderbird is running.
  if (::lstat(lock.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  // Thunderbird marks its link with "+" before the process number when the lock on
  // ".parentlock" is the real one; without that lock such a link is a leftover.
  std::string target(4096, '\0');
  // readlink does not add a terminating NUL, so the string is cut to the n bytes it returns, at
  // most 4096.
  const ssize_t n = ::readlink(lock.c_str(), target.data(), target.size());
  // A link that cannot be read is taken as a sign that Thunderbird is running.
  if (n < 0) return true;
  target.resize(static_cast<std::size_t>(n));
  return target.find(":+") == std::string::npos;
}

}  // namespace nimbalo
