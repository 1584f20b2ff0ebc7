// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/update_url.h"

#include <cstdlib>

namespace nimbalo {

std::string UpdateInfoUrl() {
  const char* configured = std::getenv("NIMBALO_UPDATE_URL");
  // An unset variable and an empty one both fall back to the build setting.
  return configured != nullptr && *configured != '\0' ? configured : DefaultUpdateInfoUrl;
}

}  // namespace nimbalo
