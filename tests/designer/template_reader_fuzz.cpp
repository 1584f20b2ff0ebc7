// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the template reader: any text, read as an HTML and as a text
// template, then shown and written back as the designer would.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target template_reader_fuzz
//   mkdir -p fuzz-templates && cp data/templates/*.htm data/templates/*.txt fuzz-templates/
//   build-fuzz/tests/designer/template_reader_fuzz -max_total_time=300 \
//       -dict=tests/designer/template_reader_fuzz.dict fuzz-templates
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/paths.h"
#include "designer/design_preview.h"
#include "designer/template_document.h"
#include "designer/template_reader.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbalo;
  // Pictures are looked up here; nothing is ever written.
  DataFolder = "/nonexistent-nimbalo-fuzz/";
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto lines = SplitLines(text);
  const PreviewSamples samples{"W", "C", "S", "P1", "P2", "P3"};
  for (const char* name : {"fuzz.htm", "fuzz.txt"}) {
    TSig sig;
    TDesignerState state;
    ShownFlags shown;
    ReadTemplate(name, lines, sig, state, shown);
    for (const std::int32_t number : sig.Order) {
      if (number < 0 || number > 9) std::abort();
    }
    if (sig.SoundMode < 0 || sig.SoundMode > 2 || (sig.SoundForever != 0 && sig.SoundForever != 1))
      std::abort();
    if (sig.SoundMode == 2 && sig.SoundFile.empty()) std::abort();
    // A picture is a file of the images folder itself.
    if (!state.PicturePath.empty() &&
        (state.PicturePath.rfind(ImagesFolder(), 0) != 0 ||
         state.PicturePath.find('/', ImagesFolder().size()) != std::string::npos))
      std::abort();

    const auto preview = StoredTemplatePreview(lines, samples, !state.TextMode);
    if (preview.size() != lines.size()) std::abort();
    BuildDesignPreview(sig, state, shown, AlignmentOf(sig.Alignment), samples);
    const auto html = HtmlTemplateLines(sig, shown, "p.png", "now", "name");
    const auto plain = TextTemplateLines(sig, shown);
    if (html.size() < 22 || plain.size() > 7) std::abort();
  }
  return 0;
}
