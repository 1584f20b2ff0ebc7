// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

#include "base/paths.h"
#include "platform/process.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// The files whose presence makes the data folder count as complete; if any one of them is missing,
// the installation runs again.
const char* const kNeeded[] = {"templates/nb_text.txt", "templates/nb_html.htm",
                               "templates/nb_rtf.rtf", "nws_us.txt", "nws_int.txt"};

// One call that InstallTemplatesOnFirstUse asked its runner to make: the command line, the working
// folder and whether to wait for it.
struct Call {
  std::vector<std::string> args;
  std::string folder;
  bool wait;
};

class InstallTest : public ::testing::Test {
 protected:
  // FixFolders places the data, temp and cache folders under the test HOME; the empty tplpack and
  // copyhelper only have to exist, since the recording runner never starts them.
  void SetUp() override {
    FixFolders();
    program_ = home_.Root() + "/program/";
    program_files_ = home_.Root() + "/share";
    test::WriteFile(program_ + "tplpack", "");
    test::WriteFile(program_ + "copyhelper", "");
    ProgramFolder = program_;
  }
  // A runner that records each call and reports exit code 0 without running anything.
  ProgramRunner Recorder() {
    return [this](const std::vector<std::string>& args, bool wait, const std::string& folder) {
      calls_.push_back({args, folder, wait});
      return 0;
    };
  }

  test::TestHome home_;
  std::string program_;
  std::string program_files_;
  std::vector<Call> calls_;
};

TEST_F(InstallTest, FoldersFollowXdg) {
  EXPECT_EQ(DataFolder, home_.DataHome() + "/Nimbalo/");
  EXPECT_TRUE(test::FileExists(DataFolder));
  // A fresh account without the XDG data folder still gets its data folder.
  ::setenv("XDG_DATA_HOME", (home_.Root() + "/new/share").c_str(), 1);
  // FixFolders is called again after XDG_DATA_HOME changes, and it creates the new data folder
  // even though its parents do not exist yet.
  FixFolders();
  EXPECT_TRUE(test::FileExists(home_.Root() + "/new/share/Nimbalo/"));
  EXPECT_EQ(TempFolder, home_.RuntimeFolder() + "/nimbalo");
  struct stat st {};
  ASSERT_EQ(::stat(TempFolder.c_str(), &st), 0);
  // The temp folder is private to the user (mode 0700), as is the cache folder below.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The last report outlives a reboot in the cache folder.
  EXPECT_EQ(CacheFolder, home_.Root() + "/.cache/nimbalo");
  ASSERT_EQ(::stat(CacheFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstallTest, CommandsInOrderWithEarlierInstallation) {
  // An earlier installation's templates in program_files_ give three calls: copy those templates
  // (-cpf), copy tplpack into the data folder (-cp), then run the copy there.
  test::MakeFolders(program_files_ + "/Nimbalo/templates");
  InstallTemplatesOnFirstUse(program_files_, Recorder());
  const std::string data = home_.DataHome() + "/Nimbalo";
  using V = std::vector<std::string>;
  ASSERT_EQ(calls_.size(), 3u);
  EXPECT_EQ(calls_[0].args,
            (V{program_ + "copyhelper", "-cpf", program_files_ + "/Nimbalo/templates", data}));
  EXPECT_EQ(calls_[1].args,
            (V{program_ + "copyhelper", "-cp", program_ + "tplpack", data + "/tplpack"}));
  EXPECT_EQ(calls_[2].args, V{data + "/tplpack"});
  // Every call waits for its program and runs in the data folder, with a trailing slash.
  for (const Call& call : calls_) {
    EXPECT_TRUE(call.wait);
    EXPECT_EQ(call.folder, data + "/");
  }
}

TEST_F(InstallTest, WhenNothingIsInstalled) {
  // Without an earlier installation, the -cpf copy is skipped, leaving two calls.
  InstallTemplatesOnFirstUse(program_files_, Recorder());  // no earlier installation
  EXPECT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].args.at(1), "-cp");

  calls_.clear();
  // With every needed file present, nothing is run.
  for (const char* file : kNeeded)
    test::WriteFile(DataFolder + file, "x");
  InstallTemplatesOnFirstUse(program_files_, Recorder());  // complete: nothing to do
  EXPECT_TRUE(calls_.empty());

  ::unlink((DataFolder + "nws_us.txt").c_str());
  ::unlink((program_ + "copyhelper").c_str());
  // One needed file is gone, but copyhelper is missing from the program folder, and no call is
  // made.
  InstallTemplatesOnFirstUse(program_files_, Recorder());
  EXPECT_TRUE(calls_.empty());
}

