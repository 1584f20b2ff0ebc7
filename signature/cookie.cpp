// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/cookie.h"

#include <random>

#include "signature/template_files.h"

namespace nimbalo {

std::string PickCookie(const std::string& path, std::string* whyNot) {
  const auto bytes = ReadFileBytes(path, whyNot);
  const auto lines = bytes ? SplitLines(*bytes) : std::vector<std::string>();
  // This return also keeps the distribution from getting a maximum of size()-1, which would wrap
  // around when there are no lines.
  if (lines.empty()) return {};
  // One generator for the whole process, seeded once on first use and shared by every call.
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
  return lines[pick(random)];
}

}  // namespace nimbalo
