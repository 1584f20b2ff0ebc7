// SPDX-License-Identifier: GPL-3.0-or-later
// The station catalogue on the shipped files: a click on the biggest region (every click
// reads the whole file again), and a find that runs through both files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/prompt.h"
#include "bench/private_home.h"
#include "config/options.h"
#include "weather/city_selection.h"

namespace nimbalo {
namespace {

class SilentPrompt : public Prompt {
 public:
  PromptResult MessageBox(const std::string&, const std::string&, PromptIcon,
                          PromptButtons) override {
    return PromptResult::Ok;
  }
};

// A private data folder with the shipped catalogue.
class CatalogueHome : public bench::PrivateHome {
 public:
  CatalogueHome() : folder(Root() + "/Nimbalo/") {
    std::filesystem::create_directories(folder);
    for (const char* name : {"nws_us.txt", "nws_int.txt"})
      std::filesystem::copy_file(std::string(NIMBALO_DATA_DIR "/") + name, folder + name);
  }
  std::string folder;
};

// The page opened on the international file, with the biggest region's index.
int OpenOnBiggestRegion(CitySelection& page) {
  Options = TOptions{};
  Options.International = true;
  page.LoadRegions();
  page.LoadControls();
  int biggest = 0;
  std::size_t most = 0;
  for (int region = 0; region < static_cast<int>(page.CityBox1.size()); ++region) {
    page.SelectRegion(region);
    page.CityBox1Click();
    if (page.CityBox2.size() > most) {
      most = page.CityBox2.size();
      biggest = region;
    }
  }
  return biggest;
}

void BM_RegionClickBiggestRegion(benchmark::State& state) {
  CatalogueHome home;
  SilentPrompt prompt;
  CitySelection page(home.folder, prompt);
  const int biggest = OpenOnBiggestRegion(page);
  for (auto _ : state) {
    page.SelectRegion(biggest);
    page.CityBox1Click();
    benchmark::DoNotOptimize(page.CityBox2.data());
  }
  state.SetLabel(page.CityBox1[static_cast<std::size_t>(biggest)] + ", " +
                 std::to_string(page.CityBox2.size()) + " stations");
}
BENCHMARK(BM_RegionClickBiggestRegion)->Unit(benchmark::kMicrosecond);

// From the biggest region's first station to a station near the end of the US file: the
// whole international file, then most of the US file, and the selection that follows.
void BM_FindAcrossBothFiles(benchmark::State& state) {
  CatalogueHome home;
  SilentPrompt prompt;
  CitySelection page(home.folder, prompt);
  const int biggest = OpenOnBiggestRegion(page);
  for (auto _ : state) {
    state.PauseTiming();
    page.CheckRadio(true);
    page.SelectRegion(biggest);
    page.CityBox1Click();
    state.ResumeTiming();
    if (page.FindNext("Cheyenne") != CitySelection::FindResult::Found) {
      state.SkipWithError("not found");
    }
    page.FindNext("");  // a new text next time
  }
}
BENCHMARK(BM_FindAcrossBothFiles)->Unit(benchmark::kMicrosecond);

// A text found nowhere: both files read and compared whole.
void BM_FindNothing(benchmark::State& state) {
  CatalogueHome home;
  SilentPrompt prompt;
  CitySelection page(home.folder, prompt);
  OpenOnBiggestRegion(page);
  for (auto _ : state) {
    benchmark::DoNotOptimize(page.FindNext("no such place"));
  }
}
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbalo
