// SPDX-License-Identifier: GPL-3.0-or-later
// Editing Thunderbird's preferences file (prefs.js) so that the first identity signs every
// message with a signature file. Every line other than the three signature lines keeps its
// bytes and its line end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbalo {

inline constexpr const char* kAttachSignatureOff =
    "user_pref(\"mail.identity.id1.attach_signature\", false);";
inline constexpr const char* kAttachSignatureOn =
    "user_pref(\"mail.identity.id1.attach_signature\", true);";
inline constexpr const char* kSigFilePrefix = "user_pref(\"mail.identity.id1.sig_file\",";
inline constexpr const char* kSigFileHead = "user_pref(\"mail.identity.id1.sig_file\", \"";
inline constexpr const char* kRelativePrefix =
    "user_pref(\"mail.identity.id1.sig_file-rel\", \"[ProfD]";

// `value` as the inside of a prefs.js string: backslash, double quote and line breaks
// escaped, as Thunderbird itself writes them.
std::string PrefsString(std::string_view value);

// Thunderbird's relative form of `file` seen from the profile folder: "[ProfD]" + the path
// with ".." steps, worked out on the names alone as Thunderbird resolves it. Both absolute.
std::string RelativeDescriptor(const std::string& profileFolder, const std::string& file);

// The signature lines for the signature file `sigFile` (an absolute path) and its relative
// form `relative`.
std::string SigFileLine(const std::string& sigFile);
std::string RelativeLine(const std::string& relative);

// `prefs` with the attach-signature line switched on and both signature-file lines pointing
// at the signature file, each rewritten in place; each of the three that is missing is added
// at the end. None when `prefs` has no lines at all.
std::optional<std::string> SetSignaturePrefs(std::string_view prefs, const std::string& sigFile,
                                             const std::string& relative);

}  // namespace nimbalo
