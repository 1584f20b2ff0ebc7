// SPDX-License-Identifier: GPL-3.0-or-later
// File steps of the installers (tplpack, copyhelper). Everything is first written into a
// hidden temporary folder or file beside its place and forced to disk, then renamed into
// place: what an interrupted run (killed, full disk) leaves is either complete or absent,
// plus a hidden temporary that the program removes later.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace nimbalo::install {

namespace fs = std::filesystem;

// A new hidden folder in `parent`, named `prefix` + six random characters. Empty on failure,
// with `error` saying why.
fs::path MakeTemporaryFolder(const fs::path& parent, const std::string& prefix, std::string& error);

// Creates `path` (and its missing folders) holding `bytes`, forced to disk.
bool WriteNewFile(const fs::path& path, std::string_view bytes, std::string& error);

// Copies the file `source` to `target` through a temporary file named `prefix` + six
// characters in the target's folder; the target is replaced only by a complete copy, which
// gets the source's permissions.
bool CopyFileWhole(const fs::path& source, const fs::path& target, const std::string& prefix,
                   std::string& error);

// Forces every file of the tree to disk.
bool SyncTree(const fs::path& root, std::string& error);

// Moves the contents of the folder `from` into the folder `to`: regular files first, then
// folders, each folder that `to` lacks moved whole in one rename. Existing files are replaced
// when `replace` is set, else kept. Returns the number of entries that could not be moved,
// each reported on standard error.
int MoveTree(const fs::path& from, const fs::path& to, bool replace);

}  // namespace nimbalo::install
