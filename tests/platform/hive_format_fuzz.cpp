// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the hive reader: any text either fails to parse or reads as a hive
// that the store writes back as text which reads the same again.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target hive_format_fuzz
//   mkdir -p fuzz-hive && cp tests/platform/data/*.reg fuzz-hive/
//   build-fuzz/tests/platform/hive_format_fuzz -max_total_time=60 \
//       -dict=tests/platform/hive_format_fuzz.dict fuzz-hive
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/hive_format.h"

namespace {

using nimbalo::hive::HiveData;

bool SameHive(const HiveData& a, const HiveData& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || x->second.path != y->second.path) return false;
    const auto& xv = x->second.values;
    const auto& yv = y->second.values;
    if (xv.size() != yv.size()) return false;
    for (std::size_t i = 0; i < xv.size(); ++i) {
      if (xv[i].first != yv[i].first || xv[i].second.Type != yv[i].second.Type ||
          xv[i].second.Data != yv[i].second.Data)
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto hive : {nimbalo::Hive::CurrentUser, nimbalo::Hive::ClassesRoot}) {
    std::size_t line = 0;
    const auto parsed = nimbalo::hive::ParseHive(text, hive, line);
    if (!parsed) {
      if (line == 0 || line > size + 1) std::abort();  // the line named must exist
      continue;
    }
    const std::string written = nimbalo::hive::FormatHive(*parsed, hive);
    const auto again = nimbalo::hive::ParseHive(written, hive, line);
    if (!again || !SameHive(*parsed, *again)) std::abort();
    if (nimbalo::hive::FormatHive(*again, hive) != written) std::abort();
  }
  return 0;
}
