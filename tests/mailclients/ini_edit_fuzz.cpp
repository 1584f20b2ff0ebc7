// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the key-file edits of KMail, Claws Mail and Evolution: an edit either
// finds no group, as the finder says too, or changes nothing but the lines of the keys it
// set (rewritten in place or added in one block), which then read back as set, in the group
// that is still the one found; a second edit changes nothing.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target ini_edit_fuzz
//   mkdir -p fuzz-ini && build-fuzz/tests/mailclients/ini_edit_fuzz -max_total_time=60 \
//       -dict=tests/mailclients/ini_edit_fuzz.dict fuzz-ini
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mailclients/claws_mail.h"
#include "mailclients/evolution.h"
#include "mailclients/ini_edit.h"
#include "mailclients/kmail.h"
#include "mailclients/text_lines.h"
#include "platform/trim_blanks.h"

namespace {

using namespace nimbalo;

struct Program {
  std::function<std::optional<std::string>(std::string_view)> edit;
  std::function<std::string(std::string_view)> group;  // the group the edit is for
  std::vector<IniValue> set;                           // as written
};

const Program kPrograms[] = {
    {[](std::string_view t) { return SetKMailSignature(t, " /h/$x\\y/S.txt"); },
     [](std::string_view t) { return DefaultKMailIdentity(t); },
     {{"Signature Type", "file"},
      {"Signature File", "\\s/h/$$x\\\\y/S.txt"},
      {"Signature Enabled", "true"}}},
    {[](std::string_view t) { return SetClawsSignature(t, "/h/S.txt"); },
     [](std::string_view t) { return DefaultClawsAccount(t); },
     {{"signature_type", "0"}, {"signature_path", "/h/S.txt"}, {"auto_signature", "1"}}},
    {[](std::string_view t) { return SetEvolutionSignature(t, "uid"); },
     [](std::string_view) { return std::string("Mail Identity"); },
     {{"SignatureUid", "uid"}}},
};

bool IsSetLine(const std::string& text, const std::vector<IniValue>& set) {
  for (const IniValue& v : set)
    if (text == v.key + "=" + v.value) return true;
  return false;
}

// The line was an entry of one of the keys set (KDE options and blanks aside).
bool WasEntryOf(const std::string& text, const std::vector<IniValue>& set) {
  const std::string_view line = TrimBlanks(text);
  for (const IniValue& v : set) {
    if (!line.starts_with(v.key)) continue;
    const std::string_view rest = TrimBlanks(line.substr(v.key.size()));
    if (!rest.empty() && (rest.front() == '=' || rest.starts_with("[$"))) return true;
  }
  return false;
}

// `out` is `in` with lines of set keys rewritten and `added` set lines inserted at one place.
bool OnlySetLinesChanged(const std::vector<TextLine>& in, const std::vector<TextLine>& out,
                         const std::vector<IniValue>& set) {
  if (out.size() < in.size()) return false;
  const std::size_t added = out.size() - in.size();
  for (std::size_t at = 0; at <= in.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; same && i < in.size(); ++i) {
      const TextLine& o = out[i < at ? i : i + added];
      const bool endOk = o.end == in[i].end || (added > 0 && i + 1 == at && in[i].end.empty());
      same = endOk &&
             (o.text == in[i].text || (IsSetLine(o.text, set) && WasEntryOf(in[i].text, set)));
    }
    for (std::size_t k = at; same && k < at + added; ++k)
      same = IsSetLine(out[k].text, set);
    if (same) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const Program& program : kPrograms) {
    const std::string group = program.group(text);
    const auto edited = program.edit(text);
    if (!edited) {
      const auto groups = IniText(text).Groups();
      bool known = false;
      for (const std::string& g : groups)
        known = known || g == group;
      if (known && !group.empty()) std::abort();  // found, yet not edited
      continue;
    }
    if (group.empty()) std::abort();
    if (!OnlySetLinesChanged(SplitKeepingEnds(text), SplitKeepingEnds(*edited), program.set))
      std::abort();
    if (program.group(*edited) != group) std::abort();
    const IniText again(*edited);
    for (const IniValue& v : program.set)
      if (again.Value(group, v.key) != v.value) std::abort();
    if (program.edit(*edited) != edited) std::abort();
  }
  return 0;
}
