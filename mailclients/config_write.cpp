// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/config_write.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {

[[noreturn]] void RaiseFileError(const char* what, const std::string& path,
                                 const std::string& reason) {
  // File names are UTF-8 bytes; messages are Windows-1252 text.
  throw std::runtime_error(std::string(what) + " \"" + Utf8ToCp1252(path) + "\". " + reason);
}

}  // namespace

void RaiseFileError(const char* what, const std::string& path) {
  RaiseFileError(what, path, Utf8ToCp1252(std::strerror(errno)));
}

std::string ReadConfigFile(const std::string& path) {
  std::string whyNot;
  auto bytes = ReadFileBytes(path, &whyNot);
  // The reader's own words: a folder or an oversized file leaves errno untouched.
  if (!bytes) RaiseFileError("Cannot open file", path, whyNot);
  return std::move(*bytes);
}

std::optional<std::string> ReadConfigFileIfAny(const std::string& path) {
  errno = 0;
  std::string whyNot;
  auto bytes = ReadFileBytes(path, &whyNot);
  if (!bytes && errno != ENOENT) RaiseFileError("Cannot open file", path, whyNot);
  return bytes;
}

void WriteConfigFile(const std::string& path, const std::string& bytes, unsigned newFileMode,
                     const std::string& ownerOf) {
  errno = 0;
  if (!WriteFileDurably(path, bytes, newFileMode, ownerOf))
    RaiseFileError("Cannot create file", path);
}

void WriteEditedConfig(const std::string& path, const std::string& original,
                       const std::string& edited) {
  const std::string backup = path + ".nimbalo-backup";
  struct stat st {};
  if (::lstat(backup.c_str(), &st) != 0) {
    // Mail settings name accounts and servers: a file of unknown permissions stays private.
    const unsigned mode = ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0600;
    WriteConfigFile(backup, original, mode, path);
  }
  WriteConfigFile(path, edited, 0600);
}

}  // namespace nimbalo
