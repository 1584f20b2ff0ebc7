// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/options.h"

#include <ctime>
#include <functional>
#include <variant>
#include <vector>

#include "base/myutil.h"
#include "base/paths.h"
#include "config/ezcrypt.h"
#include "platform/autostart.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "platform/registry.h"

namespace nimbalo {

// Shared by every reader of settings; LoadSettings resets it to the TOptions defaults on each call
// and carries only Font over.
TOptions Options;
// Set true at the start of every load, then replaced by whether "CityState" exists once the key
// opens, so it stays true when the key cannot be opened; AddRunEntryAtStart reads it.
bool NewInstallation = false;

namespace {

// One stored setting in reading order. A text setting reads REG_SZ or REG_EXPAND_SZ, the
// others REG_DWORD.
using Field = std::variant<bool TOptions::*, std::int32_t TOptions::*, std::uint8_t TOptions::*,
                           std::string TOptions::*>;
// Pairs a value name with the member it fills; which variant alternative the member pointer is
// decides the registry type ReadSetting accepts and how it converts the data.
struct Setting {
  const char* name;
  Field field;
};

// Steps between the groups of values: the default-template check and the "Font" value.
enum class Step { SigFileCheck, Font };
using ReadItem = std::variant<Setting, Step>;

// Built once, on the first call. Order matters: a type mismatch stops the reading, so every entry
// after it keeps its default; Sig_File is read before the template check that may reset it, and
// Font sits between the signature and weather groups.
const std::vector<ReadItem>& ReadingOrder() {
  static const std::vector<ReadItem> order = {
      Setting{"PreText", &TOptions::PreText},
      Setting{"Html", &TOptions::Html},
      Setting{"MailProgram", &TOptions::MailProgram},
      Setting{"SigUpdateInterval", &TOptions::SigUpdateInterval},
      Setting{"SigFolder", &TOptions::SigFolder},
      Setting{"CookieFile", &TOptions::CookieFile},
      Setting{"Cookies", &TOptions::Cookies},
      Setting{"PersonalSigOn", &TOptions::PersonalSigOn},
      Setting{"SigOnStart", &TOptions::SigOnStart},
      Setting{"PersonSig1", &TOptions::PersonSig1},
      Setting{"PersonSig2", &TOptions::PersonSig2},
      Setting{"PersonSig3", &TOptions::PersonSig3},
      Setting{"AutoUpdateSig", &TOptions::AutoUpdateSig},
      Setting{"CityState", &TOptions::CityState},
      Setting{"Sig_File", &TOptions::Sig_File},
      Step::SigFileCheck,
      Step::Font,
      Setting{"WeatherAutoUpdate", &TOptions::WeatherAutoUpdate},
      Setting{"UpdateInterval", &TOptions::UpdateInterval},
      Setting{"ConnectType", &TOptions::ConnectType},
      Setting{"ProxyPort", &TOptions::ProxyPort},
      Setting{"ProxyPassword", &TOptions::ProxyPassword},
      Setting{"ProxyUser", &TOptions::ProxyUser},
      Setting{"ProxyServer", &TOptions::ProxyServer},
      Setting{"StateIdx", &TOptions::StateIdx},
      Setting{"CityIdx", &TOptions::CityIdx},
      Setting{"International", &TOptions::International},
      Setting{"StationID", &TOptions::StationID},
      Setting{"Debug", &TOptions::Debug},
      Setting{"StartMin", &TOptions::StartMin},
      Setting{"LaunchStartUp", &TOptions::LaunchStartUp},
      Setting{"AutoUpdate", &TOptions::AutoUpdate},
      Setting{"CreatedBy", &TOptions::CreatedBy},
      Setting{"Measure", &TOptions::Measure},
      Setting{"WindUnit", &TOptions::WindUnit},
      Setting{"TrayTemperature", &TOptions::TrayTemperature},
  };
  return order;
}

// Reads one setting when it exists. False on a type mismatch, which ends the reading.
bool ReadSetting(const RegKey& key, const Setting& setting) {
  // A missing value leaves the member at its current default, and reading goes on.
  const auto value = key.Read(setting.name);
  if (!value) return true;
  const bool is_text = value->Type == RegType::Sz || value->Type == RegType::ExpandSz;
  const bool is_dword = value->Type == RegType::Dword;
  return std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(Options.*member)>;
        // The member's type picks the branch at compile time: a string member accepts only text
        // values, and the numeric and bool members accept only DWORDs.
        if constexpr (std::is_same_v<T, std::string>) {
          if (!is_text) return false;
          // The enciphered password may hold zero bytes, so it is stored and read whole;
          // any other text ends at its first zero byte.
          const bool whole = member == &TOptions::ProxyPassword;
          // For example, data "Boston\0x" stores "Boston" in CityState, but the same data would
          // stay whole in ProxyPassword.
          Options.*member = whole ? value->Data : value->Data.substr(0, value->Data.find('\0'));
        } else {
          if (!is_dword) return false;
          const std::uint32_t number = value->AsDword();
          if constexpr (std::is_same_v<T, bool>) {
            // Any nonzero DWORD counts as true; for example, 2 gives true.
            Options.*member = number != 0;
          } else if constexpr (std::is_same_v<T, std::uint8_t>) {
            // Only the low byte is kept: a stored 0x103 puts 3 in Measure.
            Options.*member = static_cast<std::uint8_t>(number & 0xFF);
          } else {
            // Values above 0x7FFFFFFF wrap to negative numbers; for example, 0xFFFFFFFF becomes
            // -1.
            Options.*member = static_cast<std::int32_t>(number);
          }
        }
        return true;
      },
      setting.field);
}

