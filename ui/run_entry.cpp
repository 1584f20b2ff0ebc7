// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_entry.h"

#include "platform/autostart.h"
#include "platform/registry.h"

namespace nimbalo {

// Open with create=true makes the Run key when it is missing. Registry errors are swallowed so the
// autostart entry is still written.
void DesktopRunEntry::AddRunEntry(const std::string& name, const std::string& command) {
  try {
    if (auto key = RegKey::Open(Hive::CurrentUser, kRunKey, /*create=*/true)) {
      key->WriteString(name, command);
    }
  } catch (const RegistryError&) {
  }
  WriteAutostartEntry(name, command);
}

// With create=false a missing key yields nothing to delete. The autostart entry is removed whether
// or not the registry step succeeded.
void DesktopRunEntry::RemoveRunEntry(const std::string& name) {
  try {
    if (auto key = RegKey::Open(Hive::CurrentUser, kRunKey, /*create=*/false)) {
      key->DeleteValue(name);
    }
  } catch (const RegistryError&) {
  }
  RemoveAutostartEntry(name);
}

}  // namespace nimbalo
