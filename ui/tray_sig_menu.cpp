// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray_sig_menu.h"

#include <QCollator>
#include <algorithm>

#include "config/options.h"
#include "platform/registry.h"
#include "ui/qt_text.h"

namespace nimbalo {

namespace {
// Opening with create set makes the Sigs key when it is missing, and a RegistryError becomes
// nullopt, so both readers below return an empty result instead of throwing.
std::optional<RegKey> OpenSigs() {
  try {
    return RegKey::Open(Hive::CurrentUser, kSigsKey, /*create=*/true);
  } catch (const RegistryError&) {
    return std::nullopt;
  }
}

// A value that cannot be read counts as an empty display name, so its template still gets an
// entry.
std::string Text(const RegKey& key, const std::string& name) {
  const auto value = key.Read(name);
  return value ? value->Data : std::string();
}
}  // namespace

TraySigEntries ReadTraySigEntries() {
  TraySigEntries entries;
  const auto key = OpenSigs();
  if (!key) return entries;

  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<QString> sorted;
  for (const std::string& name : key->ValueNames()) {
    const std::string display = Text(*key, name);
    // Current is taken before duplicates are dropped, so its case can differ from the spelling
    // kept in Names.
    if (name == Options.Sig_File) entries.Current = display;
    const QString text = FromCp1252(display);
    // The list stays sorted because each name is inserted where lower_bound finds it. When the
    // name already there compares equal, the new one is skipped. Reading "Home" and then "home"
    // keeps only "Home".
    const auto at = std::lower_bound(
        sorted.begin(), sorted.end(), text,
        [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    if (at != sorted.end() && collator.compare(*at, text) == 0) continue;
    sorted.insert(at, text);
  }
  for (const QString& text : sorted)
    entries.Names.push_back(ToCp1252(text));
  return entries;
}

std::optional<std::string> SigFileForDisplayName(const std::string& displayName) {
  const auto key = OpenSigs();
  if (!key) return std::nullopt;
  std::optional<std::string> sigFile;
  for (const std::string& name : key->ValueNames()) {
    if (Text(*key, name) == displayName) sigFile = name;
  }
  return sigFile;
}

}  // namespace nimbalo
