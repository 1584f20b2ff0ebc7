// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " City Selection " page as the user meets it: a click on the
// biggest region of the shipped catalogue, the station list refilled on the screen, and a
// find through both files. Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <filesystem>
#include <string>

#include "base/paths.h"
#include "bench/private_home.h"
#include "config/options.h"
#include "ui/settings_page_city.h"

namespace nimbalo {
namespace {

class CatalogueHome : public bench::PrivateHome {
 public:
  CatalogueHome() {
    DataFolder = Root() + "/Nimbalo/";
    std::filesystem::create_directories(DataFolder);
    for (const char* name : {"nws_us.txt", "nws_int.txt"})
      std::filesystem::copy_file(std::string(NIMBALO_DATA_DIR "/") + name, DataFolder + name);
  }
};

// The page on the international file and the row of its biggest region.
int OpenOnBiggestRegion(TCityPage& page) {
  Options = TOptions{};
  Options.International = true;
  page.LoadRegions();
  page.LoadControls();
  page.show();
  int biggest = 0;
  int most = 0;
  for (int row = 0; row < page.CityBox1->count(); ++row) {
    page.CityBox1->setCurrentRow(row);
    if (page.CityBox2->count() > most) {
      most = page.CityBox2->count();
      biggest = row;
    }
  }
  return biggest;
}

void BM_PageRegionClickBiggestRegion(benchmark::State& state) {
  CatalogueHome home;
  TCityPage page;
  const int biggest = OpenOnBiggestRegion(page);
  for (auto _ : state) {
    // Another region first, so that each click really changes the region.
    state.PauseTiming();
    page.CityBox1->setCurrentRow(biggest == 0 ? 1 : 0);
    state.ResumeTiming();
    page.CityBox1->setCurrentRow(biggest);
    QApplication::processEvents();
  }
  state.SetLabel(page.CityBox1->item(biggest)->text().toStdString() + ", " +
                 std::to_string(page.CityBox2->count()) + " stations");
}
BENCHMARK(BM_PageRegionClickBiggestRegion)->Unit(benchmark::kMicrosecond);

void BM_PageFindAcrossBothFiles(benchmark::State& state) {
  CatalogueHome home;
  TCityPage page;
  const int biggest = OpenOnBiggestRegion(page);
  for (auto _ : state) {
    state.PauseTiming();
    page.IntRadioBut->setChecked(true);
    page.CityBox1->setCurrentRow(biggest);
    page.FindEdit->setText(QStringLiteral("Cheyenne"));
    page.City.FindNext("");  // so that the text counts as new
    state.ResumeTiming();
    page.FindNextClick();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_PageFindAcrossBothFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nimbalo

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
