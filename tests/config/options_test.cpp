// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/paths.h"
#include "config/ezcrypt.h"
#include "config/settings_dialog.h"
#include "platform/registry.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// Records each startup-entry request as text, so tests can check which calls SaveSettings made and
// in what order.
class RecordingRunEntry : public RunEntry {
 public:
  void AddRunEntry(const std::string& name, const std::string& command) override {
    calls += "add " + name + " " + command + ";";
  }
  void RemoveRunEntry(const std::string& name) override { calls += "remove " + name + ";"; }
  std::string calls;
};

class SettingsTest : public ::testing::Test {
 protected:
  // Points the global data and program folders at the test home, creates the templates folder
  // where Sig_File is looked up, and clears Options so nothing carries over between tests.
  void SetUp() override {
    DataFolder = home_.DataHome() + "/Nimbalo/";
    ProgramFolder = "/opt/nimbalo/";
    test::MakeFolders(DataFolder + "templates");
    Options = TOptions{};
  }
  // Settings live in a registry-style text file under the config folder; WriteHive writes its
  // header and the main key section before the given value lines.
  std::string HivePath() const { return home_.ConfigFolder() + "/nimbalo/hkcu.reg"; }
  void WriteHive(const std::string& values) {
    test::WriteFile(HivePath(),
                    "Windows Registry Editor Version 5.00\r\n\r\n"
                    "[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]\r\n" +
                        values);
  }
  RegKey MainKey() { return *RegKey::Open(Hive::CurrentUser, kMainKey, true); }
  // A dialog holding what a fresh load gives, as the settings dialog shows it.
  SettingsControls DialogFromOptions() {
    // Fields not set here keep the defaults of SettingsControls.
    SettingsControls d;
    d.UpdateBox = std::to_string(Options.UpdateInterval);
    d.ProxyPortEdit = std::to_string(Options.ProxyPort);
    d.LaunchAtStartChk = Options.LaunchStartUp;
    d.CityState = Options.CityState;
    d.StationID = Options.StationID;
    d.PreText = Options.PreText;
    return d;
  }

  test::TestHome home_;
};

TEST_F(SettingsTest, EmptyHiveGivesDefaultsAndCreatesMainKey) {
  // With no hive file, loading marks a new installation, fills defaults and creates the main key
  // without values.
  LoadSettings();
  EXPECT_TRUE(NewInstallation);
  EXPECT_EQ(Options.UpdateInterval, 10);
  EXPECT_EQ(Options.SigUpdateInterval, 5);
  EXPECT_EQ(Options.ProxyPort, 8080);
  EXPECT_EQ(Options.Measure, 3);
  EXPECT_TRUE(Options.WeatherAutoUpdate && Options.AutoUpdateSig && Options.SigOnStart &&
              Options.Cookies && Options.LaunchStartUp && Options.AutoUpdate && Options.CreatedBy &&
              Options.Html);
  EXPECT_FALSE(Options.International || Options.PersonalSigOn || Options.Debug || Options.StartMin);
  EXPECT_EQ(Options.CityState, "Alabaster, Alabama");
  EXPECT_EQ(Options.StationID, "KEET");
  EXPECT_EQ(Options.SigFolder, DataFolder + "sigs/");
  EXPECT_EQ(Options.CookieFile, DataFolder + "cookies.txt");
  EXPECT_EQ(Options.Sig_File, "nb_html.htm");
  EXPECT_EQ(Options.PreText, "Currently in");
  EXPECT_EQ(Options.UpdateCheckDate, ShortDateToday());
  EXPECT_EQ(Options.Font, nullptr);

  const std::string hive = test::ReadFile(HivePath());
  EXPECT_NE(hive.find("[HKEY_CURRENT_USER\\Software\\Corvane\\Nimbalo]"), std::string::npos);
  EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, kMainKey, false)->ValueNames().empty());
}

