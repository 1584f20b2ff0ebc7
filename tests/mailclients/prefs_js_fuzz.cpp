// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the prefs.js edit: every line keeps its place and bytes unless it was
// one of the signature lines, which is then the set line of its kind; each missing one is
// added at the end; the three set lines are all there; a second edit changes nothing.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target prefs_js_fuzz
//   mkdir -p fuzz-prefs && build-fuzz/tests/mailclients/prefs_js_fuzz -max_total_time=60 \
//       -dict=tests/mailclients/prefs_js_fuzz.dict fuzz-prefs
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mailclients/prefs_js.h"
#include "mailclients/text_lines.h"

namespace {

using namespace nimbalo;

constexpr const char* kSig = "/h/\"q\"\\/S.htm";
constexpr const char* kRelative = "[ProfD]../S.htm";

bool Has(const std::string& line, std::string_view piece) {
  return line.find(piece) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto edited = SetSignaturePrefs(text, kSig, kRelative);
  const std::vector<TextLine> in = SplitKeepingEnds(text);
  if (!edited) {
    if (!in.empty()) std::abort();
    return 0;
  }
  const std::vector<std::string> set = {kAttachSignatureOn, SigFileLine(kSig),
                                        RelativeLine(kRelative)};
  const std::vector<TextLine> out = SplitKeepingEnds(*edited);
  if (out.size() < in.size() || out.size() > in.size() + 3) std::abort();
  for (std::size_t i = 0; i < in.size(); ++i) {
    const bool lastGotAnEnd = i + 1 == in.size() && in[i].end.empty() && out.size() > in.size();
    if (out[i].end != in[i].end && !lastGotAnEnd) std::abort();
    if (out[i].text == in[i].text) continue;
    const bool wasSignatureLine = Has(in[i].text, kAttachSignatureOff) ||
                                  Has(in[i].text, kSigFilePrefix) ||
                                  Has(in[i].text, kRelativePrefix);
    if (!wasSignatureLine ||
        (out[i].text != set[0] && out[i].text != set[1] && out[i].text != set[2]))
      std::abort();
  }
  std::vector<bool> present(set.size(), false);
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (std::size_t s = 0; s < set.size(); ++s) {
      const bool is = s == 0 ? Has(out[i].text, set[s]) : out[i].text == set[s];
      if (!is) continue;
      if (i >= in.size() && present[s]) std::abort();  // added although there
      present[s] = true;
    }
    if (i >= in.size() && out[i].text != set[0] && out[i].text != set[1] && out[i].text != set[2])
      std::abort();
  }
  for (const bool p : present)
    if (!p) std::abort();
  if (SetSignaturePrefs(*edited, kSig, kRelative) != edited) std::abort();
  return 0;
}
