// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

TEST(Folders, XdgVariablesAndFallbacks) {
  test::TestHome home;
  EXPECT_EQ(AppDataFolder(), home.DataHome());
  EXPECT_EQ(ConfigHomeFolder(), home.ConfigFolder());
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(AppDataFolder(), home.Root() + "/.local/share");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigHomeFolder(), home.Root() + "/.config");
  EXPECT_EQ(ProgramFilesFolder(), "");  // a build tree is no installation
}

TEST(Folders, InstallPrefixComesFromWhereTheProgramRuns) {
  const std::string layout = std::string("/") + NIMBALO_INSTALL_LIBDIR + "/";
  const std::pair<std::string, std::string> cases[] = {
      {"/usr/local" + layout, "/usr/local"},
      {"/home/ann/.local" + layout, "/home/ann/.local"},  // --prefix given at install time
      {"/opt/nimbalo 1.5" + layout, "/opt/nimbalo 1.5"},
      {layout, "/"},
      {"/home/ann/src/nimbalo/build/bin/", ""},  // a build tree
      {"/usr/local/bin/", ""},
      {"/usr/local/x" + layout.substr(1), ""},  // the layout must start at a folder
      {"", ""},
  };
  for (const auto& [folder, prefix] : cases) {
    EXPECT_EQ(InstallPrefix(folder), prefix) << folder;
  }
}

TEST(Folders, PrivateTempFolderRefusesUnsafeCandidates) {
  test::TestHome home;
  const std::string runtime = home.RuntimeFolder();
  const std::string tmp = home.Root() + "/tmp";
  test::MakeFolders(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  const std::string fallback = tmp + "/nimbalo-" + std::to_string(::getuid());

  EXPECT_EQ(PrivateTempFolder(), runtime + "/nimbalo");
  struct stat st {};
  ASSERT_EQ(::stat((runtime + "/nimbalo").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A symbolic link planted where the folder belongs is not followed.
  ::rmdir((runtime + "/nimbalo").c_str());
  test::MakeFolders(home.Root() + "/elsewhere");
  ASSERT_EQ(::symlink((home.Root() + "/elsewhere").c_str(), (runtime + "/nimbalo").c_str()), 0);
  EXPECT_EQ(PrivateTempFolder(), fallback);

  // A folder open to others is refused too.
  ASSERT_EQ(::chmod(fallback.c_str(), 0777), 0);
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_NE(PrivateTempFolder(), fallback);

  if (::getuid() == 0) {
    // Owned by someone else.
    ASSERT_EQ(::chmod(fallback.c_str(), 0700), 0);
    ASSERT_EQ(::chown(fallback.c_str(), 65534, 65534), 0);
    EXPECT_NE(PrivateTempFolder(), fallback);
  }
  ::unsetenv("TMPDIR");
}

TEST(Folders, PrivateCacheFolderIsCreatedForTheUserAlone) {
  test::TestHome home;
  const auto mode = [](const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 07777u;
  };
  // A new account has no cache home yet: it is made too, and only for the user.
  EXPECT_EQ(CacheHomeFolder(), home.Root() + "/.cache");
  EXPECT_EQ(PrivateCacheFolder(), home.Root() + "/.cache/nimbalo");
  EXPECT_EQ(mode(home.Root() + "/.cache"), 0700u);
  EXPECT_EQ(mode(home.Root() + "/.cache/nimbalo"), 0700u);

  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(PrivateCacheFolder(), home.Root() + "/.cache/nimbalo");

  const std::string other = home.Root() + "/other-cache";
  ::setenv("XDG_CACHE_HOME", (other + "/").c_str(), 1);
  test::MakeFolders(home.Root() + "/elsewhere");
  test::MakeFolders(other);
  ASSERT_EQ(::symlink((home.Root() + "/elsewhere").c_str(), (other + "/nimbalo").c_str()), 0);
  EXPECT_EQ(PrivateCacheFolder(), "");  // a planted link is not followed
  ::unlink((other + "/nimbalo").c_str());
  test::MakeFolders(other + "/nimbalo");
  ASSERT_EQ(::chmod((other + "/nimbalo").c_str(), 0755), 0);
  EXPECT_EQ(PrivateCacheFolder(), "");  // open to others
}

TEST(Folders, RegularFileExistsOnlyForOrdinaryFiles) {
  test::TestHome home;
  const std::string file = home.Root() + "/file.txt";
  const std::string fifo = home.Root() + "/fifo";
  test::WriteFile(file, "x");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // a copy from it would wait for a writer
  EXPECT_TRUE(RegularFileExists(file));
  EXPECT_FALSE(RegularFileExists(fifo));
  EXPECT_FALSE(RegularFileExists(home.Root()));
  EXPECT_FALSE(RegularFileExists(home.Root() + "/missing"));
  EXPECT_FALSE(RegularFileExists(""));
}

}  // namespace
}  // namespace nimbalo