TEST_F(SettingsTest, WrongTypeEndsReadingAndKeepsLaterDefaults) {
  // Values are read in a fixed order; UpdateInterval stored as a string instead of a dword stops
  // the reading there, so ConnectType and Measure keep their defaults although the hive holds
  // them.
  WriteHive(
      "\"PreText\"=\"Now in\"\r\n"
      "\"CityState\"=\"Springfield, Illinois\"\r\n"
      "\"WeatherAutoUpdate\"=dword:00000000\r\n"
      "\"UpdateInterval\"=\"15\"\r\n"
      "\"ConnectType\"=dword:00000002\r\n"
      "\"Measure\"=dword:00000001\r\n");
  LoadSettings();
  EXPECT_FALSE(NewInstallation);
  EXPECT_EQ(Options.PreText, "Now in");
  EXPECT_EQ(Options.CityState, "Springfield, Illinois");
  EXPECT_FALSE(Options.WeatherAutoUpdate);  // read before the mismatch
  EXPECT_EQ(Options.UpdateInterval, 10);
  EXPECT_EQ(Options.ConnectType, 0);
  EXPECT_EQ(Options.Measure, 3);
}

TEST_F(SettingsTest, ValueForms) {
  RegKey key = MainKey();
  // Measure 259 loads as 3, a nonzero Html dword as true, and ProxyPort 0xFFFFFFFF as -1, its bits
  // taken as a signed 32-bit value.
  key.WriteDword("Measure", 259);
  key.WriteDword("Html", 7);
  key.WriteDword("ProxyPort", 0xFFFFFFFFu);
  key.WriteExpandString("PersonSig3", "%HOME%\\x");
  // The zero byte sits at index 6 of the 11 bytes; loading keeps only what comes before it.
  key.WriteString("CityState", std::string("Z\xFCrich\0tail", 11));
  // Sig_File must name a file in the templates folder; a missing one loads as the default while
  // the stored value stays.
  key.WriteString("Sig_File", "gone.htm");
  key.WriteString("StationID", "LSZH");
  LoadSettings();
  EXPECT_EQ(Options.Measure, 3);
  EXPECT_TRUE(Options.Html);
  EXPECT_EQ(Options.ProxyPort, -1);
  EXPECT_EQ(Options.PersonSig3, "%HOME%\\x");  // not expanded
  EXPECT_EQ(Options.CityState, "Z\xFCrich");   // up to the first zero byte
  EXPECT_EQ(Options.Sig_File, "nb_html.htm");  // the template does not exist
  EXPECT_EQ(MainKey().Read("Sig_File")->Data, "gone.htm");
  EXPECT_EQ(Options.StationID, "LSZH");

  test::WriteFile(DataFolder + "templates/mine.htm", "x");
  MainKey().WriteString("Sig_File", "mine.htm");
  LoadSettings();
  EXPECT_EQ(Options.Sig_File, "mine.htm");
  // A name is program text; its file on disk has the UTF-8 name.
  test::WriteFile(DataFolder + "templates/Caf\xC3\xA9.htm", "x");
  // The stored name has the single byte 0xE9 while the file on disk uses the two-byte UTF-8 form
  // 0xC3 0xA9, so the name is converted before the file is looked for.
  MainKey().WriteString("Sig_File", "Caf\xE9.htm");
  LoadSettings();
  EXPECT_EQ(Options.Sig_File, "Caf\xE9.htm");
}