// The "Font" value: false when it is too long or not binary.
bool ReadFont(const RegKey& key) {
  const auto value = key.Read("Font");
  if (!value) return true;
  // A binary value longer than kFontValueSize, or a value of any other type, stops the whole
  // reading, just as a mismatched setting does.
  if (value->Type != RegType::Binary || value->Data.size() > kFontValueSize) return false;
  // A value that DecodeFontValue rejects is skipped without stopping the reading; Font then keeps
  // whatever it held before this load.
  if (const auto font = DecodeFontValue(value->Data)) {
    // Allocates only on the first good decode. Later loads overwrite the same object, so every
    // holder of this shared pointer, such as a SettingsControls built by ControlsFromOptions, sees
    // the new font.
    if (!Options.Font) Options.Font = std::make_shared<StoredFont>();
    *Options.Font = *font;
  }
  return true;
}

void ReadStoredSettings(const RegKey& key) {
  // Checked before any value is read, so a key that holds other values but no CityState still
  // counts as a new installation.
  NewInstallation = !key.ValueExists("CityState");
  for (const ReadItem& item : ReadingOrder()) {
    if (const auto* setting = std::get_if<Setting>(&item)) {
      // A false result ends the load, and every later entry, including the Font step, keeps its
      // default.
      if (!ReadSetting(key, *setting)) return;
    } else if (std::get<Step>(item) == Step::SigFileCheck) {
      // Runs after Sig_File has been read: a stored name whose template file is missing falls back
      // to the default template name.
      if (!FileExists(TemplateFile(Options.Sig_File))) Options.Sig_File = "nb_html.htm";
    } else if (!ReadFont(key)) {
      return;
    }
  }
}

// Keeps the bits for a DWORD write: -1 is stored as 0xFFFFFFFF, which ReadSetting turns back into
// -1.
std::uint32_t AsDword(std::int32_t v) {
  return static_cast<std::uint32_t>(v);
}

}  // namespace

std::string ShortDateToday() {
  // "%x" is the locale's date representation.
  return FormatLocalTime("%x");
}

void LoadSettings() {
  // The font survives the reset to defaults, so a load that finds no valid Font value keeps the
  // font from an earlier load.
  auto font = Options.Font;
  Options = TOptions{};
  Options.Font = std::move(font);
  // These defaults depend on the day and on the folders, so the TOptions initialisers cannot
  // supply them.
  Options.UpdateCheckDate = ShortDateToday();
  Options.SigFolder = SigsFolder();
  Options.CookieFile = DataFolder + "cookies.txt";
  NewInstallation = true;
  try {
    // Creates the key when it is absent, so a first run leaves an empty key with every default in
    // place.
    const auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
    if (key) ReadStoredSettings(*key);
  } catch (const RegistryError&) {
    // A hive that cannot be written leaves the defaults; loading never reports.
  }
}

