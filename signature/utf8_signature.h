// SPDX-License-Identifier: GPL-3.0-or-later
// The plain-text signature as Linux mail programs read a signature file: UTF-8 text with LF
// line ends, beside the Windows-1252 files the other programs read.
#pragma once

#include <string>

namespace nimbalo {

inline constexpr const char* kUtf8SignatureName = "SIG_nb_default.utf8.txt";

// Rewrites `sigFolder` + kUtf8SignatureName from the text signature: "SIG_nb_default.txt"
// when the chosen signature `sigFile` (Options.Sig_File) is a text one, else the plain-text
// signature "SIG_nb_text.txt", since a plain-text mail program cannot show the HTML one. Nothing
// happens when the source does not exist; false when the copy could not be written, or when
// the source is reached through another user's link (errno EPERM).
bool RefreshUtf8Signature(const std::string& sigFolder, const std::string& sigFile);

}  // namespace nimbalo
