// SPDX-License-Identifier: GPL-3.0-or-later
// "nimbalo --mail-setup" in process: its own HOME, a Thunderbird profile fixture and a
// server on 127.0.0.1 for the signature refresh that follows.
#include "app/mail_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/paths.h"
#include "config/options.h"
#include "mailclients/claws_mail.h"
#include "mailclients/evolution.h"
#include "mailclients/kmail.h"
#include "mailclients/mutt.h"
#include "mailclients/thunderbird.h"
#include "mailclients/thunderbird_profile.h"
#include "platform/registry.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// What RunMailSetup returned and the text it wrote to its output and error streams, captured so a
// test can compare them exactly.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Each test gets a fresh HOME, a local server that answers the observation download with the KEET
// report, three signature templates and one Thunderbird profile whose prefs.js holds only its
// header line.
class MailSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // NIMBALO_OBSERVATION_URL points the signature refresh that follows a set-up at this server,
    // so the refreshed signature carries the KEET report's place.
    server_.Serve("/obs/KEET.TXT",
                  test::HttpTestResponse::Text(200, test::ReadFile(NIMBALO_TEST_DATA "/KEET.TXT")));
    ::setenv("NIMBALO_OBSERVATION_URL", server_.Url("/obs/").c_str(), 1);
    // Each template holds only the %WEATHER% placeholder, so finding "Alabaster" in a signature
    // proves the placeholder was filled from the downloaded report.
    test::WriteFile(data_ + "templates/nb_html.htm", "<p>%WEATHER%</p>");
    test::WriteFile(data_ + "templates/nb_text.txt", "%WEATHER%");
    test::WriteFile(data_ + "templates/nb_rtf.rtf", "{\\rtf1 %WEATHER%}");
    // profiles.ini names x.default-esr as the default profile; the "no profile" case below removes
    // this file.
    test::WriteFile(tb_ + "profiles.ini", "[Install9]\nDefault=x.default-esr\n");
    // This header-only prefs.js is the baseline that the failure and "other" tests expect to find
    // unchanged.
    test::WriteFile(Prefs(), "// Mozilla User Preferences\n");
  }
  // RunMailSetup runs in this process with string streams in place of the terminal, so no child
  // program is started.
  Outcome Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome run;
    run.code = RunMailSetup(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  std::string Prefs() const { return tb_ + "x.default-esr/prefs.js"; }
  // Opens the settings key with create set to false, so reading never makes the key; a missing key
  // and a missing value both give nullopt, which is what the tests check for "nothing stored".
  static std::optional<RegValue> Stored(const std::string& name) {
    const auto key = RegKey::Open(Hive::CurrentUser, kMainKey, false);
    return key ? key->Read(name) : std::nullopt;
  }

  // home_ is declared before data_ and tb_ because members are initialised in declaration order,
  // and both initialisers call home_.
  test::TestHome home_;
  test::HttpTestServer server_;
  std::string data_ = home_.DataHome() + "/Nimbalo/";
  std::string tb_ = home_.Root() + "/.thunderbird/";
};

