// SPDX-License-Identifier: GPL-3.0-or-later
// The folders fixed at start-up and read by the whole program.
#pragma once

#include <string>

namespace nimbalo {

// Folder of the running executable, with a trailing "/".
extern std::string ProgramFolder;
// The user's data folder, $XDG_DATA_HOME/Nimbalo/, with a trailing "/".
extern std::string DataFolder;
// The private per-user temporary folder, without a trailing "/".
extern std::string TempFolder;
// The program's private cache folder, $XDG_CACHE_HOME/nimbalo, which outlives a reboot;
// without a trailing "/", empty when none is usable.
extern std::string CacheFolder;

// DataFolder + "sigs/": the signature folder unless the user chose another one.
std::string SigsFolder();
// DataFolder + "templates/" and DataFolder + "templates/images/".
std::string TemplatesFolder();
std::string ImagesFolder();
// The file of the template named `name`. Template names are program text (Windows-1252), as
// the signature list and Sig_File hold them; on disk they are UTF-8.
std::string TemplateFile(const std::string& name);

}  // namespace nimbalo
