// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a file so that readers see either the old or the new content, never a part.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace nimbalo {

// Writes `bytes` to a temporary file in the target's folder and renames it over `path`. When
// `path` is a symbolic link, the file it points to is replaced and the link kept; but a link
// on the way that belongs to neither this user nor root is never followed: the write fails
// with EPERM and writes nothing. A new file
// gets `newFileMode` less the umask (0666: the usual permissions), a replaced one keeps its
// own. On any failure the temporary file is removed, the previous file is left as it was,
// the result is false and errno tells why.
//
// The data is not forced to disk before the rename (that costs milliseconds per file): this
// is for files the program writes again anyway, such as the signatures of every run.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         unsigned newFileMode = 0666);

// The same, but a regular file (not a link) at `path` that already holds exactly `bytes` is
// left as it is: for files written again on every refresh whether or not they changed (a
// replaced file costs the file system a new file, a flush of its data and the freeing of the
// old one's blocks).
bool WriteFileAtomicallyIfChanged(const std::string& path, std::string_view bytes,
                                  unsigned newFileMode = 0666);

// The same as WriteFileAtomically, and the data and the rename reach the disk before it returns:
// for files written seldom and kept, such as the user's own templates, that a power cut must not
// leave empty. Run as root (sudo), the file gets the owner and group of `ownerOf`, the replaced
// file itself when empty, so that the user's file stays the user's. On failure errno tells why.
bool WriteFileDurably(const std::string& path, std::string_view bytes, unsigned newFileMode = 0666,
                      const std::string& ownerOf = {});

// False, with errno EPERM, when `path` is reached through a symbolic link that
// WriteFileAtomically would not follow. A file of a shared folder is copied elsewhere only
// when this holds, so that another user's link cannot have one of this user's files copied.
bool LinksAreTrusted(const std::string& path);

// Writes all of `bytes` to `fd`, going on after interruptions. False on an error (errno
// tells why).
bool WriteAll(int fd, std::string_view bytes);

// Makes a new name in the folder of `path`, such as a rename to `path`, survive a crash.
void SyncFolderOf(const std::string& path);

// True for the name of a temporary file that WriteFileAtomically makes for a target whose
// name starts with `targetPrefix`: "." + target name + "." + six lower-case letters or digits.
bool IsTemporaryFileName(std::string_view name, std::string_view targetPrefix);

// Removes the entries of `folder` that `isLeftover` accepts, are owned by this user and have
// not changed for `minimumAge`: temporaries that a process killed mid-write left behind. A
// younger one may belong to a writer still at work and stays. Folders go with their contents;
// symbolic links are never followed.
void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view name)>& isLeftover,
                            std::chrono::seconds minimumAge);

}  // namespace nimbalo
