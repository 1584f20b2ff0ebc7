// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/prefs_js.h"

#include <filesystem>
#include <vector>

#include "mailclients/text_lines.h"
#include "platform/quoted_text.h"

namespace nimbalo {

namespace {

bool Contains(const std::string& line, std::string_view piece) {
  return line.find(piece) != std::string::npos;
}

// Trailing slashes are removed (a lone "/" is kept) before normalising, so "/h/prof/" and
// "/h/prof" give the same base for lexically_relative.
std::filesystem::path Normal(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/')
    trimmed.pop_back();
  return std::filesystem::path(trimmed).lexically_normal();
}

}  // namespace

std::string PrefsString(std::string_view value) {
  return EscapeQuoted(value);
}

std::string RelativeDescriptor(const std::string& profileFolder, const std::string& file) {
  // Worked only on the names: the profile "/h/prof" and the file "/h/prof/nimbalo/sig.txt" give
  // "[ProfD]nimbalo/sig.txt", and a file outside the profile gets ".." steps.
  return "[ProfD]" + Normal(file).lexically_relative(Normal(profileFolder)).generic_string();
}

std::string SigFileLine(const std::string& sigFile) {
  return kSigFileHead + PrefsString(sigFile) + "\");";
}

std::string RelativeLine(const std::string& relative) {
  return "user_pref(\"mail.identity.id1.sig_file-rel\", \"" + PrefsString(relative) + "\");";
}

std::optional<std::string> SetSignaturePrefs(std::string_view prefs, const std::string& sigFile,
                                             const std::string& relative) {
  std::vector<TextLine> lines = SplitKeepingEnds(prefs);
  // Empty input has no lines, and the caller treats that as a missing preferences file.
  if (lines.empty()) return std::nullopt;
  const std::string sig_line = SigFileLine(sigFile);
  const std::string relative_line = RelativeLine(relative);
  bool attach_found = false, sig_found = false, relative_found = false;
  for (TextLine& line : lines) {
    if (Contains(line.text, kAttachSignatureOff)) line.text = kAttachSignatureOn;
    // The prefix ends in `sig_file",`, so it does not match the sig_file-rel line, whose key goes
    // on with "-rel".
    if (Contains(line.text, kSigFilePrefix)) {
      sig_found = true;
      line.text = sig_line;
    }
    if (Contains(line.text, kRelativePrefix)) {
      relative_found = true;
      line.text = relative_line;
    }
    // Looked for once the line is rewritten: a signature-file line in its place is no flag.
    attach_found = attach_found || Contains(line.text, kAttachSignatureOn);
  }
  // Missing lines are appended in the order attach, file, relative; InsertLine first gives an
  // unterminated last line an end.
  if (!attach_found) InsertLine(lines, lines.size(), kAttachSignatureOn);
  if (!sig_found) InsertLine(lines, lines.size(), sig_line);
  if (!relative_found) InsertLine(lines, lines.size(), relative_line);
  return JoinLines(lines);
}

}  // namespace nimbalo
