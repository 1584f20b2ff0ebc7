// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the mutt edit: read back as mutt reads it, the edited file sets the
// signature at the same places, each to the file given, and, with those assignments taken
// out, is the user's file with its own taken out, save for the one line added at the end;
// a second edit changes nothing.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target mutt_fuzz
//   mkdir -p fuzz-mutt && build-fuzz/tests/mailclients/mutt_fuzz -max_total_time=60 \
//       -dict=tests/mailclients/mutt_fuzz.dict fuzz-mutt
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mailclients/mutt.h"
#include "mailclients/muttrc_syntax.h"

namespace {

using namespace nimbalo;

constexpr const char* kSig = "/h/a \"b\"/$x/`c`/d\\e;#f/S.txt";

std::string WithoutAssignments(std::string_view text, const MuttAssignments& found) {
  std::string out;
  std::size_t copied = 0;
  for (const auto& [begin, end] : found.spans) {
    out.append(text.substr(copied, begin - copied));
    copied = end;
  }
  return out.append(text.substr(copied));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string line = MuttSignatureLine(kSig);
  const std::string_view assignment = std::string_view(line).substr(4);
  const MuttAssignments before = FindMuttAssignments(text, "signature");
  const std::string edited = SetMuttSignature(text, kSig);
  const MuttAssignments after = FindMuttAssignments(edited, "signature");

  if (after.overridden) std::abort();  // the signature is set last
  const std::size_t added = before.overridden ? 1 : 0;
  if (after.spans.size() != before.spans.size() + added) std::abort();
  for (const auto& [begin, end] : after.spans)
    if (std::string_view(edited).substr(begin, end - begin) != assignment) std::abort();

  const std::string kept = WithoutAssignments(edited, after);
  const std::string original = WithoutAssignments(text, before);
  if (kept.compare(0, original.size(), original) != 0) std::abort();
  std::string rest = kept.substr(original.size());
  if (added == 1) {
    // What is left of the added line: "set " after the line ends it needs.
    if (!rest.ends_with("set \n") && !rest.ends_with("set \r\n") && !rest.ends_with("set \r"))
      std::abort();
    rest.erase(rest.rfind("set "), 4);
  }
  if (rest.size() > 6 || rest.find_first_not_of("\r\n") != std::string::npos) std::abort();
  if (added == 0 && !rest.empty()) std::abort();
  if (SetMuttSignature(edited, kSig) != edited) std::abort();
  return 0;
}
