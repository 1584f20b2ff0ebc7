// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/mutt.h"

#include <cstdlib>

#include "mailclients/config_write.h"
#include "mailclients/muttrc_syntax.h"
#include "platform/folders.h"

namespace nimbalo {

namespace {

// Returns the first candidate for which FileExists holds, or an empty string when none does;
// callers read the empty string as "not found".
std::string FirstExisting(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates)
    if (FileExists(path)) return path;
  return {};
}

}  // namespace

std::vector<std::string> MuttConfigFiles() {
  const std::string home = HomeFolder();
  const std::string config = ConfigHomeFolder();
  // Candidates are tried in order and only the first existing one is used, so a ~/.muttrc is
  // picked here only when none of the eight paths before it exists.
  const std::string neomutt = FirstExisting({
      config + "/neomutt/neomuttrc",
      config + "/neomutt/muttrc",
      config + "/mutt/neomuttrc",
      config + "/mutt/muttrc",
      home + "/.neomutt/neomuttrc",
      home + "/.neomutt/muttrc",
      home + "/.mutt/neomuttrc",
      home + "/.mutt/muttrc",
      home + "/.neomuttrc",
      home + "/.muttrc",
  });
  const std::string mutt = FirstExisting({
      home + "/.muttrc",
      home + "/.mutt/muttrc",
      config + "/mutt/muttrc",
  });
  std::vector<std::string> files;
  if (!neomutt.empty()) files.push_back(neomutt);
  // When the same file comes first in both orders, for example a lone ~/.muttrc, it is listed once
  // and so edited once.
  if (!mutt.empty() && mutt != neomutt) files.push_back(mutt);
  return files;
}

std::string MuttSignatureLine(const std::string& sigFile) {
  // Inside double quotes mutt takes a backslash as an escape and expands $NAME and `...`.
  std::string line = "set signature=\"";
  for (const char c : sigFile) {
    // Each of the four special bytes gets a backslash before it: the file /s/a$b"c becomes set
    // signature="/s/a\$b\"c".
    if (c == '\\' || c == '"' || c == '$' || c == '`') line += '\\';
    line += c;
  }
  return line + "\"";
}

std::string SetMuttSignature(std::string_view muttrc, const std::string& sigFile) {
  const std::string line = MuttSignatureLine(sigFile);
  // The spans cover only NAME=VALUE, so they are replaced with the line minus its "set " prefix,
  // giving signature="..." inside the user's own set command.
  const std::string_view assignment = std::string_view(line).substr(4);  // after "set "
  const MuttAssignments found = FindMuttAssignments(muttrc, "signature");
  std::string edited;
  std::size_t copied = 0;
  // Spans arrive in file order, so `copied` only grows and the bytes between the spans are copied
  // unchanged.
  for (const auto& [begin, end] : found.spans) {
    edited.append(muttrc.substr(copied, begin - copied)).append(assignment);
    copied = end;
  }
  edited.append(muttrc.substr(copied));
  // When one of the replaced assignments is already the last top-level change, the in-place edit
  // is enough and nothing is appended.
  if (!found.overridden) return edited;
  // Set last, where it overrides what came before, on a line of its own as mutt splits them
  // (at LF only), never as the tail of a continued line.
  const std::size_t lastEnd = edited.rfind('\n');
  // The appended line copies the end of the file's last LF: CR LF when a CR comes before it, else
  // LF.
  const std::string end =
      lastEnd != std::string::npos && lastEnd > 0 && edited[lastEnd - 1] == '\r' ? "\r\n" : "\n";
  if (!edited.empty() && edited.back() != '\n') edited += end;
  // After a trailing "\" the first added end still continues that line, so a second end leaves an
  // empty line that closes it before the new set command.
  if (found.endsContinued) edited += end;
  return edited + line + end;
}

ImportResult ImportMutt(MailPageView& page, Prompt& prompt) {
  const std::vector<std::string> files = MuttConfigFiles();
  if (files.empty()) {
    WarnUser(prompt, kMuttNoConfiguration);
    return ImportResult::NoConfiguration;
  }
  const std::string sig = PrepareUtf8Signature(page, kMuttName);
  for (const std::string& path : files) {
    const std::string original = ReadConfigFile(path);
    const std::string edited = SetMuttSignature(original, sig);
    // Files whose text does not change are not rewritten.
    if (edited != original) WriteEditedConfig(path, original, edited);
  }
  ConfirmImport(page, prompt, kMuttName);
  return ImportResult::Written;
}

}  // namespace nimbalo