TEST_F(SettingsTest, FontValue) {
  StoredFont font;
  font.FaceName = "Georgia";
  font.Color = 0x0000FF;
  MainKey().WriteBinary("Font", EncodeFontValue(font));
  MainKey().WriteString("StationID", "EGLL");
  LoadSettings();
  ASSERT_NE(Options.Font, nullptr);
  EXPECT_EQ(Options.Font->FaceName, "Georgia");
  EXPECT_EQ(Options.Font->Color, 0x0000FFu);
  const auto first_font = Options.Font;

  // A 20-byte value leaves Options.Font as the earlier load set it, and reading goes on to
  // StationID.
  MainKey().WriteBinary("Font", std::string(20, '\1'));  // too short: ignored
  LoadSettings();
  EXPECT_EQ(Options.Font, first_font);  // kept from the earlier load
  EXPECT_EQ(Options.StationID, "EGLL");

  // A 65-byte value stops the reading before StationID, which falls back to KEET, while
  // Options.Font still holds Georgia.
  MainKey().WriteBinary("Font", std::string(65, '\1'));  // too long: ends the reading
  LoadSettings();
  EXPECT_EQ(Options.StationID, "KEET");
  EXPECT_EQ(Options.Font->FaceName, "Georgia");
}

TEST_F(SettingsTest, SaveWritesControlsAndSkipsInvalidFields) {
  LoadSettings();
  MainKey().WriteDword("UpdateInterval", 30);
  MainKey().WriteDword("ProxyPort", 3128);
  MainKey().WriteString("SigFolder", "/kept/");
  test::WriteFile(home_.Root() + "/quotes.txt", "q");

  // Zero, non-digits, empty text, a sign and a value past 2147483647 are all rejected, keeping the
  // stored 30; an empty port and a missing signature folder are skipped likewise, while an
  // existing cookie file path is saved.
  for (const char* interval : {"0", "abc", "", "-5", "2147483648"}) {
    SettingsControls d = DialogFromOptions();
    d.UpdateBox = interval;
    d.ProxyPortEdit = "";
    d.SigFolderEdit = home_.Root() + "/does-not-exist/";
    d.CookieFileEdit = home_.Root() + "/quotes.txt";
    // Spinner and combo values are stored as their 32-bit bits, so -2 becomes 0xFFFFFFFE and -1
    // becomes 0xFFFFFFFF.
    d.UpDown1 = -2;
    d.USRadio = false;
    d.MetricRadio = true;
    d.CityBox2 = -1;
    RecordingRunEntry run;
    SaveSettings(d, run);
    // The startup box matches Options.LaunchStartUp, so no run-entry call is made.
    EXPECT_EQ(run.calls, "");
    RegKey key = MainKey();
    EXPECT_EQ(key.Read("UpdateInterval")->AsDword(), 30u) << interval;
    EXPECT_EQ(key.Read("ProxyPort")->AsDword(), 3128u);
    EXPECT_EQ(key.Read("SigFolder")->Data, "/kept/");
    EXPECT_EQ(key.Read("CookieFile")->Data, home_.Root() + "/quotes.txt");
    EXPECT_EQ(key.Read("SigUpdateInterval")->AsDword(), 0xFFFFFFFEu);
    EXPECT_EQ(key.Read("Measure")->AsDword(), 2u);
    EXPECT_EQ(key.Read("CityIdx")->AsDword(), 0xFFFFFFFFu);
    // Sig_File, Debug and Font are left unwritten by SaveSettings.
    EXPECT_FALSE(key.ValueExists("Sig_File"));
    EXPECT_FALSE(key.ValueExists("Debug"));
    EXPECT_FALSE(key.ValueExists("Font"));
  }

  SettingsControls d = DialogFromOptions();
  d.UpdateBox = "007";
  d.ProxyPortEdit = "8888";
  d.SigFolderEdit = home_.Root();
  // The temporary run entry lives until the end of the full expression, long enough for the call.
  SaveSettings(d, *std::make_unique<RecordingRunEntry>());
  // 007 loads as 7, and with the radio buttons as DialogFromOptions leaves them, Measure stays 3.
  LoadSettings();
  EXPECT_EQ(Options.UpdateInterval, 7);
  EXPECT_EQ(Options.ProxyPort, 8888);
  EXPECT_EQ(Options.SigFolder, home_.Root());
  EXPECT_EQ(Options.Measure, 3);
}

