// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/signature_entries.h"

#include <unistd.h>

#include "base/paths.h"
#include "base/program_info.h"
#include "config/options.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "signature/template_converter.h"

namespace nimbalo {

namespace {

// One value of the signatures key: the value name is the template file name, its string data the
// name shown.
struct Entry {
  std::string FileName;
  std::string DisplayName;
};

// The key is opened with create set, so a missing list is made and then read as empty; values that
// are not plain or expandable strings are skipped, and registry errors reach the caller.
std::vector<Entry> ListedEntries() {
  std::vector<Entry> entries;
  const auto key = RegKey::Open(Hive::CurrentUser, kSigsKey, /*create=*/true);
  if (!key) return entries;
  for (const std::string& name : key->ValueNames()) {
    const auto value = key->Read(name);
    if (value && (value->Type == RegType::Sz || value->Type == RegType::ExpandSz))
      entries.push_back({name, value->Data});
  }
  return entries;
}

bool IsRichTextTemplate(const std::string& fileName) {
  // The extension is taken from the last dot and compared upper-cased, so "Sig.Rtf" matches while
  // "a.rtf.htm" gives ".HTM" and does not; a listed ".rtf" whose file is missing is still offered.
  const auto dot = fileName.rfind('.');
  return dot != std::string::npos && UpperCase1252(fileName.substr(dot)) == ".RTF" &&
         FileExists(TemplateFile(fileName));
}

}  // namespace

std::vector<std::string> CreatorSignatureNames() {
  std::vector<std::string> names;
  // A RegistryError from reading the list is swallowed here, as in the two lookups below but not
  // in DeleteSignature.
  try {
    for (const Entry& e : ListedEntries()) {
      if (!IsRichTextTemplate(e.FileName)) names.push_back(e.DisplayName);
    }
  } catch (const RegistryError&) {
    // An unreadable list offers nothing, as an empty one.
  }
  return names;
}

bool SignatureNameExists(const std::string& name) {
  try {
    for (const Entry& e : ListedEntries()) {
      if (e.DisplayName == name) return true;
    }
  } catch (const RegistryError&) {
  }
  return false;
}

std::string ListedFileOf(const std::string& displayName) {
  try {
    for (const Entry& e : ListedEntries()) {
      if (e.DisplayName == displayName) return e.FileName;
    }
  } catch (const RegistryError&) {
  }
  return {};
}

int DeleteSignature(const std::string& displayName, Prompt& prompt) {
  int deleted = 0;
  // Not wrapped in a try, so registry errors from reading or deleting pass to the caller.
  for (const Entry& e : ListedEntries()) {
    if (e.DisplayName != displayName) continue;
    // Defaults are recognised by file name, not display name, and refusing one goes on to later
    // entries that show the same name.
    if (e.FileName == "nb_html.htm" || e.FileName == "nb_text.txt") {
      prompt.MessageBox("Cannot delete default templates!", ApplicationTitle, PromptIcon::None,
                        PromptButtons::Ok);
      continue;
    }
    if (prompt.MessageBox("Delete " + e.DisplayName + " Template File?", "Confirm",
                          PromptIcon::Question, PromptButtons::OkCancel) != PromptResult::Ok)
      continue;
    // The registry value goes first, then the file; unlink's result is not checked, so the entry
    // counts as deleted even when its file stays.
    if (auto key = RegKey::Open(Hive::CurrentUser, kSigsKey, /*create=*/true))
      key->DeleteValue(e.FileName);
    ::unlink(TemplateFile(e.FileName).c_str());
    ++deleted;
  }
  return deleted;
}

}  // namespace nimbalo