// The set-up prints its steps and the profile folder, points prefs.js at the default signature,
// refreshes that signature from the server and stores the client choice and signature folder.
TEST_F(MailSetupTest, ThunderbirdIsConfiguredStoredAndSigned) {
  const Outcome run = Run({"--mail-setup", "thunderbird"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Mozilla Thunderbird client selected\n"
            " Mozilla Thunderbird settings have been imported\n"
            " If you create a new message now in Mozilla Thunderbird, you should see your new "
            "signature.\n"
            " However, if you see no signature, please close Thunderbird and choose Mozilla "
            "Thunderbird above again..\n"
            "Signature imported to Thunderbird..\n"
            "Thunderbird profile: " +
                tb_ + "x.default-esr\n");
  const std::string sig = data_ + "sigs/SIG_nb_default.htm";
  EXPECT_NE(test::ReadFile(Prefs()).find("sig_file\", \"" + sig + "\");"), std::string::npos);
  EXPECT_NE(test::ReadFile(sig).find("Alabaster"), std::string::npos);
  ASSERT_TRUE(Stored("MailProgram"));
  // Thunderbird is stored as MailProgram 3; Claws Mail gives 8 and "other" gives 5 below.
  EXPECT_EQ(Stored("MailProgram")->AsDword(), 3u);
  EXPECT_EQ(Stored("SigFolder")->Data, data_ + "sigs/");
}

// The snap's Thunderbird reads the copy in its profile, which the refresh that follows fills.
TEST_F(MailSetupTest, SnapThunderbirdGetsARefreshedCopy) {
  const std::string snap = ThunderbirdFolder(ThunderbirdInstall::Snap);
  // The fixture profile is moved to the folder looked up for the snap install, and ~/.thunderbird
  // no longer exists; create_directories makes the parent that the last rename needs.
  std::filesystem::rename(home_.Root() + "/.thunderbird", home_.Root() + "/snap-tb");
  std::filesystem::create_directories(home_.Root() + "/snap/thunderbird/common");
  std::filesystem::rename(home_.Root() + "/snap-tb", snap);
  const Outcome run = Run({"--mail-setup", "thunderbird"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Thunderbird profile (snap): " + snap + "x.default-esr\n"),
            std::string::npos)
      << run.out;
  // For the snap, the signature is copied into a nimbalo folder inside the profile, and prefs.js
  // names that copy instead of the data folder's file.
  const std::string copy = snap + "x.default-esr/nimbalo/SIG_nb_default.htm";
  EXPECT_NE(test::ReadFile(snap + "x.default-esr/prefs.js").find("sig_file\", \"" + copy),
            std::string::npos);
  EXPECT_NE(test::ReadFile(copy).find("Alabaster"), std::string::npos);
}

TEST_F(MailSetupTest, FailuresWriteNothingAndSayWhy) {
  struct Case {
    const char* name;
    std::function<void(const std::string& tb)> setup;
    std::string err;
  };
  // "running" puts a lock symlink in the profile, as a running Thunderbird leaves one; "no
  // profile" removes profiles.ini.
  const Case cases[] = {
      {"running",
       [](const std::string& tb) {
         ::symlink("127.0.1.1:77", (tb + "x.default-esr/lock").c_str());
       },
       std::string(kThunderbirdStillRunning) + "\n"},
      {"no profile", [](const std::string& tb) { std::remove((tb + "profiles.ini").c_str()); },
       std::string(kThunderbirdNoProfile) + "\n"},
  };
  // The cases share one fixture and run in order, so the lock link from "running" is still there
  // when "no profile" runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup(tb_);
    const Outcome run = Run({"--mail-setup", "thunderbird"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    // A refused set-up leaves prefs.js byte for byte as SetUp wrote it and stores no client.
    EXPECT_EQ(test::ReadFile(Prefs()), "// Mozilla User Preferences\n");
    EXPECT_FALSE(Stored("MailProgram"));
  }
}

TEST_F(MailSetupTest, ClawsMailIsConfiguredStoredAndSigned) {
  const std::string accountrc = home_.Root() + "/.claws-mail/accountrc";
  // The account starts with signature_type=2 and no signature path.
  test::WriteFile(accountrc, "[Account: 1]\nis_default=1\nsignature_type=2\n");
  const Outcome run = Run({"--mail-setup", "claws-mail"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "Claws Mail client selected\n"
            " Claws Mail settings have been imported\n"
            " If you create a new message now in Claws Mail, you should see your new signature.\n"
            " However, if you see no signature, please close Claws Mail and choose Claws Mail "
            "above again..\n"
            "Signature imported to Claws Mail..\n");
  const std::string sig = data_ + "sigs/SIG_nb_default.utf8.txt";
  // The set-up rewrites signature_type in place and appends signature_path and auto_signature
  // after the existing lines.
  EXPECT_EQ(test::ReadFile(accountrc),
            "[Account: 1]\nis_default=1\nsignature_type=0\n"
            "signature_path=" +
                sig + "\nauto_signature=1\n");
  // Refreshed after the set-up, in UTF-8: the report's temperature carries a degree sign.
  EXPECT_NE(test::ReadFile(sig).find("Alabaster"), std::string::npos);
  // C2 B0 is the UTF-8 degree sign; the literal is split because "\xB0F" would read F as part of
  // the hex escape.
  EXPECT_NE(test::ReadFile(sig).find("\xC2\xB0"
                                     "F"),
            std::string::npos);
  EXPECT_EQ(Stored("MailProgram")->AsDword(), 8u);
}

// Each word reaches its own program, which names the settings it did not find.
TEST_F(MailSetupTest, LinuxProgramsWithoutSettings) {
  struct Case {
    const char* word;
    const char* err;
  };
  // None of these clients has settings in the test HOME, so each word must reach its own client's
  // code, which fails with exit code 1 and its own message.
  for (const Case& c :
       {Case{"evolution", kEvolutionNoAccount}, Case{"kmail", kKMailNoIdentity},
        Case{"claws-mail", kClawsMailNoAccount}, Case{"mutt", kMuttNoConfiguration}}) {
    const Outcome run = Run({"--mail-setup", c.word});
    EXPECT_EQ(run.code, 1) << c.word;
    EXPECT_EQ(run.out, "") << c.word;
    EXPECT_EQ(run.err, std::string(c.err) + "\n");
  }
  // No failed set-up stores a client.
  EXPECT_FALSE(Stored("MailProgram"));
}

// "other" configures no client: it prints the path of the default HTML signature and leaves the
// Thunderbird profile untouched.
TEST_F(MailSetupTest, OtherPrintsTheSignatureFile) {
  const Outcome run = Run({"--mail-setup", "other"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("Other email clients selected\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n" + data_ + "sigs/SIG_nb_default.htm\n"), std::string::npos);
  EXPECT_EQ(Stored("MailProgram")->AsDword(), 5u);
  EXPECT_EQ(test::ReadFile(Prefs()), "// Mozilla User Preferences\n");
}

TEST_F(MailSetupTest, UsageErrors) {
  // A missing word, an unknown word and an extra argument all exit with 2 and the same usage line.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--mail-setup"}, {"--mail-setup", "outlook"}, {"--mail-setup", "other", "x"}}) {
    const Outcome run = Run(args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(
        run.err,
        "nimbalo: usage: nimbalo --mail-setup thunderbird|evolution|kmail|claws-mail|mutt|other\n");
  }
}

}  // namespace
}  // namespace nimbalo
