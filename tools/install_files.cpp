// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace nimbalo::install {

namespace {

// Reads errno as it stands, so a caller has to call this straight after the failing call, before a
// close or unlink can change errno.
std::string SystemError() {
  return std::strerror(errno);
}

// Loops because write may take fewer bytes than offered: with 65536 offered and 40000 written, the
// remaining 25536 go in the next round. A result of 0 counts as failure so the loop cannot spin
// for ever.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes what the open `in` holds to `out`, then forces it to disk.
bool CopyContents(int in, int out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of input: the copy only counts once fsync succeeds, so the later rename never puts data
    // into place that are still only in memory.
    if (n == 0) return ::fsync(out) == 0;
    if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
  }
}

// Renames without replacing (RENAME_NOREPLACE), or replacing when `replace` is set.
bool Rename(const fs::path& from, const fs::path& to, bool replace) {
  // Plain rename replaces an existing file at `to` in one step.
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Only EINVAL and ENOSYS mean the flag or the call is unsupported; any other errno, EEXIST
  // included, is left for MoveTree to inspect.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without RENAME_NOREPLACE: look first (racy only against another installer).
  std::error_code ec;
  // symlink_status also counts a dangling link as present. Setting EEXIST gives the caller the
  // same result as renameat2 would.
  if (fs::exists(fs::symlink_status(to, ec))) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

fs::path MakeTemporaryFolder(const fs::path& parent, const std::string& prefix,
                             std::string& error) {
  // mkdtemp turns the six X of the buffer into random characters in place, so the changed pattern
  // is the new folder's name.
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = SystemError();
    return {};
  }
  return pattern;
}

bool WriteNewFile(const fs::path& path, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  // O_EXCL fails with EEXIST when `path` already exists, so an existing file is never overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemError();
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = SystemError();
  // A close error is kept only when nothing failed before, so the first error message is not
  // replaced.
  if (::close(fd) != 0 && ok) {
    error = SystemError();
    ok = false;
  }
  return ok;
}

bool CopyFileWhole(const fs::path& source, const fs::path& target, const std::string& prefix,
                   std::string& error) {
  // O_NONBLOCK keeps the open from waiting on a FIFO or device; fstat then turns away anything
  // that is not a regular file.
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (in < 0 || ::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = in < 0 ? SystemError() : "not a regular file";
    if (in >= 0) ::close(in);
    return false;
  }
  // The temporary lies in the target's folder ("." for a bare name) so that the rename stays on
  // one file system.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temporary = (folder / (prefix + "XXXXXX")).string();
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) {
    error = SystemError();
    ::close(in);
    return false;
  }
  // mkostemp creates the file as 0600; fchmod gives it the source's permission bits, since 07777
  // drops the file-type bits.
  bool ok = ::fchmod(out, st.st_mode & 07777) == 0 && CopyContents(in, out);
  if (!ok) error = SystemError();
  if (::close(out) != 0 && ok) {
    error = SystemError();
    ok = false;
  }
  ::close(in);
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = SystemError();
    ok = false;
  }
  // On any failure the temporary is removed, so only a complete copy ever reaches the target's
  // name.
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool SyncTree(const fs::path& root, std::string& error) {
  std::error_code ec;
  // Only regular files are opened and synced; an error from the iterator ends the loop and is
  // reported after it. An empty tree succeeds.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (!synced) error = SystemError();
    if (fd >= 0) ::close(fd);
    if (!synced) return false;
  }
  if (ec) error = ec.message();
  return !ec;
}

int MoveTree(const fs::path& from, const fs::path& to, bool replace) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  // All entries are listed before any rename, so moving them cannot disturb the iteration.
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(*it);
  // Files first: a new folder (the templates) goes into place last, so that its presence
  // tells that everything else is there too.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    std::error_code ignored;
    return !a.is_directory(ignored) && b.is_directory(ignored);
  });
  // A folder that cannot be listed counts as one failure.
  int failures = ec ? 1 : 0;
  for (const fs::directory_entry& entry : entries) {
    const fs::path target = to / entry.path().filename();
    const bool folder = entry.is_directory(ec);
    // Folders are never renamed over an existing one. E.g. with `to` already holding "templates",
    // its rename fails with EEXIST and the recursion below moves only its missing files.
    if (Rename(entry.path(), target, replace && !folder)) continue;
    const int error = errno;
    // The file already there stays; the staged copy remains in `from` and is not counted as a
    // failure.
    if (!folder && error == EEXIST) continue;  // an existing file is kept
    if (folder && (error == EEXIST || error == ENOTEMPTY) && fs::is_directory(target, ec)) {
      failures += MoveTree(entry.path(), target, replace);
      continue;
    }
    // Uses the saved errno, because the filesystem calls above may have changed errno.
    std::cerr << "cannot put " << target.string() << " in place: " << std::strerror(error) << "\n";
    ++failures;
  }
  return failures;
}

}  // namespace nimbalo::install