namespace {

// Only a folder that exists is stored; otherwise the stored one stays.
void WriteSigFolder(RegBatch& batch, const std::string& folder) {
  if (FolderExists(folder)) batch.WriteString("SigFolder", folder);
}

void WriteSettings(const SettingsControls& dialog) {
  auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
  if (!key) throw RegistryError("Failed to create key '" + std::string(kMainKey) + "'");
  // One replace of the hive file for all of them: a crash or a failure never leaves some
  // values new and others old.
  RegBatch batch;
  // UpDown1 is widened from 16 to 32 bits; AsDword keeps the bits of a negative value.
  batch.WriteDword("SigUpdateInterval", AsDword(dialog.UpDown1));
  batch.WriteDword("PersonalSigOn", dialog.PersonalSigChk ? 1 : 0);
  batch.WriteDword("SigOnStart", dialog.SigOnStartChk ? 1 : 0);
  batch.WriteDword("AutoUpdateSig", dialog.SigIntervalChkbox ? 1 : 0);
  // SigFolder and CookieFile are written only when they name an existing folder or file; otherwise
  // the stored value stays as it was.
  WriteSigFolder(batch, dialog.SigFolderEdit);
  if (FileExists(dialog.CookieFileEdit)) batch.WriteString("CookieFile", dialog.CookieFileEdit);
  batch.WriteDword("Cookies", dialog.CookiesChk ? 1 : 0);
  batch.WriteString("PersonSig1", dialog.PersonSig1Edit);
  batch.WriteString("PersonSig2", dialog.PersonSig2Edit);
  batch.WriteString("PersonSig3", dialog.PersonSig3Edit);
  batch.WriteDword("Html", dialog.HtmlCheckbox ? 1 : 0);
  batch.WriteString("CityState", dialog.CityState);
  // When the dialog has no font, the stored Font value is left unchanged.
  if (dialog.Font) batch.WriteBinary("Font", EncodeFontValue(*dialog.Font));
  batch.WriteDword("WeatherAutoUpdate", dialog.AutoDownload ? 1 : 0);
  // Only a positive number replaces the stored interval: empty text, text that is not a number, or
  // "0" leaves the old value. These checks run before std::stol, which throws on text that is not
  // a number.
  if (!dialog.UpdateBox.empty() && IsNumeric(dialog.UpdateBox) && std::stol(dialog.UpdateBox) > 0) {
    batch.WriteDword("UpdateInterval",
                     AsDword(static_cast<std::int32_t>(std::stol(dialog.UpdateBox))));
  }
  batch.WriteDword("ConnectType", AsDword(dialog.ConnectionCombo));
  // Unlike the interval, any numeric port is written, zero included.
  if (!dialog.ProxyPortEdit.empty() && IsNumeric(dialog.ProxyPortEdit)) {
    batch.WriteDword("ProxyPort",
                     AsDword(static_cast<std::int32_t>(std::stol(dialog.ProxyPortEdit))));
  }
  // Enciphered before it is stored; ReadSetting keeps its zero bytes when reading it back.
  batch.WriteString("ProxyPassword", EncryptText(dialog.ProxyPass, kPasswordKey));
  batch.WriteString("ProxyUser", dialog.ProxyUserEdit);
  batch.WriteString("ProxyServer", dialog.ProxyServerEdit);
  batch.WriteDword("StateIdx", AsDword(dialog.CityBox1));
  batch.WriteDword("CityIdx", AsDword(dialog.CityBox2));
  batch.WriteDword("International", dialog.IntRadioBut ? 1 : 0);
  batch.WriteString("StationID", dialog.StationID);
  batch.WriteDword("StartMin", dialog.StartMinChk ? 1 : 0);
  batch.WriteDword("LaunchStartUp", dialog.LaunchAtStartChk ? 1 : 0);
  batch.WriteDword("AutoUpdate", dialog.AutoUpdateChk ? 1 : 0);
  batch.WriteDword("CreatedBy", dialog.CreatedByChk ? 1 : 0);
  batch.WriteDword("MailProgram", AsDword(dialog.MailProgBox));
  batch.WriteString("PreText", dialog.PreText);
  // US stores 1 and metric stores 2; with neither checked the value is 3, which matches how
  // ControlsFromOptions reads any other Measure.
  batch.WriteDword("Measure", dialog.USRadio ? 1 : (dialog.MetricRadio ? 2 : 3));
  batch.WriteDword("WindUnit", AsDword(dialog.WindUnitBox));
  batch.WriteDword("TrayTemperature", dialog.TrayTemperatureChk ? 1 : 0);
  // All values reach the key in one call, after every conversion above has succeeded, so an
  // exception from stol writes nothing.
  key->WriteBatch(batch);
}

// The start-with-the-desktop entry's name, and the program it starts.
constexpr const char* kRunEntryName = "Nimbalo";
std::string RunEntryCommand() {
  // The run entry starts this path: ProgramFolder followed by the program name.
  return ProgramFolder + "nimbalo";
}

void UpdateRunEntry(const SettingsControls& dialog, RunEntry& runEntry) {
  // Compares with the loaded Options, not with the registry, so the entry changes only when the
  // check box differs from its state at the last load.
  if (dialog.LaunchAtStartChk == Options.LaunchStartUp) return;
  if (dialog.LaunchAtStartChk) {
    runEntry.AddRunEntry(kRunEntryName, RunEntryCommand());
  } else {
    runEntry.RemoveRunEntry(kRunEntryName);
  }
}

}  // namespace