// Each needed file is removed in turn; the repair runs only -cp and the copied tplpack, never
// -cpf, even though an earlier installation exists.
TEST_F(InstallTest, DataFolderLackingANeededFileIsRepaired) {
  // An earlier installation is there, but a repair must not copy its templates over the
  // user's.
  test::MakeFolders(program_files_ + "/Nimbalo/templates");
  for (const char* lacking : kNeeded) {
    for (const char* file : kNeeded)
      test::WriteFile(DataFolder + file, "x");
    ::unlink((DataFolder + lacking).c_str());
    calls_.clear();
    InstallTemplatesOnFirstUse(program_files_, Recorder());
    ASSERT_EQ(calls_.size(), 2u) << lacking;
    EXPECT_EQ(calls_[0].args.at(1), "-cp") << lacking;
    EXPECT_EQ(calls_[1].args.at(0), DataFolder + "tplpack") << lacking;
  }
  std::filesystem::remove_all(DataFolder + "templates");
  // An empty templates folder counts as lacking its templates, so the repair runs again.
  test::MakeFolders(DataFolder + "templates");  // there, but empty
  calls_.clear();
  InstallTemplatesOnFirstUse(program_files_, Recorder());
  EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(InstallTest, RealProgramsInstallTheData) {
  ProgramFolder = std::string(NIMBALO_TEST_PROGRAM_DIR) + "/";
  // The programs built with the project now really run, through RunAndWait.
  InstallTemplatesOnFirstUse(program_files_, &RunAndWait);
  EXPECT_TRUE(test::FileExists(DataFolder + "tplpack"));
  EXPECT_TRUE(test::FileExists(DataFolder + "templates/nb_html.htm"));
  EXPECT_TRUE(test::FileExists(DataFolder + "templates/nb_text.txt"));
  EXPECT_TRUE(test::FileExists(DataFolder + "templates/nb_rtf.rtf"));
  EXPECT_TRUE(test::FileExists(DataFolder + "nws_us.txt"));
  EXPECT_TRUE(test::FileExists(DataFolder + "cookies.txt"));

  // A user's edited template survives a second unpacking.
  test::WriteFile(DataFolder + "templates/nb_text.txt", "mine");
  // tplpack is run directly in the data folder to unpack a second time, and it keeps the edited
  // template.
  EXPECT_EQ(RunAndWait({DataFolder + "tplpack"}, true, DataFolder), 0);
  EXPECT_EQ(test::ReadFile(DataFolder + "templates/nb_text.txt"), "mine");
}

// The helpers get their paths as they are: a quote or blanks in the data folder's path
// send them nowhere else.
TEST_F(InstallTest, DataFolderPathWithQuotesAndBlanks) {
  ::setenv("XDG_DATA_HOME", (home_.Root() + "/o\"brien \" x/share").c_str(), 1);
  // The path holds a double quote and blanks; every needed file must still land in that exact
  // folder.
  FixFolders();
  ProgramFolder = std::string(NIMBALO_TEST_PROGRAM_DIR) + "/";
  InstallTemplatesOnFirstUse(program_files_, &RunAndWait);
  EXPECT_EQ(DataFolder, home_.Root() + "/o\"brien \" x/share/Nimbalo/");
  for (const char* file : kNeeded)
    EXPECT_TRUE(test::FileExists(DataFolder + file)) << file;
}

// A short fingerprint of a file's bytes, readable in a failure message.
std::string Fingerprint(const std::string& path) {
  // Size plus the standard library's hash reduced modulo 1000000: short enough for a message, and
  // good enough to tell two different files apart in practice.
  const std::string bytes = test::ReadFile(path);
  return std::to_string(bytes.size()) + " bytes #" +
         std::to_string(std::hash<std::string>{}(bytes) % 1000000);
}

// Every file under `folder` with its fingerprint, hidden entries and the copied tplpack
// left out.
std::map<std::string, std::string> DataFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string relative = fs::relative(it->path(), folder).string();
    // Hidden entries are the temporary names of unfinished writes; disable_recursion_pending also
    // skips the contents of a hidden folder.
    if (it->path().filename().string().starts_with(".")) {
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && relative != "tplpack") {
      files[relative] = Fingerprint(it->path().string());
    }
  }
  return files;
}

