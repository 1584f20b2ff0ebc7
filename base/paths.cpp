// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/paths.h"

#include "platform/encoding.h"

namespace nimbalo {

// These are empty until start-up fills them; before then, the helpers below give relative paths
// such as "sigs/".
std::string ProgramFolder;
std::string DataFolder;
std::string TempFolder;
std::string CacheFolder;

std::string SigsFolder() {
  return DataFolder + "sigs/";
}
std::string TemplatesFolder() {
  return DataFolder + "templates/";
}
std::string ImagesFolder() {
  return DataFolder + "templates/images/";
}
std::string TemplateFile(const std::string& name) {
  return TemplatesFolder() + Cp1252ToUtf8(name);
}

}  // namespace nimbalo