void SaveSettings(const SettingsControls& dialog, RunEntry& runEntry) {
  try {
    WriteSettings(dialog);
  } catch (...) {
    // The start-up entry follows the check box even when a write failed; the error then
    // goes on to the caller.
    UpdateRunEntry(dialog, runEntry);
    throw;
  }
  UpdateRunEntry(dialog, runEntry);
}

void AddRunEntryAtStart(RunEntry& runEntry) {
  if (!Options.LaunchStartUp) return;
  // The program path of an existing autostart entry with this name, if there is one.
  const auto entry = AutostartEntryProgram(kRunEntryName);
  // Needs both conditions: no CityState was stored at this load, and InstallPrefix finds a prefix
  // for ProgramFolder.
  const bool firstInstalledStart = NewInstallation && !InstallPrefix(ProgramFolder).empty();
  // An entry whose program file is gone is replaced, and an entry that points to an existing file
  // is left alone. When there is no entry, one is added only on the first installed start.
  if (firstInstalledStart || (entry && !FileExists(*entry))) {
    runEntry.AddRunEntry(kRunEntryName, RunEntryCommand());
  }
}

void SaveMailChoice(std::int32_t mailProgram, const std::string& sigFolder) {
  auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
  if (!key) throw RegistryError("Failed to create key '" + std::string(kMainKey) + "'");
  // Only these two values go into the batch, so every other stored setting stays as it is.
  RegBatch batch;
  WriteSigFolder(batch, sigFolder);
  batch.WriteDword("MailProgram", AsDword(mailProgram));
  key->WriteBatch(batch);
}

void SaveSigFile() {
  auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
  if (!key) throw RegistryError("Failed to set data for 'Sig_File'");
  // Written straight away rather than through a batch; Options.Sig_File must already hold the new
  // name.
  key->WriteString("Sig_File", Options.Sig_File);
}

std::string StoredThunderbirdSigCopy() {
  try {
    // Opens without creating, so reading never makes the key. A missing key, a missing value, a
    // wrong type or a registry error all give empty text.
    const auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/false);
    const auto value = key ? key->Read(kThunderbirdSigCopyValue) : std::nullopt;
    if (value && (value->Type == RegType::Sz || value->Type == RegType::ExpandSz))
      return value->Data.substr(0, value->Data.find('\0'));
  } catch (const RegistryError&) {
  }
  return {};
}

void SaveThunderbirdSigCopy(const std::string& path) {
  auto key = RegKey::Open(Hive::CurrentUser, kMainKey, /*create=*/true);
  if (!key)
    throw RegistryError("Failed to set data for '" + std::string(kThunderbirdSigCopyValue) + "'");
  // An empty path deletes the value rather than storing empty text, so StoredThunderbirdSigCopy
  // then finds none.
  if (path.empty())
    key->DeleteValue(kThunderbirdSigCopyValue);
  else
    key->WriteString(kThunderbirdSigCopyValue, path);
}

}  // namespace nimbalo
