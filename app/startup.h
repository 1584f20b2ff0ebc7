// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up steps that come before any window: the folders, the first-run
// installation of the program's data into the user's data folder, and the clean-up of what
// an earlier run that died left behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nimbalo {

// Same contract as RunAndWait (platform/process.h); replaceable for tests.
using ProgramRunner =
    std::function<int(const std::vector<std::string>& args, bool wait, const std::string& folder)>;

// Sets ProgramFolder, DataFolder (creating it, one level), TempFolder and CacheFolder.
void FixFolders();

// Installs the data when both "tplpack" and "copyhelper" sit in ProgramFolder and the
// data folder lacks it: copies tplpack into the data folder and runs it there. When the
// templates folder does not exist yet, an earlier installation's templates
// (`programFilesFolder` + "/Nimbalo/templates/", when it exists) are copied first. A data
// folder that lacks one of the built-in files the program cannot work without (the three
// required templates, the station catalogue) is repaired the same way; tplpack keeps every
// file that is there.
void InstallTemplatesOnFirstUse(const std::string& programFilesFolder, const ProgramRunner& run);

// Removes temporary files and folders that a run killed mid-write left behind: the
// installers' in the data folder, the signature writer's in Options.SigFolder and the
// report writers' in TempFolder and CacheFolder. Only old ones: a young one may belong to a
// run at work.
void RemoveLeftoverTemporaries();

// SigsFolder() without its trailing "/": the default signature folder, which every way of
// starting creates.
std::string DefaultSigFolder();
// Creates DefaultSigFolder() when it is missing; false when it could not be created.
bool CreateDefaultSigFolder();

// FixFolders, InstallTemplatesOnFirstUse with the real programs, LoadSettings,
// RemoveLeftoverTemporaries.
void PrepareProgram();

}  // namespace nimbalo
