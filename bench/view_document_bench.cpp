// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML view's preparation of a document (PrepareViewDocument) over templates whose "<"
// start no tag, each shape repeated to the size given in KiB: "<a " (no ">" follows),
// "</b" (one attribute name runs on to the end) and an attribute whose quote never closes.
// A 4 MiB template must be ready well within a second. Next to it, a well-formed template
// of the same size.
#include <benchmark/benchmark.h>

#include <string>

#include "designer/view_document.h"

namespace nimbalo {
namespace {

std::string Repeated(const std::string& piece, std::size_t size) {
  std::string text;
  text.reserve(size + piece.size());
  while (text.size() < size)
    text += piece;
  return text;
}

void Prepare(benchmark::State& state, const std::string& piece) {
  const std::string html = Repeated(piece, static_cast<std::size_t>(state.range(0)) * 1024);
  for (auto _ : state)
    benchmark::DoNotOptimize(PrepareViewDocument(html));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}

void BM_UnclosedTags(benchmark::State& state) {
  Prepare(state, "<a ");
}
void BM_RunawayAttributeName(benchmark::State& state) {
  Prepare(state, "</b");
}
void BM_UnclosedQuotes(benchmark::State& state) {
  Prepare(state, "<a x='<b y=\"");
}
void BM_WellFormed(benchmark::State& state) {
  Prepare(state,
          "<TD BGCOLOR=\"FFFFEE\"><FONT FACE=\"Arial\" COLOR=\"000080\" "
          "STYLE=\"color: 333333; font-size: 10pt\">weather</FONT><BR>\r\n</TD>\r\n");
}

// 64 KiB, 256 KiB and 4 MiB.
BENCHMARK(BM_UnclosedTags)->Arg(64)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunawayAttributeName)->Arg(64)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedQuotes)->Arg(64)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WellFormed)->Arg(64)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbalo
