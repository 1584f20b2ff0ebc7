// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/template_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/myutil.h"
#include "base/paths.h"
#include "config/options.h"
#include "designer/template_document.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/text_file.h"
#include "signature/generator.h"

namespace nimbalo {

namespace {

// Copies the picture under its own name into the images folder, through a temporary name so
// that a failed copy never leaves a part of a picture that later saves would take as there.
void CopyPicture(const std::string& source, const std::string& target) {
  if (!RegularFileExists(source)) return;
  CreateFolders(ImagesFolder());
  const std::string temporary = ImagesFolder() + "." + FileNamePart(target) + "." + RandomName();
  int result = -1;
  try {
    result = CopyFileBlocks(source, temporary);
  } catch (const std::system_error&) {
    // A picture that cannot be read or written whole is left out, as one that cannot open.
  }
  if (result != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) ::unlink(temporary.c_str());
}

bool SameBytes(const std::string& a, const std::string& b) {
  const auto x = ReadFileBytes(a);
  const auto y = ReadFileBytes(b);
  return x && y && *x == *y;
}

// The name of the picture `source` in the images folder: its own, unless a different picture
// has it there; then the first free one of "name-2.png", "name-3.png" and on. A template
// names its picture only by its name, so a picture that took the name of another would show
// as that one.
std::string PictureName(const std::string& source) {
  const std::string name = FileNamePart(source);
  if (name.empty() || !RegularFileExists(source)) return name;
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = name.substr(stem.size());
  for (int n = 1;; ++n) {
    const std::string candidate = n == 1 ? name : stem + "-" + std::to_string(n) + extension;
    const std::string target = ImagesFolder() + candidate;
    if (!FileExists(target) || target == source || SameBytes(target, source)) return candidate;
  }
}

bool ListedInSignatureList(const std::string& fileName) {
  try {
    const auto key = RegKey::Open(Hive::CurrentUser, kSigsKey, /*create=*/false);
    return key && key->ValueExists(fileName);
  } catch (const RegistryError&) {
    return false;
  }
}

// A random name that neither a template file nor a list entry has yet; empty when none was
// found after many tries.
std::string NewTemplateName(const std::string& extension) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = RandomName() + extension;
    if (!FileExists(TemplatesFolder() + name) && !ListedInSignatureList(name)) return name;
  }
  return {};
}

void AddToSignatureList(const std::string& fileName, const std::string& sigName) {
  try {
    if (auto key = RegKey::Open(Hive::CurrentUser, kSigsKey, /*create=*/true))
      key->WriteString(fileName, sigName);
  } catch (const RegistryError&) {
    // The file is saved; the next refresh of the list adds its entry.
  }
}

}  // namespace

std::optional<std::string> SaveTemplate(const TSig& sig, const TDesignerState& state,
                                        const ShownFlags& shown, const std::string& sigName,
                                        bool editing, Prompt& prompt) {
  std::vector<std::string> lines;
  if (state.TextMode) {
    lines = TextTemplateLines(sig, shown);
  } else {
    const std::string picture = PictureName(state.PicturePath);
    if (!picture.empty() && !FileExists(ImagesFolder() + picture))
      CopyPicture(state.PicturePath, ImagesFolder() + picture);
    lines = HtmlTemplateLines(sig, shown, picture, SignatureDateTimeNow(), sigName);
  }

  std::string fileName;
  std::string target;
  std::string failure;
  if (editing) {
    target = state.TemplatePath;
    // The list names templates in program text; the file's name on disk is UTF-8.
    fileName = Utf8ToCp1252(FileNamePart(target));
    if (fileName.empty()) failure = "No signature template is loaded.";
  } else {
    fileName = NewTemplateName(state.TextMode ? ".txt" : ".htm");
    if (fileName.empty())
      failure = "No free file name is left in " + Utf8ToCp1252(TemplatesFolder());
    else
      target = TemplatesFolder() + fileName;
  }
  if (failure.empty() && !WriteFileDurably(target, JoinCrLf(lines))) failure = std::strerror(errno);
  if (!failure.empty()) {
    prompt.MessageBox(
        "Cannot save the signature template " + Utf8ToCp1252(target) + "\n\r" + failure, "Error",
        PromptIcon::Error, PromptButtons::Ok);
    return std::nullopt;
  }

  AddToSignatureList(fileName, sigName);
  prompt.MessageBox(
      editing ? "Your changes have been saved.." : "Your new Signature has been saved ..",
      "Information", PromptIcon::Information, PromptButtons::Ok);
  return target;
}

}  // namespace nimbalo
