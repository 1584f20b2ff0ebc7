// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/thunderbird.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "config/options.h"
#include "mailclients/prefs_js.h"
#include "mailclients/thunderbird_profile.h"
#include "signature/generator.h"
#include "tests/mailclients/mail_fixture.h"

namespace nimbalo {
namespace {

namespace fs = std::filesystem;

// Sets the modification time of `path` to `seconds` after the epoch.
void Touch(const std::string& path, long seconds) {
  // utimensat takes the access time first and the modification time second; both get the same
  // value, and AT_FDCWD lets a relative path resolve against the working directory.
  const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // A fatal assertion in a helper that returns void only leaves this helper, so the calling test
  // keeps running after a failure here.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Each test writes profiles.ini and prefs.js files under the fixture's home and asks the profile
// lookup which folder it picks.
class ProfileTest : public ::testing::Test {
 protected:
  // A profile folder with a prefs.js changed at `when`.
  void Profile(const std::string& folder, long when = 1000) {
    test::WriteFile(folder + "/prefs.js", "// prefs\n");
    // The modification time is set outright, so the lookups that pick the newest prefs.js do not
    // depend on how quickly the files were written.
    Touch(folder + "/prefs.js", when);
  }
  // profiles.ini is overwritten on every call, so one test can ask several times with different
  // contents; the answer is a full folder path, or "" when nothing is chosen.
  std::string Find(const std::string& ini) {
    test::WriteFile(tb_ + "profiles.ini", ini);
    return FindDefaultProfile(tb_);
  }

  test::TestHome home_;
  // Members are initialised in declaration order, so home_ already exists when ThunderbirdFolder()
  // is called here.
  std::string tb_ = ThunderbirdFolder();
};

TEST_F(ProfileTest, ThunderbirdFolderIsInTheHome) {
  // The folder ends with a slash, which is why the tests append names directly, as in tb_ +
  // "profiles.ini".
  EXPECT_EQ(tb_, home_.Root() + "/.thunderbird/");
}

TEST_F(ProfileTest, InstallSectionNamesTheProfileInUse) {
  // Thunderbird 68+: [Profile0] Default=1 is the empty compatibility profile.
  Profile(tb_ + "legacy.default");
  // Both profiles get a prefs.js with the same time, so only the install section's Default can
  // decide; the ini also uses CRLF line ends.
  Profile(tb_ + "abcd.default-esr");
  EXPECT_EQ(Find("[Install4F96D1932A9F858E]\r\nDefault=abcd.default-esr\r\nLocked=1\r\n\r\n"
                 "[Profile1]\r\nName=default-esr\r\nIsRelative=1\r\nPath=abcd.default-esr\r\n\r\n"
                 "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=legacy.default\r\n"
                 "Default=1\r\n\r\n[General]\r\nStartWithLastProfile=1\r\nVersion=2\r\n"),
            tb_ + "abcd.default-esr");
}

TEST_F(ProfileTest, OfSeveralInstallSectionsTheNewestPrefsWins) {
  const std::string ini =
      "[InstallAAAA]\nDefault=one\n[InstallBBBB]\nDefault=two\n[InstallCCCC]\nDefault=gone\n"
      "[Profile0]\nPath=one\n[Profile1]\nPath=two\n[Profile2]\nPath=gone\n";
  // "gone" has no folder and no prefs.js, so only "one" (2000) and "two" (1000) compete, and the
  // newer one wins.
  Profile(tb_ + "one", 2000);
  Profile(tb_ + "two", 1000);
  EXPECT_EQ(Find(ini), tb_ + "one");
  // Raising "two" to 3000 changes the answer, so the times are read again on every lookup rather
  // than kept from the first one.
  Touch(tb_ + "two/prefs.js", 3000);
  EXPECT_EQ(Find(ini), tb_ + "two");
}

TEST_F(ProfileTest, LegacyAndFallbackRules) {
  struct Case {
    const char* name;
    const char* ini;
    const char* expected;  // relative to the Thunderbird folder; "" for none
  };
  // The table pins down these rules: a Default without a usable Path is passed over, the literal
  // Path=NOPE counts as no path, keys ignore case and surrounding blanks, a lone profile is picked
  // even without Default, and two profiles with no Default give nothing.
  const Case cases[] = {
      {"legacy default", "[Profile0]\nPath=a\n[Profile1]\nDefault=1\nPath=b\n", "b"},
      {"default without path is passed over",
       "[Profile0]\nDefault=1\n[Profile1]\nDefault=1\nPath=c\n", "c"},
      {"NOPE is no path", "[Profile0]\nDefault=1\nPath=NOPE\n[Profile1]\nDefault=1\nPath=d\n", "d"},
      {"keys in any case, blanks around", "[profile3]\n default = 1 \n PATH = e \n", "e"},
      {"only profile without Default", "[General]\nVersion=2\n[Profile0]\nPath=f\n", "f"},
      {"[Profile10] among others is never the default",
       "[Profile0]\nPath=a\n[Profile10]\nDefault=1\nPath=g\n", ""},
      {"[Profile10] alone is the only profile", "[Profile10]\nDefault=1\nPath=g\n", "g"},
      {"two profiles, no default", "[Profile0]\nPath=a\n[Profile1]\nPath=b\n", ""},
      {"only profile without path", "[Profile0]\nName=x\n", ""},
      {"an install section without Default", "[InstallAB]\nLocked=1\n[Profile0]\nPath=h\n", "h"},
  };
  for (const Case& c : cases) {
    // An empty expected string means no profile; for "b" the expected answer is tb_ + "b".
    EXPECT_EQ(Find(c.ini), *c.expected ? tb_ + c.expected : "") << c.name;
  }
}

TEST_F(ProfileTest, AbsolutePaths) {
  const std::string elsewhere = home_.Root() + "/elsewhere/p.default";
  // The trailing slash on the absolute Path is dropped from the answer.
  EXPECT_EQ(Find("[Profile0]\nIsRelative=0\nDefault=1\nPath=" + elsewhere + "/\n"), elsewhere);
  // An install section's Default is matched against the profile's Path even when that Path is
  // absolute.
  EXPECT_EQ(Find("[InstallX]\nDefault=" + elsewhere +
                 "\n[Profile0]\nIsRelative=0\nPath=" + elsewhere + "\n"),
            elsewhere);
  // A relative path is normalised, so "sub/../q" becomes tb_ + "q".
  EXPECT_EQ(Find("[Profile0]\nIsRelative=1\nDefault=1\nPath=sub/../q\n"), tb_ + "q");
}

TEST_F(ProfileTest, NoProfilesIni) {
  EXPECT_EQ(FindDefaultProfile(tb_), "");
  // With no profiles.ini in any install, FindThunderbirdProfile gives an empty result that tests
  // false.
  EXPECT_FALSE(FindThunderbirdProfile());
}

// profiles.ini as a Thunderbird of today writes it, with its profile "xyz.default-release".
constexpr const char* kInstallIni =
    "[Install6F193CCC56814779]\nDefault=xyz.default-release\nLocked=1\n\n[Profile0]\n"
    "Name=default-release\nIsRelative=1\nPath=xyz.default-release\nDefault=1\n\n[General]\n"
    "StartWithLastProfile=1\nVersion=2\n";

TEST_F(ProfileTest, EachInstallIsFoundWhereItKeepsItsProfiles) {
  struct Case {
    ThunderbirdInstall install;
    const char* folder;  // in the home
    bool sandboxed;
  };
  const Case cases[] = {
      {ThunderbirdInstall::Home, "/.thunderbird/", false},
      {ThunderbirdInstall::Flatpak, "/.var/app/org.mozilla.Thunderbird/.thunderbird/", true},
      {ThunderbirdInstall::Snap, "/snap/thunderbird/common/.thunderbird/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    // Every install folder is removed before each case, so the profile left by the previous case
    // cannot be found in place of this one.
    for (const ThunderbirdInstall install : kThunderbirdInstalls)
      fs::remove_all(ThunderbirdFolder(install));
    const std::string folder = ThunderbirdFolder(c.install);
    EXPECT_EQ(folder, home_.Root() + c.folder);
    // Flatpak and Snap count as sandboxed; the plain home install does not.
    EXPECT_EQ(IsSandboxed(c.install), c.sandboxed);
    test::WriteFile(folder + "profiles.ini", kInstallIni);
    Profile(folder + "xyz.default-release");
    const auto found = FindThunderbirdProfile();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->folder, folder + "xyz.default-release");
    EXPECT_EQ(found->install, c.install);
  }
}

// Thunderbird writes prefs.js as it ends: the install used last has the newest one. A
// profile without prefs.js was never used.
TEST_F(ProfileTest, OfSeveralInstallsTheNewestPrefsWins) {
  const std::string home = ThunderbirdFolder(ThunderbirdInstall::Home);
  const std::string flatpak = ThunderbirdFolder(ThunderbirdInstall::Flatpak);
  const std::string snap = ThunderbirdFolder(ThunderbirdInstall::Snap);
  for (const std::string& folder : {home, flatpak, snap})
    test::WriteFile(folder + "profiles.ini", kInstallIni);
  // The Flatpak profile folder exists but has no prefs.js, so it is passed over until it gets one
  // at 4000.
  test::MakeFolders(flatpak + "xyz.default-release");
  Profile(home + "xyz.default-release", 1000);
  Profile(snap + "xyz.default-release", 2000);
  // Snap's prefs.js at 2000 is newer than the home one at 1000.
  EXPECT_EQ(FindThunderbirdProfile()->install, ThunderbirdInstall::Snap);
  Touch(home + "xyz.default-release/prefs.js", 3000);
  EXPECT_EQ(FindThunderbirdProfile()->install, ThunderbirdInstall::Home);
  Profile(flatpak + "xyz.default-release", 4000);
  EXPECT_EQ(FindThunderbirdProfile()->folder, flatpak + "xyz.default-release");
}

// The lock as Thunderbird leaves it: a "lock" link to "address:+pid" and a POSIX lock on
// ".parentlock" while it runs. The test holds the lock with an open-file-description lock,
// which the check sees like another process's.
TEST_F(ProfileTest, RunningThunderbirdIsToldFromALeftoverLock) {
  const std::string profile = tb_ + "p";
  Profile(profile);
  // Neither a lock link nor a .parentlock exists yet.
  EXPECT_FALSE(ThunderbirdRunning(profile));

  ASSERT_EQ(::symlink("127.0.1.1:+4242", (profile + "/lock").c_str()), 0);
  test::WriteFile(profile + "/.parentlock", "");
  // The link and an unlocked .parentlock are not enough while the link target has the "+pid" form.
  EXPECT_FALSE(ThunderbirdRunning(profile)) << "left by a Thunderbird that crashed";

  const int fd = ::open((profile + "/.parentlock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // Zero-initialising leaves l_start and l_len at 0, which locks the whole file, and l_pid at 0,
  // which F_OFD_SETLK requires on Linux.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  EXPECT_TRUE(ThunderbirdRunning(profile));
  ::unlink((profile + "/lock").c_str());
  // Removing the link does not matter while the lock on .parentlock is held.
  EXPECT_TRUE(ThunderbirdRunning(profile)) << "the lock alone";
  ::close(fd);
  // Closing the only descriptor of that open file description releases the lock.
  EXPECT_FALSE(ThunderbirdRunning(profile));

  // Where POSIX locks do not work (network file systems) the link alone is the lock.
  ASSERT_EQ(::symlink("127.0.1.1:4242", (profile + "/lock").c_str()), 0);
  // The target here has no "+" before the pid, and unlike the link made earlier, it counts as
  // running even though nothing holds .parentlock.
  EXPECT_TRUE(ThunderbirdRunning(profile));
}

// Every test starts with a profiles.ini that names abcd.default-esr but without its prefs.js, so
// each test decides whether one exists.
class ThunderbirdTest : public test::MailTest {
 protected:
  void SetUp() override {
    MailTest::SetUp();
    test::WriteFile(tb_ + "profiles.ini",
                    "[Install1]\nDefault=abcd.default-esr\n[Profile0]\nDefault=1\nPath=abcd."
                    "default-esr\n");
  }
  std::string Prefs() const { return tb_ + "abcd.default-esr/prefs.js"; }
  std::string Sig() const { return DataFolder + "sigs/SIG_nb_default.htm"; }
  // HIGButton3Click runs the whole import, including the question asked through prompt_, and
  // returns its outcome.
  void Run(ThunderbirdResult expected) { EXPECT_EQ(HIGButton3Click(page_, prompt_), expected); }

  std::string tb_ = ThunderbirdFolder();
};

TEST_F(ThunderbirdTest, WritesPrefsCopyAndOneBackup) {
  // CRLF line ends and a non-ASCII character check that the existing bytes are kept unchanged.
  const std::string original = "// Mozilla User Preferences\r\nuser_pref(\"a\", \"é\");";
  test::WriteFile(Prefs(), original);
  ::chmod(Prefs().c_str(), 0600);
  Run(ThunderbirdResult::Written);

  // The appended lines end with CRLF like the original; the relative line leads from the profile
  // folder to the signature in the data folder.
  const std::string expected =
      original + "\r\n" + kAttachSignatureOn + "\r\n" + SigFileLine(Sig()) + "\r\n" +
      RelativeLine("[ProfD]../../.local/share/Nimbalo/sigs/SIG_nb_default.htm") + "\r\n";
  EXPECT_EQ(test::ReadFile(Prefs()), expected);
  // Three files result: the edited prefs.js, a copy in DataFolder, and a backup that holds the
  // text from before the edit.
  EXPECT_EQ(test::ReadFile(DataFolder + "prefs.js"), expected);
  EXPECT_EQ(test::ReadFile(Prefs() + ".nimbalo-backup"), original);
  EXPECT_EQ(fs::status(DataFolder + "prefs.js").permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(Prefs() + ".nimbalo-backup").permissions(), fs::perms(0600));
  // The log starts with the shutdown question, then the success message with the profile path,
  // then "configured".
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "Confirm: " + std::string(kThunderbirdShutdownQuestion),
                      "Nimbalo: Signature imported to Thunderbird..\n\rThunderbird profile: " +
                          tb_ + "abcd.default-esr",
                      "configured"}));
  EXPECT_EQ(prompt_.icons.front(), PromptIcon::Warning);
  EXPECT_EQ(prompt_.buttonSets.front(), PromptButtons::OkCancel);

  // Again, with Html off: the same lines in place, and the backup still holds the original.
  page_.html = false;
  // Running again replaces the earlier lines instead of adding more: the size stays the same, and
  // the backup is not overwritten with the first run's result.
  Run(ThunderbirdResult::Written);
  const std::string text = test::ReadFile(Prefs());
  EXPECT_EQ(text.find(".htm\""), std::string::npos);
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(test::ReadFile(Prefs() + ".nimbalo-backup"), original);
}

// The relative form leads from the real profile folder to the real file.
TEST_F(ThunderbirdTest, RelativeFormResolvesToTheSignatureFile) {
  const std::string profile = home_.Root() + "/profiles/deep/x";
  test::WriteFile(tb_ + "profiles.ini", "[Profile0]\nDefault=1\nIsRelative=0\nPath=" + profile);
  test::WriteFile(profile + "/prefs.js", "\n");
  Run(ThunderbirdResult::Written);
  const std::string text = test::ReadFile(profile + "/prefs.js");
  // Adding 7 skips the length of "[ProfD]" to reach the start of the relative path.
  const auto start = text.find("[ProfD]") + 7;
  const std::string relative = text.substr(start, text.find('"', start) - start);
  // Three ".." lead from profiles/deep/x back up to the home root.
  EXPECT_EQ(relative, "../../../.local/share/Nimbalo/sigs/SIG_nb_default.htm");
  // Joining the profile folder and the relative path, then normalising, must give exactly the
  // signature file.
  EXPECT_EQ((fs::path(profile) / relative).lexically_normal(), fs::path(Sig()));
}

TEST_F(ThunderbirdTest, NothingIsWrittenWhenThereIsNothingToEditOrItRuns) {
  struct Case {
    const char* name;
    std::function<void(const std::string& tb, const std::string& prefs)> setup;
    ThunderbirdResult result;
    const char* message;
  };
  // Each case stops before anything is written, and each expects its own result and warning text.
  const Case cases[] = {
      {"no prefs.js", [](const std::string&, const std::string&) {}, ThunderbirdResult::NoPrefs,
       kThunderbirdNoPrefs},
      {"empty prefs.js",
       [](const std::string&, const std::string& prefs) { test::WriteFile(prefs, ""); },
       ThunderbirdResult::NoPrefs, kThunderbirdNoPrefs},
      {"running",
       [](const std::string& tb, const std::string& prefs) {
         // prefs.js exists here, so only the lock link, whose target has no "+", stops the import.
         test::WriteFile(prefs, "// prefs\n");
         ::symlink("127.0.1.1:4242", (tb + "abcd.default-esr/lock").c_str());
       },
       ThunderbirdResult::Running, kThunderbirdStillRunning},
      {"no profiles.ini",
       [](const std::string& tb, const std::string&) { fs::remove(tb + "profiles.ini"); },
       ThunderbirdResult::NoProfile, kThunderbirdNoProfile},
  };
  // The cases share files and run in order: the "running" case leaves its prefs.js and lock behind
  // when the last case removes profiles.ini.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    c.setup(tb_, Prefs());
    const std::string before = test::FileExists(Prefs()) ? test::ReadFile(Prefs()) : "<none>";
    Run(c.result);
    // The shutdown question comes first in every case, before the check that ends the run.
    EXPECT_EQ(log_,
              (std::vector<std::string>{"Confirm: " + std::string(kThunderbirdShutdownQuestion),
                                        "Warning: " + std::string(c.message)}));
    EXPECT_EQ(test::FileExists(Prefs()) ? test::ReadFile(Prefs()) : "<none>", before);
    EXPECT_FALSE(test::FileExists(DataFolder + "prefs.js"));
    EXPECT_FALSE(test::FileExists(Prefs() + ".nimbalo-backup"));
  }
}

// A sandboxed Thunderbird reads the signature from a copy inside its profile, with the
// pictures it shows; the copy is stored for the generations to refresh.
TEST_F(ThunderbirdTest, SandboxedProfileReadsACopyInsideIt) {
  struct Case {
    ThunderbirdInstall install;
    const char* line;
  };
  const Case cases[] = {{ThunderbirdInstall::Flatpak, kThunderbirdFlatpakProfileLine},
                        {ThunderbirdInstall::Snap, kThunderbirdSnapProfileLine}};
  test::WriteFile(ImagesFolder() + "sun_cloud.png", "png");
  const std::string link = EscapeUrl("file://" + ImagesFolder()) + "sun_cloud.png";
  test::WriteFile(Sig(), "<P>sunny</P><IMG SRC=\"" + link + "\">");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    log_.clear();
    const std::string tb = ThunderbirdFolder(c.install);
    const std::string profile = tb + "x.default";
    // ~/.thunderbird of the fixture has no prefs.js: it was never used.
    test::WriteFile(tb + "profiles.ini",
                    "[Install1]\nDefault=x.default\n[Profile0]\nPath=x.default\n");
    // Only the sandboxed profile has a prefs.js, so it is the newest profile and the one chosen.
    test::WriteFile(profile + "/prefs.js", "// prefs\n");

    ASSERT_EQ(::symlink("127.0.1.1:4242", (profile + "/lock").c_str()), 0);
    // While the lock link is present, prefs.js is left exactly as it was.
    Run(ThunderbirdResult::Running);
    EXPECT_EQ(test::ReadFile(profile + "/prefs.js"), "// prefs\n");
    ::unlink((profile + "/lock").c_str());

    Run(ThunderbirdResult::Written);
    const std::string copy = profile + "/nimbalo/SIG_nb_default.htm";
    const std::string prefs = test::ReadFile(profile + "/prefs.js");
    // Both the absolute line and the [ProfD] line point at the copy inside the profile, not at the
    // data folder.
    EXPECT_NE(prefs.find(SigFileLine(copy)), std::string::npos);
    EXPECT_NE(prefs.find(RelativeLine("[ProfD]nimbalo/SIG_nb_default.htm")), std::string::npos);
    // The copy's image links are rewritten to the images folder inside the profile, and the
    // picture is copied there.
    EXPECT_EQ(test::ReadFile(copy), "<P>sunny</P><IMG SRC=\"" +
                                        EscapeUrl("file://" + profile + "/nimbalo/images/") +
                                        "sun_cloud.png\">");
    EXPECT_EQ(test::ReadFile(profile + "/nimbalo/images/sun_cloud.png"), "png");
    EXPECT_EQ(StoredThunderbirdSigCopy(), copy);
    // The message before "configured" names the install through its own line, followed by the
    // profile path.
    EXPECT_EQ(log_.at(log_.size() - 2),
              "Nimbalo: Signature imported to Thunderbird..\n\r" + std::string(c.line) + profile);
    // Removing the whole install folder leaves the next case's install as the only profile with a
    // prefs.js.
    fs::remove_all(tb);
  }

