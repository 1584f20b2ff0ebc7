// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

namespace nimbalo {

namespace {

// A link that this user or root made; another user's link in a shared folder could name any
// of this user's files.
bool TrustedLink(const struct stat& st) {
  return st.st_uid == ::geteuid() || st.st_uid == 0;
}

// The file a write to `path` should replace: the final target of a symbolic link, so that
// the link survives the rename; `path` itself when the link leads nowhere. Empty, with errno
// EPERM, when an untrusted link is on the way.
std::string ReplacedFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::string resolved;           // "" or "/..."; the root is ""
  std::vector<std::string> left;  // the parts still to resolve, the next one last
  const auto push = [&left](const std::string& text) {
    for (std::size_t end = text.size(), begin; end != std::string::npos && end > 0; end = begin) {
      begin = text.rfind('/', end - 1);
      const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
      if (end > from) left.push_back(text.substr(from, end - from));
      if (begin == std::string::npos) break;
    }
  };
  push(path);
  if (path.front() != '/') {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return path;
    push(here);
  }
  for (int links = 0; !left.empty();) {
    const std::string part = std::move(left.back());
    left.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      resolved.erase(std::min(resolved.size(), resolved.rfind('/')));
      continue;
    }
    const std::string next = resolved + "/" + part;
    if (::lstat(next.c_str(), &st) != 0) return path;
    if (S_ISLNK(st.st_mode)) {
      if (!TrustedLink(st)) {
        errno = EPERM;
        return {};
      }
      std::string target(PATH_MAX, '\0');
      const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
      if (n <= 0 || ++links > 40) return path;
      target.resize(static_cast<std::size_t>(n));
      push(target);
      if (target.front() == '/') resolved.clear();
      continue;
    }
    resolved = next;
  }
  return resolved.empty() ? "/" : resolved;
}

// The folder part of `path` with its last "/"; empty for a bare name.
std::string FolderPart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SyncFolder(const std::string& folder) {
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    // Some file systems cannot sync a folder; the file itself is already safe.
    ::fsync(dir);
    ::close(dir);
  }
}

// Creates a fresh hidden file for `base` in `folder` (FolderPart's form); -1 when none could
// be created.
int CreateTemporary(const std::string& folder, const std::string& base, unsigned mode,
                    std::string& name) {
  static std::minstd_rand random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder + "." + base + ".";
    for (int i = 0; i < 6; ++i)
      name += kLetters[random() % (sizeof kLetters - 1)];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// When running as root, gives `fd` the owner and group of the file `model`, if there is one.
bool TakeOwner(int fd, const std::string& model) {
  struct stat st {};
  if (::geteuid() != 0 || ::stat(model.c_str(), &st) != 0) return true;
  return ::fchown(fd, st.st_uid, st.st_gid) == 0;
}

// Writes, optionally syncs, and renames; on failure removes the temporary file and keeps
// errno from the step that failed. A durable write keeps the owner (TakeOwner).
bool Replace(const std::string& path, std::string_view bytes, unsigned newFileMode, bool sync,
             const std::string& ownerOf = {}) {
  const std::string target = ReplacedFile(path);
  if (target.empty()) return false;
  const std::string folder = FolderPart(target);
  std::string temporary;
  const int fd =
      CreateTemporary(folder, target.substr(folder.size()), newFileMode & 0777, temporary);
  if (fd < 0) return false;

  bool ok = WriteAll(fd, bytes);
  if (ok && sync) ok = TakeOwner(fd, ownerOf.empty() ? target : ownerOf);
  struct stat old {};
  if (ok && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  if (ok && sync) ok = ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  if (sync) SyncFolder(folder);
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void SyncFolderOf(const std::string& path) {
  SyncFolder(FolderPart(path));
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned newFileMode) {
  return Replace(path, bytes, newFileMode, /*sync=*/false);
}

namespace {

// True when `path` is a regular file (not a link) holding exactly `bytes`.
bool FileHolds(const std::string& path, std::string_view bytes) {
  // Most changed files differ in size: they are not opened.
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) != bytes.size()) {
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::size_t>(st.st_size) == bytes.size();
  char buffer[8192];
  while (same && !bytes.empty()) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    same = n > 0 && bytes.substr(0, static_cast<std::size_t>(n)) ==
                        std::string_view(buffer, static_cast<std::size_t>(n));
    if (same) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
  return same;
}

}  // namespace

bool WriteFileAtomicallyIfChanged(const std::string& path, std::string_view bytes,
                                  unsigned newFileMode) {
  return FileHolds(path, bytes) || WriteFileAtomically(path, bytes, newFileMode);
}

bool WriteFileDurably(const std::string& path, std::string_view bytes, unsigned newFileMode,
                      const std::string& ownerOf) {
  return Replace(path, bytes, newFileMode, /*sync=*/true, ownerOf);
}

bool LinksAreTrusted(const std::string& path) {
  return !ReplacedFile(path).empty();
}

bool IsTemporaryFileName(std::string_view name, std::string_view targetPrefix) {
  constexpr std::size_t kSuffix = 7;  // "." and six characters
  if (name.size() < 1 + targetPrefix.size() + kSuffix || name.front() != '.') return false;
  if (name.substr(1, targetPrefix.size()) != targetPrefix) return false;
  const std::string_view suffix = name.substr(name.size() - kSuffix);
  return suffix.front() == '.' && std::all_of(suffix.begin() + 1, suffix.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}

void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view name)>& isLeftover,
                            std::chrono::seconds minimumAge) {
  // Run by every command-line refresh over four folders: the entries are read as they are,
  // and only a name of ours is looked at further.
  DIR* const dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  const auto now = std::chrono::system_clock::now();
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !isLeftover(name)) continue;
    std::string path = prefix + std::string(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
    if (now - changed < minimumAge) continue;
    stale.push_back(std::move(path));
  }
  ::closedir(dir);
  for (const std::string& path : stale) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace nimbalo
