// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace nimbalo {

namespace {
// An unset variable and an empty one both give an empty string, and callers treat that as missing.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The root "/" is kept whole; "/home/u//" becomes "/home/u".
std::string StripSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// An absolute XDG variable, or HOME + fallback.
std::string XdgFolder(const char* variable, const char* fallback) {
  const std::string value = Env(variable);
  // A relative value is ignored, as XDG requires. With HOME empty too, the result is the fallback
  // alone, such as "/.config".
  if (!value.empty() && value.front() == '/') return StripSlash(value);
  return HomeFolder() + fallback;
}

// True when `path` is a real folder of ours that nobody else can use.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  // lstat rather than stat, so that a link planted at the name is seen as a link and refused
  // instead of judged by its target.
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) return false;
  if (st.st_uid != ::getuid()) return false;
  // Any group or other permission bit, even read only, refuses the folder.
  return (st.st_mode & 0077) == 0;
}

// Creates `path` with mode 0700 when missing and checks it.
bool MakePrivateFolder(const std::string& path) {
  // EEXIST goes on to the check, which refuses an existing name that is a link, a file, another
  // user's folder or open to others.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsPrivateFolder(path);
}
}  // namespace

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (home.empty()) {
    // getpwuid's result points into static storage, so pw_dir is copied at once.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      home = pw->pw_dir;
    }
  }
  return StripSlash(home);
}

std::string AppDataFolder() {
  return XdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string ConfigHomeFolder() {
  return XdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string CacheHomeFolder() {
  return XdgFolder("XDG_CACHE_HOME", "/.cache");
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  // readlink does not terminate the buffer, so the length it returns builds the string. Any
  // failure falls back to the current folder.
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "./";
  std::string path(buffer, static_cast<std::size_t>(n));
  // Keeps everything up to and including the last "/", so the result ends in "/".
  return path.substr(0, path.rfind('/') + 1);
}

std::string FileNamePart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NormalFolder(const std::string& folder) {
  return StripSlash(std::filesystem::path(folder).lexically_normal().string());
}

std::string InstallPrefix(const std::string& programFolder) {
  // Were the library folder "lib/nimbalo", the layout would be "/lib/nimbalo/", and
  // "/usr/lib/nimbalo/" would give the prefix "/usr".
  const std::string layout = "/" + StripSlash(NIMBALO_INSTALL_LIBDIR) + "/";
  if (!programFolder.ends_with(layout)) return {};
  // The folder is exactly the layout, so the program was installed with the root as prefix.
  if (programFolder.size() == layout.size()) return "/";
  return programFolder.substr(0, programFolder.size() - layout.size());
}

std::string ProgramFilesFolder() {
  const std::string prefix = InstallPrefix(ExecutableFolder());
  if (prefix.empty()) return {};
  // The "/" prefix is dropped so that the path does not start with "//".
  return (prefix == "/" ? std::string() : prefix) + "/" + NIMBALO_INSTALL_DATADIR;
}

std::string PrivateTempFolder() {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  // The runtime folder itself must be private before a subfolder in it is trusted.
  if (!runtime.empty() && runtime.front() == '/' && IsPrivateFolder(StripSlash(runtime))) {
    const std::string candidate = StripSlash(runtime) + "/nimbalo";
    if (MakePrivateFolder(candidate)) return candidate;
  }
  // The uid in the name keeps users apart in a shared temporary folder.
  const std::string user = "/nimbalo-" + std::to_string(::getuid());
  std::string tmp = Env("TMPDIR");
  if (!tmp.empty() && tmp.front() == '/') {
    const std::string candidate = StripSlash(tmp) + user;
    if (MakePrivateFolder(candidate)) return candidate;
  }
  const std::string candidate = "/tmp" + user;
  if (MakePrivateFolder(candidate)) return candidate;
  return {};
}

std::string PrivateCacheFolder() {
  const std::string home = CacheHomeFolder();
  if (home.empty() || home.front() != '/') return {};
  // The base folder's parents exist in a normal account; XDG asks for 0700 on a new one.
  if (!FolderExists(home) && ::mkdir(home.c_str(), 0700) != 0 && errno != EEXIST) return {};
  const std::string candidate = home + "/nimbalo";
  return MakePrivateFolder(candidate) ? candidate : std::string();
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // stat follows links, and anything that is not a folder counts here, devices and pipes included.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RegularFileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CreateFolder(const std::string& path) {
  // Mode 0755 less the umask. A folder that already exists counts as success.
  return ::mkdir(path.c_str(), 0755) == 0 || FolderExists(path);
}

bool CreateFolders(const std::string& path) {
  // The search starts at 1 so that the leading "/" of an absolute path is skipped. "/a/b/c"
  // creates "/a", then "/a/b", then "/a/b/c". Failures on the way are ignored; only the last level
  // decides the result.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    CreateFolder(path.substr(0, slash));
  }
  return CreateFolder(path);
}

}  // namespace nimbalo