  // Thunderbird of the home, used since, reads the signature folder itself.
  test::WriteFile(Prefs(), "// prefs\n");
  Run(ThunderbirdResult::Written);
  EXPECT_NE(test::ReadFile(Prefs()).find(SigFileLine(Sig())), std::string::npos);
  // Once the home profile is chosen, the stored sandbox copy is cleared.
  EXPECT_EQ(StoredThunderbirdSigCopy(), "");
}

TEST_F(ThunderbirdTest, CancelStopsAtTheQuestion) {
  test::WriteFile(Prefs(), "// prefs\n");
  prompt_.answers = {PromptResult::Cancel};
  Run(ThunderbirdResult::Cancelled);
  // Only the question is logged; nothing after the Cancel answer runs.
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_EQ(test::ReadFile(Prefs()), "// prefs\n");
}

TEST_F(ThunderbirdTest, FileErrorsLeaveThePrefsAlone) {
  test::WriteFile(Prefs(), "// prefs\n");
  struct Case {
    const char* name;
    std::string folder;
    const char* error;
  };
  // The original value is kept because the loop reassigns DataFolder, and the case test must
  // compare against the old value.
  const std::string data = DataFolder;
  for (const Case& c : {
           // The lone byte 0xE9 followed by '/' is not valid UTF-8, which is what this case's
           // error expects.
           Case{"name Thunderbird cannot read", "/tmp/caf\xE9/", "is not UTF-8 text"},
           Case{"copy cannot be written", DataFolder + "sigs/", "Cannot create file \""},
       }) {
    SCOPED_TRACE(c.name);
    page_.folder = c.folder;
    // Pointing DataFolder at a folder that does not exist makes writing the copy fail.
    if (c.folder == data + "sigs/") DataFolder = home_.Root() + "/missing/";
    try {
      HIGButton3Click(page_, prompt_);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
    EXPECT_EQ(test::ReadFile(Prefs()), "// prefs\n");
    EXPECT_FALSE(test::FileExists(Prefs() + ".nimbalo-backup"));
    // After a failure, prefs.js, the backup and the configured flag are all left unchanged.
    EXPECT_FALSE(page_.configured);
  }
}

}  // namespace
}  // namespace nimbalo
