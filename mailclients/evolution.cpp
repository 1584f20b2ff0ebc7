// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/evolution.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "mailclients/config_write.h"
#include "mailclients/ini_edit.h"
#include "platform/folders.h"
#include "platform/running_program.h"

namespace nimbalo {

namespace {

constexpr const char* kIdentityGroup = "Mail Identity";

struct KeyFile {
  std::string path;
  std::string text;
};

// The key files that describe mail identities, in name order.
std::vector<KeyFile> IdentityKeyFiles(const std::string& sourcesFolder) {
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(sourcesFolder, error)) {
    const std::string name = entry.path().filename().string();
    // Evolution passes over hidden files.
    if (name.front() != '.' && name.size() > 7 && name.ends_with(".source") &&
        entry.is_regular_file(error))
      paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<KeyFile> identities;
  for (const std::string& path : paths) {
    std::string text = ReadConfigFile(path);
    const auto groups = IniText(text).Groups();
    if (std::find(groups.begin(), groups.end(), kIdentityGroup) != groups.end())
      identities.push_back({path, std::move(text)});
  }
  return identities;
}

// Run as root (sudo), what is made in the user's folders is made the user's: `path` gets the
// owner and group of `model`.
void GiveOwnerOf(const std::string& path, const std::string& model) {
  struct stat st {};
  if (::geteuid() == 0 && ::stat(model.c_str(), &st) == 0 &&
      ::lchown(path.c_str(), st.st_uid, st.st_gid) != 0)
    RaiseFileError("Cannot create file", path);
}

// Makes `link` a symbolic link to `target`, replacing whatever was there in one step.
void PointLink(const std::string& link, const std::string& target) {
  char current[4096];
  const ssize_t n = ::readlink(link.c_str(), current, sizeof current);
  if (n >= 0 && std::string_view(current, static_cast<std::size_t>(n)) == target) return;
  const std::string temporary = link + ".nimbalo-new";
  ::unlink(temporary.c_str());
  errno = 0;
  if (::symlink(target.c_str(), temporary.c_str()) != 0)
    RaiseFileError("Cannot create file", temporary);
  GiveOwnerOf(temporary, EvolutionFolder());
  if (::rename(temporary.c_str(), link.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    RaiseFileError("Cannot create file", link);
  }
}

}  // namespace

std::string EvolutionFolder() {
  return ConfigHomeFolder() + "/evolution/";
}

std::string EvolutionSignatureSource() {
  return "[Data Source]\nDisplayName=Nimbalo weather\nEnabled=true\nParent=\n\n"
         "[Mail Signature]\nMimeType=text/plain\n";
}

std::optional<std::string> SetEvolutionSignature(std::string_view source, const std::string& uid) {
  return SetIniValues(source, kIdentityGroup, {{"SignatureUid", uid}});
}

ImportResult ImportEvolution(MailPageView& page, Prompt& prompt) {
  const std::string sources = EvolutionFolder() + "sources/";
  const std::vector<KeyFile> identities = IdentityKeyFiles(sources);
  if (identities.empty()) {
    WarnUser(prompt, kEvolutionNoAccount);
    return ImportResult::NoConfiguration;
  }
  // Evolution holds its identities while it runs; an account editor left open there would
  // write its own copy back.
  if (ProgramRunning("evolution")) {
    WarnUser(prompt, kEvolutionRunning);
    return ImportResult::Running;
  }
  const std::string sig = PrepareUtf8Signature(page, kEvolutionName);

  // The signature first, so that no identity names one that is not there yet.
  const std::string texts = EvolutionFolder() + "signatures";
  if (!FolderExists(texts)) {
    errno = 0;
    if (!CreateFolders(texts)) RaiseFileError("Cannot create folder", texts);
    ::chmod(texts.c_str(), 0700);  // as Evolution makes it
    GiveOwnerOf(texts, EvolutionFolder());
  }
  PointLink(texts + "/" + kEvolutionSignatureUid, sig);
  const std::string source = sources + kEvolutionSignatureUid + ".source";
  if (!FileExists(source)) WriteConfigFile(source, EvolutionSignatureSource(), 0600, sources);

  for (const KeyFile& identity : identities) {
    const auto edited = SetEvolutionSignature(identity.text, kEvolutionSignatureUid);
    if (!edited) {
      WarnUser(prompt, kEvolutionNoAccount);
      return ImportResult::NoConfiguration;
    }
    if (*edited != identity.text) WriteEditedConfig(identity.path, identity.text, *edited);
  }
  ConfirmImport(page, prompt, kEvolutionName);
  return ImportResult::Written;
}

}  // namespace nimbalo
