// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_dialog.h"

#include <gtest/gtest.h>

#include "config/ezcrypt.h"

namespace nimbalo {
namespace {

TEST(SettingsDialog, ControlsStartFromTheSettings) {
  struct Case {
    std::uint8_t measure;
    bool us;
    bool metric;
  };
  // Anything but 1 or 2 leaves both unchecked, that is "US and Metric Measurements".
  const Case cases[] = {
      {1, true, false}, {2, false, true}, {3, false, false}, {0, false, false}, {7, false, false}};
  for (const Case& c : cases) {
    // Options is a global shared by every test, so it is reset before each case; otherwise a field
    // set by an earlier case could reach ControlsFromOptions.
    Options = TOptions{};
    Options.Measure = c.measure;
    const SettingsControls controls = ControlsFromOptions();
    EXPECT_EQ(controls.USRadio, c.us) << int(c.measure);
    EXPECT_EQ(controls.MetricRadio, c.metric) << int(c.measure);
  }

  Options = TOptions{};
  // The password is stored encrypted with kPasswordKey, and the controls must show it decrypted as
  // "s3cret".
  Options.ProxyPassword = EncryptText("s3cret", kPasswordKey);
  Options.SigUpdateInterval = 70000;  // the spin position is 16 bits wide
  Options.UpdateInterval = 25;
  Options.ProxyPort = 3128;
  Options.StateIdx = 4;
  Options.CityIdx = -1;
  Options.International = true;
  const SettingsControls c = ControlsFromOptions();
  EXPECT_EQ(c.ProxyPass, "s3cret");
  // UpDown1 holds 16 bits, so 70000 wraps to 70000 - 65536 = 4464 rather than being clamped.
  EXPECT_EQ(c.UpDown1, static_cast<std::int16_t>(70000));
  EXPECT_EQ(c.UpdateBox, "25");
  EXPECT_EQ(c.ProxyPortEdit, "3128");
  EXPECT_EQ(c.CityBox1, 4);
  // StateIdx feeds CityBox1 and CityIdx feeds CityBox2; the -1 passes through unchanged.
  EXPECT_EQ(c.CityBox2, -1);
  EXPECT_TRUE(c.IntRadioBut);
}

TEST(SettingsDialog, DefaultSignatureFileAndCloseRule) {
  EXPECT_EQ(DefaultSigFileName("/home/a/sigs/", true), "/home/a/sigs/SIG_nb_default.htm");
  EXPECT_EQ(DefaultSigFileName("/home/a/sigs/", false), "/home/a/sigs/SIG_nb_default.txt");
  // The folder is put in front of the name as given, with no separator added, so an empty folder
  // leaves the bare file name.
  EXPECT_EQ(DefaultSigFileName("", true), "SIG_nb_default.htm");

  EXPECT_TRUE(SettingsMayClose(false, false));
  EXPECT_TRUE(SettingsMayClose(false, true));
  EXPECT_TRUE(SettingsMayClose(true, true));
  // Closing is refused only when the first argument is true and the second false; the other three
  // combinations allow it.
  EXPECT_FALSE(SettingsMayClose(true, false));
}

}  // namespace
}  // namespace nimbalo
