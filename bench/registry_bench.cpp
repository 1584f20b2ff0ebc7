// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save of a realistic hkcu.reg: the settings key with its ~40 values and the
// signature list, as a user's file looks after a few months of use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/private_home.h"
#include "platform/registry.h"

namespace nimbalo {
namespace {

// Every benchmark here opens this key, and the hive writer fills it.
constexpr const char* kMainKey = "Software\\Corvane\\Nimbalo";

using bench::PrivateHome;

// Built at namespace scope, so HOME and the XDG variables point into a fresh temporary folder
// before any benchmark opens a key; its destructor removes that folder when the program ends.
const PrivateHome kHome;

// Both benchmarks call this, but the static flag lets only the first call write, so they share one
// hive and later calls return at once.
void WriteRealisticHive() {
  static bool written = false;
  if (written) return;
  written = true;
  // Every open that writes passes true as the last argument, and every open that only reads passes
  // false.
  auto key = RegKey::Open(Hive::CurrentUser, kMainKey, true);
  const char* dwords[] = {
      "SigUpdateInterval", "PersonalSigOn", "SigOnStart",        "AutoUpdateSig",
      "Cookies",           "Html",          "WeatherAutoUpdate", "UpdateInterval",
      "ConnectType",       "ProxyPort",     "StateIdx",          "CityIdx",
      "International",     "StartMin",      "LaunchStartUp",     "AutoUpdate",
      "CreatedBy",         "MailProgram",   "Measure",           "Debug",
      "ShowSigCreated",    "ShowSigCopied"};
  // Each name gets a different value: the 22 names receive 1 through 22 in order.
  std::uint32_t n = 1;
  for (const char* name : dwords)
    key->WriteDword(name, n++);
  key->WriteString("PreText", "Currently in");
  key->WriteString("SigFolder", "/home/someone/.local/share/Nimbalo/sigs/");
  key->WriteString("CookieFile", "/home/someone/.local/share/Nimbalo/cookies.txt");
  key->WriteString("PersonSig1", "FirstName LastName (someone@example.com)");
  key->WriteString("PersonSig2", "(phone: 123-123-1234 | fax: 123-234-5478 | Cell:123-345-6789 )");
  // The saved file has to carry a double quote and a backslash here.
  key->WriteString("PersonSig3", "Caf\xe9 \"quoted\" \\ backslash");
  key->WriteString("CityState", "Alabaster, Alabama");
  key->WriteString("Sig_File", "nb_html.htm");
  key->WriteString("ProxyPassword", std::string("\x8f\x12\0\xa3", 4));
  key->WriteString("ProxyUser", "user");
  key->WriteString("ProxyServer", "proxy.example.com");
  key->WriteString("StationID", "KEET");
  // 64 bytes, the same length that kFontValueSize gives to a stored font.
  key->WriteBinary("Font", std::string(64, '\x41'));
  // A second key below the main one, holding five signature entries.
  auto sigs = RegKey::Open(Hive::CurrentUser, std::string(kMainKey) + "\\Sigs", true);
  for (const char* name :
       {"nb_html.htm", "nb_text.txt", "nb_rtf.rtf", "eyes-animated.htm", "nb_centered_html.htm"}) {
    sigs->WriteString(name, std::string("Signature ") + name);
  }
  // A third, separate key, so the hive holds more than the program's own keys.
  RegKey::Open(Hive::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", true)
      ->WriteString("Nimbalo", "/usr/lib/nimbalo/nimbalo");
}

// Only the read-only Open is timed; DoNotOptimize keeps the opened key from being thrown away.
void BM_LoadHive(benchmark::State& state) {
  WriteRealisticHive();
  for (auto _ : state) {
    auto key = RegKey::Open(Hive::CurrentUser, kMainKey, false);
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(BM_LoadHive);

// The key is opened once, outside the loop. Only the first iteration changes the value, from
// nb_html.htm to nb_text.txt; every later iteration writes the same string again.
void BM_SaveOneValue(benchmark::State& state) {
  WriteRealisticHive();
  auto key = RegKey::Open(Hive::CurrentUser, kMainKey, false);
  for (auto _ : state)
    key->WriteString("Sig_File", "nb_text.txt");
}
BENCHMARK(BM_SaveOneValue);

}  // namespace
}  // namespace nimbalo
