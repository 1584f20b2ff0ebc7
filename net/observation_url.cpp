// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/observation_url.h"

#include <cstdlib>
#include <string_view>

namespace nimbalo {

namespace {

// Flags bytes below 0x20, bytes from 0x7F up and the listed characters. '/' is not among them.
bool NeedsEscape(unsigned char c) {
  static constexpr std::string_view unsafe = " \"<>#%{}|\\^`?";
  return c < 0x20 || c >= 0x7F || unsafe.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string ObservationUrl(const std::string& stationId) {
  // An empty variable counts as unset.
  const char* configured = std::getenv("NIMBALO_OBSERVATION_URL");
  std::string url =
      configured != nullptr && *configured != '\0' ? configured : DefaultObservationUrlPrefix;
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char ch : stationId) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      url += '%';
      // High nibble first, then low: a space (0x20) becomes "%20".
      url += hex[c >> 4];
      url += hex[c & 0x0F];
    } else {
      url += ch;
    }
  }
  return url + ".TXT";
}

// With no address the agent is title "/" version; otherwise title, a space, then the address.
std::string DownloadAgent(std::string_view makerAddress) {
  if (makerAddress.empty()) return std::string(ApplicationTitle) + "/" + ProgramVersion;
  return std::string(ApplicationTitle) + " " + std::string(makerAddress);
}

}  // namespace nimbalo
