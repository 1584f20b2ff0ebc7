// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the default signature, with the pictures it shows, in a folder that a sandboxed
// mail program can read when it cannot read the signature folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nimbalo {

// The copy's folder inside a mail program's profile.
inline constexpr const char* kSignatureCopyFolder = "nimbalo";

// What kept a copy from being made: the file (as the file system names it) and why, in a few
// words of program text.
struct CopyFailure {
  std::string file;
  std::string why;
};

// Writes `copyPath` from the signature file of the same name in `sigFolder`. The pictures an
// HTML signature links to in the images folder are copied into "images/" beside it (a
// picture only when it changed), and the copy's links lead there. Nothing is written while
// the signature does not exist yet. Links of other users are not followed, to read or write.
std::optional<CopyFailure> CopySignature(const std::string& sigFolder, const std::string& copyPath);

// After a generation: refreshes the stored Thunderbird copy (StoredThunderbirdSigCopy) from
// the signature folder, unless the folder that holds the copy's folder (the profile) is gone.
// A failure is added to `problems`.
void RefreshStoredSignatureCopy(const std::string& sigFolder, std::vector<std::string>& problems);

}  // namespace nimbalo
