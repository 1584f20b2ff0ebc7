// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the configuration files of other mail programs with care: nothing
// half-written, the user's own file kept once, errors raised with the file's name.
#pragma once

#include <optional>
#include <string>

namespace nimbalo {

// Raises the file error "WHAT "PATH". REASON" (from errno) for the default error report.
[[noreturn]] void RaiseFileError(const char* what, const std::string& path);

// The whole file; a file that cannot be read raises "Cannot open file ...".
std::string ReadConfigFile(const std::string& path);
// As ReadConfigFile, but a missing file gives none: the program was never set up.
std::optional<std::string> ReadConfigFileIfAny(const std::string& path);

// Replaces `path` with `edited`, atomically, durably and keeping its permissions and owner.
// Before that, the first time only, the user's `original` is kept beside it as PATH +
// ".nimbalo-backup" with the same permissions and owner; later runs never overwrite that
// backup. Raises a file error when a file cannot be written, leaving `path` as it was.
void WriteEditedConfig(const std::string& path, const std::string& original,
                       const std::string& edited);

// Writes `bytes` to `path` atomically and durably; a new file gets `newFileMode` and, run as
// root, the owner of `ownerOf` (see WriteFileDurably). Raises a file error.
void WriteConfigFile(const std::string& path, const std::string& bytes, unsigned newFileMode,
                     const std::string& ownerOf = {});

}  // namespace nimbalo
