// SPDX-License-Identifier: GPL-3.0-or-later
// Where things live on a Linux desktop (XDG base directories).
#pragma once

#include <string>

namespace nimbalo {

// $HOME, or the password database's home folder when HOME is unset.
std::string HomeFolder();
// The application-data folder: $XDG_DATA_HOME, default ~/.local/share (no trailing "/").
std::string AppDataFolder();
// $XDG_CONFIG_HOME, default ~/.config (no trailing "/").
std::string ConfigHomeFolder();
// $XDG_CACHE_HOME, default ~/.cache (no trailing "/").
std::string CacheHomeFolder();
// The prefix a program in `programFolder` is installed under: the folder above the
// installed layout's program folder (<prefix>/lib/nimbalo/), whatever prefix was given at
// install time. Empty for any other place (a build tree).
std::string InstallPrefix(const std::string& programFolder);
// The install prefix's share folder when the running executable is installed, else empty
// (a build tree has no earlier installation to look at).
std::string ProgramFilesFolder();
// Folder of the running executable, with a trailing "/".
std::string ExecutableFolder();

// The private per-user temporary folder: $XDG_RUNTIME_DIR/nimbalo, else $TMPDIR (or /tmp)
// + "/nimbalo-<uid>"; created with mode 0700. A candidate that is a symbolic link, is
// owned by another user or is open to others is refused (on Linux /tmp is shared) and the
// next candidate is tried. Returned without a trailing "/"; empty when none is usable.
std::string PrivateTempFolder();

// The program's cache folder, CacheHomeFolder() + "/nimbalo", created with mode 0700 (a
// missing cache home too). Refused like a temporary folder candidate when it is a symbolic
// link, owned by another user or open to others. No trailing "/"; empty when not usable.
std::string PrivateCacheFolder();

// The last part of a path, after its last "/"; the whole path when it has none.
std::string FileNamePart(const std::string& path);
// A folder's path in one spelling, for comparing: "." and ".." resolved in the text, no
// trailing "/" (but "/" itself).
std::string NormalFolder(const std::string& folder);

bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);
// Only an ordinary file: a device or a pipe named where a file is expected would hang a copy.
bool RegularFileExists(const std::string& path);
// Creates one folder level; false when it could not be created and does not exist.
bool CreateFolder(const std::string& path);
// Creates the folder and any missing parents; false when it does not exist afterwards.
bool CreateFolders(const std::string& path);

}  // namespace nimbalo
