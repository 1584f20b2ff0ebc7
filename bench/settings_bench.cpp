// SPDX-License-Identifier: GPL-3.0-or-later
// LoadSettings and SaveSettings over a realistic hkcu.reg, in a private HOME.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "base/paths.h"
#include "bench/private_home.h"
#include "config/options.h"

namespace nimbalo {
namespace {

// A private HOME with the data folder the settings refer to.
class SettingsHome : public bench::PrivateHome {
 public:
  // The trailing slash lets DataFolder + "templates" name a subfolder, and that folder must exist
  // before the settings are loaded.
  SettingsHome() {
    DataFolder = Root() + "/.local/share/Nimbalo/";
    std::filesystem::create_directories(DataFolder + "templates");
  }
};

// Both overrides do nothing, so the RunEntry calls that SaveSettings makes change nothing outside
// the private home.
class NoRunEntry : public RunEntry {
 public:
  void AddRunEntry(const std::string&, const std::string&) override {}
  void RemoveRunEntry(const std::string&) override {}
};

SettingsControls SampleDialog() {
  SettingsControls d;
  d.UpdateBox = "15";
  d.ProxyPortEdit = "3128";
  d.PersonSig1Edit = "Jane Doe (jane.doe@example.com)";
  d.PersonSig2Edit = "(phone: 555-0100)";
  d.CityState = "Alabaster, Alabama";
  d.StationID = "KEET";
  d.PreText = "Currently in";
  d.ProxyPass = "secret";
  d.Font = std::make_shared<StoredFont>();
  d.Font->FaceName = "Verdana";
  return d;
}

// One save before the loop leaves a file written by SaveSettings itself, so each timed
// LoadSettings reads that file; StationID is kept alive so the load cannot be dropped.
void BM_LoadSettings(benchmark::State& state) {
  SettingsHome home;
  NoRunEntry run;
  LoadSettings();
  SaveSettings(SampleDialog(), run);
  for (auto _ : state) {
    LoadSettings();
    benchmark::DoNotOptimize(Options.StationID);
  }
}
BENCHMARK(BM_LoadSettings);

// The same dialog values are saved on every iteration, and the time is reported in milliseconds.
void BM_SaveSettings(benchmark::State& state) {
  SettingsHome home;
  NoRunEntry run;
  LoadSettings();
  const SettingsControls dialog = SampleDialog();
  for (auto _ : state)
    SaveSettings(dialog, run);
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace nimbalo