TEST_F(SettingsTest, WindUnitDefaultsToKnotsAndSurvivesSaveAndLoad) {
  LoadSettings();
  EXPECT_EQ(Options.WindUnit, kWindKnots);
  // Each unit, saved with the metric option chosen, must reach the registry, Options and the
  // controls from ControlsFromOptions unchanged.
  for (const std::int32_t unit : {kWindKilometresPerHour, kWindMetresPerSecond, kWindKnots}) {
    SettingsControls d = DialogFromOptions();
    d.MetricRadio = true;
    d.WindUnitBox = unit;
    SaveSettings(d, *std::make_unique<RecordingRunEntry>());
    LoadSettings();
    EXPECT_EQ(MainKey().Read("WindUnit")->AsDword(), static_cast<std::uint32_t>(unit));
    EXPECT_EQ(Options.WindUnit, unit);
    EXPECT_EQ(ControlsFromOptions().WindUnitBox, unit);
  }
}

// On for new installations and for older ones that never stored it.
TEST_F(SettingsTest, TrayTemperatureIsOnUnlessTurnedOff) {
  LoadSettings();
  EXPECT_TRUE(Options.TrayTemperature);
  WriteHive("\"CityState\"=\"Paris\"\r\n\"Measure\"=dword:00000002\r\n");
  LoadSettings();
  EXPECT_FALSE(NewInstallation);
  EXPECT_TRUE(Options.TrayTemperature);
  EXPECT_TRUE(ControlsFromOptions().TrayTemperatureChk);
  // Both states are written as dword 0 or 1 and read back the same through Options and the dialog.
  for (const bool on : {false, true}) {
    SettingsControls d = DialogFromOptions();
    d.TrayTemperatureChk = on;
    SaveSettings(d, *std::make_unique<RecordingRunEntry>());
    LoadSettings();
    EXPECT_EQ(MainKey().Read("TrayTemperature")->AsDword(), on ? 1u : 0u);
    EXPECT_EQ(Options.TrayTemperature, on);
    EXPECT_EQ(ControlsFromOptions().TrayTemperatureChk, on);
  }
}

TEST_F(SettingsTest, EveryPasswordSurvivesSaveAndLoad) {
  // Find a password whose enciphered form holds a zero byte.
  std::string tricky;
  // Tries two-byte passwords of nonzero bytes until one enciphers to text holding a zero byte;
  // since loaded strings end at their first zero, this checks that the password keeps its full
  // length.
  for (int a = 1; a < 256 && tricky.empty(); ++a) {
    for (int b = 1; b < 256; ++b) {
      const std::string candidate{static_cast<char>(a), static_cast<char>(b)};
      if (EncryptText(candidate, kPasswordKey).find('\0') != std::string::npos) {
        tricky = candidate;
        break;
      }
    }
  }
  ASSERT_FALSE(tricky.empty());
  for (const std::string& password : {tricky, std::string("plain pa\xDF")}) {
    SettingsControls d = DialogFromOptions();
    d.ProxyPass = password;
    RecordingRunEntry run;
    SaveSettings(d, run);
    LoadSettings();
    // Options.ProxyPassword holds the enciphered form, so it is decrypted before comparing.
    EXPECT_EQ(DecryptText(Options.ProxyPassword, kPasswordKey), password);
  }
}

TEST_F(SettingsTest, RunEntryFollowsCheckBoxEvenWhenWritingFails) {
  LoadSettings();
  ASSERT_TRUE(Options.LaunchStartUp);
  SettingsControls d = DialogFromOptions();
  RecordingRunEntry run;
  SaveSettings(d, run);
  EXPECT_EQ(run.calls, "");  // unchanged: nothing to do
  d.LaunchAtStartChk = false;
  SaveSettings(d, run);
  EXPECT_EQ(run.calls, "remove Nimbalo;");

  // Options now says the entry is off while the box is on, so SaveSettings must ask to add it.
  Options.LaunchStartUp = false;
  d.LaunchAtStartChk = true;
  run.calls.clear();
  // A file in place of the settings folder makes every write fail.
  std::filesystem::remove_all(home_.ConfigFolder() + "/nimbalo");
  test::WriteFile(home_.ConfigFolder() + "/nimbalo", "");
  EXPECT_THROW(SaveSettings(d, run), RegistryError);
  // The entry is still added although the save throws, with the command built from ProgramFolder.
  EXPECT_EQ(run.calls, "add Nimbalo /opt/nimbalo/nimbalo;");
}

