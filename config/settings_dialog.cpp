// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_dialog.h"

#include <string>

#include "config/ezcrypt.h"

namespace nimbalo {

// Mirrors WriteSettings field by field: numbers become edit-box text, and the stored password is
// deciphered into plain text.
SettingsControls ControlsFromOptions() {
  const TOptions& o = Options;
  SettingsControls c;
  c.HtmlCheckbox = o.Html;
  c.MailProgBox = o.MailProgram;
  c.CreatedByChk = o.CreatedBy;
  c.AutoUpdateChk = o.AutoUpdate;
  c.LaunchAtStartChk = o.LaunchStartUp;
  c.StartMinChk = o.StartMin;
  // Narrowed to 16 bits, so a stored interval above 32767 does not keep its value.
  c.UpDown1 = static_cast<std::int16_t>(o.SigUpdateInterval);
  c.SigIntervalChkbox = o.AutoUpdateSig;
  c.PersonalSigChk = o.PersonalSigOn;
  c.SigOnStartChk = o.SigOnStart;
  c.SigFolderEdit = o.SigFolder;
  c.CookieFileEdit = o.CookieFile;
  c.CookiesChk = o.Cookies;
  c.PersonSig1Edit = o.PersonSig1;
  c.PersonSig2Edit = o.PersonSig2;
  c.PersonSig3Edit = o.PersonSig3;
  c.CityState = o.CityState;
  // Shares the StoredFont object held by Options instead of copying it.
  c.Font = o.Font;
  c.AutoDownload = o.WeatherAutoUpdate;
  c.UpdateBox = std::to_string(o.UpdateInterval);
  c.ConnectionCombo = o.ConnectType;
  c.ProxyPortEdit = std::to_string(o.ProxyPort);
  // Deciphered with the same kPasswordKey that WriteSettings enciphers with.
  c.ProxyPass = DecryptText(o.ProxyPassword, kPasswordKey);
  c.ProxyUserEdit = o.ProxyUser;
  c.ProxyServerEdit = o.ProxyServer;
  c.IntRadioBut = o.International;
  c.CityBox1 = o.StateIdx;
  c.CityBox2 = o.CityIdx;
  c.StationID = o.StationID;
  c.PreText = o.PreText;
  // Measure 1 checks US and 2 checks Metric. Any other value leaves both unchecked, and
  // WriteSettings then stores 3.
  c.USRadio = o.Measure == 1;
  c.MetricRadio = o.Measure == 2;
  c.WindUnitBox = o.WindUnit;
  c.TrayTemperatureChk = o.TrayTemperature;
  return c;
}

std::string DefaultSigFileName(const std::string& sigFolder, bool html) {
  return sigFolder + (html ? "SIG_nb_default.htm" : "SIG_nb_default.txt");
}

bool SettingsMayClose(bool newInstallation, bool mailClientConfigured) {
  // False only for a new installation without a configured mail client; for example, (true, false)
  // keeps the dialog open.
  return !newInstallation || mailClientConfigured;
}

}  // namespace nimbalo
