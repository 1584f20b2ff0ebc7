// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <chrono>
#include <string_view>

#include "base/myutil.h"
#include "base/paths.h"
#include "config/options.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "signature/generator.h"
#include "weather/last_report.h"
#include "weather/station_catalogue.h"

namespace nimbalo {

namespace {

// The hidden temporaries of tplpack and copyhelper in the folder they install into.
constexpr std::string_view kInstallerTemporaries[] = {".tplpack-", ".copyhelper-"};

// Every writer renames its temporary within moments; one this old was left by a run that
// died.
constexpr std::chrono::minutes kStaleAfter{10};

// The built-in files without which the program cannot work: the generator refuses to run
// without the required templates, and the stations are chosen from the catalogue.
bool DataIsComplete() {
  for (const RequiredTemplate& required : kRequiredTemplates) {
    if (!FileExists(TemplatesFolder() + required.file)) return false;
  }
  return CatalogueFilesExist(DataFolder);
}

}  // namespace

void FixFolders() {
  ProgramFolder = ExecutableFolder();
  DataFolder = AppDataFolder() + "/Nimbalo/";
  // A fresh account may not have the XDG data folder itself yet, so parents are created too.
  if (!FolderExists(DataFolder)) CreateFolders(StripTrailing(DataFolder, '/'));
  TempFolder = PrivateTempFolder();
  if (TempFolder.empty()) TempFolder = StripTrailing(ProgramFolder, '/');
  CacheFolder = PrivateCacheFolder();
}

void InstallTemplatesOnFirstUse(const std::string& programFilesFolder, const ProgramRunner& run) {
  const std::string copyhelper = ProgramFolder + "copyhelper";
  const std::string tplpack = ProgramFolder + "tplpack";
  if (!FileExists(tplpack) || !FileExists(copyhelper)) return;
  const bool first_use = !FolderExists(TemplatesFolder());
  if (!first_use && DataIsComplete()) return;

  // Only trailing separators go: on Linux the leading "/" is part of the absolute path.
  const std::string data = StripTrailing(DataFolder, '/');
  // A repair leaves the user's templates alone: only tplpack adds what is missing.
  if (first_use && !programFilesFolder.empty() &&
      FolderExists(programFilesFolder + "/Nimbalo/templates/")) {
    run({copyhelper, "-cpf", programFilesFolder + "/Nimbalo/templates", data}, true, DataFolder);
  }
  run({copyhelper, "-cp", tplpack, DataFolder + "tplpack"}, true, DataFolder);
  run({DataFolder + "tplpack"}, true, DataFolder);
}

void RemoveLeftoverTemporaries() {
  RemoveStaleTemporaries(
      StripTrailing(DataFolder, '/'),
      [](std::string_view name) {
        for (const std::string_view prefix : kInstallerTemporaries) {
          if (name.starts_with(prefix)) return true;
        }
        return false;
      },
      kStaleAfter);
  RemoveStaleTemporaries(
      Options.SigFolder, [](std::string_view name) { return IsTemporaryFileName(name, "SIG_"); },
      kStaleAfter);
  RemoveStaleTemporaries(
      TempFolder, [](std::string_view name) { return IsTemporaryFileName(name, "weather.dat"); },
      kStaleAfter);
  if (!CacheFolder.empty()) {
    RemoveStaleTemporaries(
        CacheFolder,
        [](std::string_view name) {
          return IsTemporaryFileName(name, kLastReportName) ||
                 IsTemporaryFileName(name, kReportValidatorsName) ||
                 IsTemporaryFileName(name, kServerWaitName);
        },
        kStaleAfter);
  }
}

std::string DefaultSigFolder() {
  return StripTrailing(SigsFolder(), '/');
}

bool CreateDefaultSigFolder() {
  const std::string sigs = DefaultSigFolder();
  return FolderExists(sigs) || CreateFolder(sigs);
}

void PrepareProgram() {
  FixFolders();
  InstallTemplatesOnFirstUse(ProgramFilesFolder(), &RunAndWait);
  LoadSettings();
  RemoveLeftoverTemporaries();
}

}  // namespace nimbalo
