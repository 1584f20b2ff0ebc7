#include "mailclients/mutt.h"

#include <cstdlib>

#include "mailclients/config_write.h"
#include "mailclients/text_lines.h"
#include "platform/folders.h"

namespace nimbalo {

namespace {

std::string FirstExisting(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates)
    if (FileExists(path)) return path;
  return {};
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// "set signature=..." or "set signature = ...": a line that sets $signature and nothing else
// before its value.
bool SetsSignature(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i]))
    ++i;
  if (line.compare(i, 3, "set") != 0) return false;
  i += 3;
  if (i >= line.size() || !IsBlank(line[i])) return false;
  while (i < line.size() && IsBlank(line[i]))
    ++i;
  if (line.compare(i, 9, "signature") != 0) return false;
  i += 9;
  while (i < line.size() && IsBlank(line[i]))
    ++i;
  return i < line.size() && line[i] == '=';
}

}  // namespace

std::vector<std::string> MuttConfigFiles() {
  const std::string home = HomeFolder();
  const std::string config = ConfigHomeFolder();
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
  if (!mutt.empty() && mutt != neomutt) files.push_back(mutt);
  return files;
}

std::string MuttSignatureLine(const std::string& sigFile) {
  // Inside double quotes mutt takes a backslash as an escape and expands $NAME and `...`.
  std::string line = "set signature=\"";
  for (const char c : sigFile) {
    if (c == '\\' || c == '"' || c == '$' || c == '`') line += '\\';
    line += c;
  }
  return line + "\"";
}

std::string SetMuttSignature(std::string_view muttrc, const std::string& sigFile) {
  std::vector<TextLine> lines = SplitKeepingEnds(muttrc);
  const std::string wanted = MuttSignatureLine(sigFile);
  bool found = false;
  for (TextLine& line : lines) {
    if (!SetsSignature(line.text)) continue;
    line.text = wanted;
    found = true;
  }
  if (!found) InsertLine(lines, lines.size(), wanted);
  return JoinLines(lines);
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
    if (edited != original) WriteEditedConfig(path, original, edited);
  }
  ConfirmImport(page, prompt, kMuttName);
  return ImportResult::Written;
}

}  // namespace nimbalo
