// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the HTML view's preparation of a document: the tag reader, which
// remembers where earlier reads found no tag, must read every "<" as a reader that starts
// afresh does, whatever the order of the reads; and the preparation must take any text.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target view_document_fuzz
//   mkdir -p fuzz-view && cp data/templates/*.htm fuzz-view/
//   build-fuzz/tests/designer/view_document_fuzz -max_total_time=600 \
//       -dict=tests/designer/template_reader_fuzz.dict fuzz-view
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/paths.h"
#include "designer/html_tag_reader.h"
#include "designer/view_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbalo;
  DataFolder = "/nonexistent-nimbalo-fuzz/";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] == '<') starts.push_back(i);
  }
  // Forwards, as the view reads; then from the end, so that reads land inside the stretches
  // of later failures and successes.
  HtmlTagReader forwards(text);
  HtmlTagReader backwards(text);
  for (std::size_t n = 0; n < starts.size(); ++n) {
    const std::size_t at = starts[n];
    const std::size_t back = starts[starts.size() - 1 - n];
    if (forwards.Read(at) != HtmlTagReader(text).Read(at)) std::abort();
    if (backwards.Read(back) != HtmlTagReader(text).Read(back)) std::abort();
  }
  const ViewDocument doc = PrepareViewDocument(text);
  if (doc.Html.size() > 2 * size + 32 * doc.Pictures.size()) std::abort();
  return 0;
}