TEST_F(SettingsTest, SaveKilledMidwayKeepsEveryOldValue) {
  LoadSettings();
  const SettingsControls old_values = DialogFromOptions();
  RecordingRunEntry run;
  SaveSettings(old_values, run);
  // This size, after saving the old values, is the base the limits below are counted from.
  const auto old_size = std::filesystem::file_size(HivePath());

  SettingsControls new_values = old_values;
  new_values.UpDown1 = 7;  // the first value written
  new_values.PersonSig1Edit = std::string(300, 'x');
  new_values.USRadio = true;  // "Measure", the last one
  // Killed when the hive file first grows past the limit (at once, midway or near the end),
  // or that write fails as on a full disk.
  for (const std::uintmax_t limit : {old_size, old_size + 150, old_size + 299}) {
    const auto killed = test::RunWithFileSizeLimit(limit, test::SizeFault::Kill, [&] {
      SaveSettings(new_values, run);
      return 0;
    });
    ASSERT_TRUE(killed.killed) << limit;
    const auto full = test::RunWithFileSizeLimit(limit, test::SizeFault::DiskFull, [&] {
      try {
        SaveSettings(new_values, run);
      } catch (const RegistryError& error) {
        // Every disk-full run must fail on SigUpdateInterval, the first value written, and loading
        // after either fault must still give every old value.
        return error.what() == std::string("Failed to set data for 'SigUpdateInterval'") ? 1 : 2;
      }
      return 0;
    });
    EXPECT_EQ(full.code, 1) << limit;
    LoadSettings();
    EXPECT_EQ(Options.SigUpdateInterval, 5) << limit;
    EXPECT_EQ(Options.PersonSig1, old_values.PersonSig1Edit) << limit;
    EXPECT_EQ(Options.Measure, 3) << limit;
  }
  // Without a limit the same save lands: UpDown1 of 7 becomes SigUpdateInterval and the US radio
  // gives Measure 1.
  SaveSettings(new_values, run);
  LoadSettings();
  EXPECT_EQ(Options.SigUpdateInterval, 7);
  EXPECT_EQ(Options.Measure, 1);
}

TEST_F(SettingsTest, SaveSigFileWritesOnlyThatValue) {
  Options.Sig_File = "nb_text.txt";
  // Only Sig_File is written, leaving the key with that one value.
  SaveSigFile();
  const RegKey key = MainKey();
  EXPECT_EQ(key.Read("Sig_File")->Data, "nb_text.txt");
  EXPECT_EQ(key.ValueNames().size(), 1u);
}

TEST_F(SettingsTest, GarbledHiveIsSetAsideAndDefaultsLoad) {
  // The file breaks off inside the key name, so it cannot be parsed.
  test::WriteFile(HivePath(), "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\So");
  LoadSettings();
  EXPECT_TRUE(NewInstallation);
  EXPECT_EQ(Options.StationID, "KEET");
  bool set_aside = false;
  // The garbled hive is moved to a name starting with hkcu.reg., lock files aside, and a fresh
  // main key is created.
  for (const auto& entry : std::filesystem::directory_iterator(home_.ConfigFolder() + "/nimbalo")) {
    if (entry.path().filename().string().find("hkcu.reg.") == 0 &&
        entry.path().filename().string().find(".lock") == std::string::npos) {
      set_aside = true;
    }
  }
  EXPECT_TRUE(set_aside);
  EXPECT_TRUE(RegKey::Open(Hive::CurrentUser, kMainKey, false).has_value());
}

}  // namespace
}  // namespace nimbalo