TEST_F(InstallTest, InterruptedInstallationLeavesTheDataCompleteOrAbsent) {
  ProgramFolder = std::string(NIMBALO_TEST_PROGRAM_DIR) + "/";
  const std::string copyhelper = ProgramFolder + "copyhelper";
  const std::string tplpack = Fingerprint(ProgramFolder + "tplpack");
  const std::string reference = home_.Root() + "/reference";
  test::MakeFolders(reference);
  // The reference is what tplpack unpacks into an empty folder, when nothing fails.
  ASSERT_EQ(RunAndWait({ProgramFolder + "tplpack"}, true, reference), 0);
  const auto complete = DataFiles(reference);

  struct Case {
    bool in_copyhelper;  // else in the data folder's tplpack
    off_t limit;         // the first write past it fails
    test::SizeFault fault;
  };
  // A limit of 0 fails the very first write, and larger limits fail partway through; the process
  // is either killed or sees a full disk.
  const Case cases[] = {
      {true, 0, test::SizeFault::Kill},          {true, 100000, test::SizeFault::Kill},
      {true, 100000, test::SizeFault::DiskFull}, {false, 0, test::SizeFault::Kill},
      {false, 2048, test::SizeFault::Kill},      {false, 40000, test::SizeFault::Kill},
      {false, 2048, test::SizeFault::DiskFull},  {false, 40000, test::SizeFault::DiskFull},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.in_copyhelper ? "copyhelper" : "tplpack") + " at " +
                             std::to_string(c.limit) +
                             (c.fault == test::SizeFault::Kill ? ", killed" : ", disk full");
    // Each case gets a fresh HOME, with the folders and ProgramFolder pointed at it again.
    test::TestHome home;
    FixFolders();
    ProgramFolder = std::string(NIMBALO_TEST_PROGRAM_DIR) + "/";
    // The fault applies to either the build's copyhelper or the tplpack copy in the data folder,
    // whichever the case names.
    const std::string faulty = c.in_copyhelper ? copyhelper : DataFolder + "tplpack";
    InstallTemplatesOnFirstUse(
        program_files_, [&](const std::vector<std::string>& args, bool, const std::string& folder) {
          // Every other program runs normally; a killed faulty program is reported to the
          // installer as -1.
          if (args.front() != faulty) return RunAndWait(args, true, folder);
          const auto end = test::RunProgramWithFileSizeLimit(c.limit, c.fault, folder, args);
          return end.killed ? -1 : end.code;
        });

    // The helper is whole or absent; the data complete or without its templates folder.
    if (test::FileExists(DataFolder + "tplpack")) {
      EXPECT_EQ(Fingerprint(DataFolder + "tplpack"), tplpack) << what;
    }
    const auto files = DataFiles(DataFolder);
    if (test::FileExists(TemplatesFolder())) {
      EXPECT_EQ(files, complete) << what;
    } else {
      // Without a templates folder, every file that does exist must still match the reference, so
      // no half-written file is visible.
      for (const auto& [name, fingerprint] : files)
        EXPECT_EQ(fingerprint, complete.at(name)) << what << ": " << name;
    }
    // Once the fault is gone, the next start completes the data.
    InstallTemplatesOnFirstUse(program_files_, &RunAndWait);
    EXPECT_EQ(DataFiles(DataFolder), complete) << what;
  }
}

TEST_F(InstallTest, PartialTemplatesFolderOfAnEarlierCrashIsCompleted) {
  ProgramFolder = std::string(NIMBALO_TEST_PROGRAM_DIR) + "/";
  // A templates folder holding only the user's own nb_html.htm stands for an earlier crash.
  test::WriteFile(TemplatesFolder() + "nb_html.htm", "mine");
  InstallTemplatesOnFirstUse(program_files_, &RunAndWait);
  for (const char* file : kNeeded)
    EXPECT_TRUE(test::FileExists(DataFolder + file)) << file;
  // Completing the data keeps the user's file.
  EXPECT_EQ(test::ReadFile(TemplatesFolder() + "nb_html.htm"), "mine");
}

TEST(Startup, LeftoversOfRunsThatDiedAreRemoved) {
  test::TestHome home;
  FixFolders();
  // Sets both the access and the modification time `seconds` into the past, on a link itself
  // rather than on its target.
  const auto aged = [](const std::string& path, int seconds) {
    const timespec times[2] = {{std::time(nullptr) - seconds, 0},
                               {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  };
  const std::string sigs = DataFolder + "sigs/";
  // Dot-prefixed names with a random suffix are the leftovers of interrupted writes; the normal
  // files beside them must stay.
  const std::vector<std::pair<std::string, bool>> entries = {
      {DataFolder + ".tplpack-Ab12Cd", true},
      {DataFolder + ".copyhelper-x1Y2z3", true},
      {sigs + ".SIG_nb_html.htm.k3j9q0", true},
      {TempFolder + "/.weather.dat.a1b2c3", true},
      {CacheFolder + "/.last_report.dat.d4e5f6", true},
      {sigs + "SIG_nb_html.htm", false},
      {DataFolder + "cookies.txt", false},
      {CacheFolder + "/last_report.dat", false},
  };
  // The leftover .tplpack folder is given content, so a folder that is not empty must be removed
  // too; the loop then finds it and does not write over it.
  test::WriteFile(DataFolder + ".tplpack-Ab12Cd/templates/nb_html.htm", "half");
  for (const auto& [path, leftover] : entries) {
    if (!test::FileExists(path)) test::WriteFile(path, "x");
    aged(path, 3600);
  }
  // This leftover is not aged, so it counts as being written right now and must survive.
  test::WriteFile(sigs + ".SIG_nb_text.txt.fresh1", "being written right now");

  PrepareProgram();
  for (const auto& [path, leftover] : entries)
    EXPECT_EQ(test::FileExists(path), !leftover) << path;
  EXPECT_TRUE(test::FileExists(sigs + ".SIG_nb_text.txt.fresh1"));
}

}  // namespace
}  // namespace nimbalo
