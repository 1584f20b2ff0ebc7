// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/notice.h"

#include "base/program_info.h"
#include "config/options.h"
#include "platform/registry.h"

namespace nimbalo {

namespace {
// Set while a box is open, so a nested ShowNotice returns at once.
bool notice_open = false;

// A missing key or value, another value type, or a registry error all count as not suppressed.
bool Suppressed(const std::string& valueName) {
  try {
    const auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/false);
    if (!key) return false;
    const auto value = key->Read(valueName);
    return value && value->Type == RegType::Dword && value->AsDword() != 0;
  } catch (const RegistryError&) {
    return false;
  }
}
}  // namespace

void ShowNotice(NoticePresenter& presenter, const std::string& text, const std::string& valueName) {
  if (notice_open || Suppressed(valueName)) return;
  notice_open = true;
  NoticeAnswer answer;
  try {
    answer = presenter.PresentNotice(ApplicationTitle, text);
  } catch (...) {
    // Reset before rethrowing, so a failing presenter does not block every later notice.
    notice_open = false;
    throw;
  }
  notice_open = false;
  if (answer.Ok && answer.DontShowAgain) {
    // Creates the main key if needed; the value is written only for OK with the box ticked.
    if (auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true)) {
      key->WriteDword(valueName, 1);
    }
  }
}

}  // namespace nimbalo
