// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "tests/support/fault_injection.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

namespace fs = std::filesystem;

// Tests the file writers in a fresh test home. WriteFileAtomically replaces a file as a whole,
// keeping its mode and writing through links only when this user or root made them.
// WriteFileDurably reports failures through errno, and WriteFileAtomicallyIfChanged leaves
// identical bytes alone. A scoped file size limit, or a run killed once it crosses that limit,
// makes a write fail part-way. Tests then check the old file survives and no temporary is left.
// Entries lists a folder in sorted order so results can be compared to fixed name lists.
// RemoveStaleTemporaries must delete only old, matching leftovers.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class WriteFileAtomicallyTest : public ::testing::Test {
 protected:
  test::TestHome home_;
  // Members are initialized in declaration order, so home_ must stay above folder_ and path_,
  // which read its root.
  std::string folder_ = home_.Root() + "/sigs";
  std::string path_ = folder_ + "/SIG_nb_html.htm";
  // Creates the sigs folder before each test so writes have a parent to land in.
  void SetUp() override { test::MakeFolders(folder_); }
};

TEST_F(WriteFileAtomicallyTest, CreatesAndReplaces) {
  ASSERT_TRUE(WriteFileAtomically(path_, std::string("new\0file", 8)));
  EXPECT_EQ(test::ReadFile(path_), std::string("new\0file", 8));
  ASSERT_TRUE(WriteFileAtomically(path_, ""));
  EXPECT_EQ(test::ReadFile(path_), "");
  // No temporary file is left beside the target after either write.
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"SIG_nb_html.htm"});
}

TEST_F(WriteFileAtomicallyTest, ReaderOfTheOldFileNeverSeesTheNewBytes) {
  test::WriteFile(path_, "the whole old signature");
  // The reader is opened before the replacement. It still reads the old bytes, which shows the new
  // content went into another file that took the name and was not written into this one.
  const int reader = ::open(path_.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(WriteFileAtomically(path_, "new"));
  char buffer[64] = {};
  const ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  // read returns -1 on error, so a negative count becomes an empty string instead of a huge
  // length.
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
            "the whole old signature");
  EXPECT_EQ(test::ReadFile(path_), "new");
}

TEST_F(WriteFileAtomicallyTest, FailedWriteLeavesThePreviousFile) {
  test::WriteFile(path_, "previous");
  {
    // The limit holds only inside this block; at 16 bytes the 1000-byte write must fail with
    // EFBIG.
    const test::FileSizeLimit limit(16);
    EXPECT_FALSE(WriteFileAtomically(path_, std::string(1000, 'x')));
    EXPECT_EQ(errno, EFBIG);  // why, for the caller's message
  }
  EXPECT_EQ(test::ReadFile(path_), "previous");
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"SIG_nb_html.htm"});

  // A missing parent folder makes the write fail.
  EXPECT_FALSE(WriteFileAtomically(home_.Root() + "/missing/SIG_a.txt", "x"));
}

TEST_F(WriteFileAtomicallyTest, DurableWriteReplacesOrKeepsAndSaysWhy) {
  ASSERT_TRUE(WriteFileDurably(path_, "first"));
  ASSERT_TRUE(WriteFileDurably(path_, "second"));
  EXPECT_EQ(test::ReadFile(path_), "second");
  {
    const test::FileSizeLimit limit(16);
    // errno is cleared first so the check proves the failing call set it.
    errno = 0;
    EXPECT_FALSE(WriteFileDurably(path_, std::string(1000, 'x')));
    EXPECT_EQ(errno, EFBIG);
  }
  EXPECT_EQ(test::ReadFile(path_), "second");
  EXPECT_EQ(Entries(folder_), std::vector<std::string>{"SIG_nb_html.htm"});
  errno = 0;
  EXPECT_FALSE(WriteFileDurably(home_.Root() + "/missing/SIG_a.txt", "x"));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(WriteFileAtomicallyTest, KeepsPermissionsAndLinks) {
  test::WriteFile(path_, "old");
  ::chmod(path_.c_str(), 0600);
  const std::string link = folder_ + "/SIG_nb_default.htm";
  ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
  // Writing through the link replaces the target's contents and leaves the link itself in place.
  ASSERT_TRUE(WriteFileAtomically(link, "through the link"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(test::ReadFile(path_), "through the link");
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(WriteFileAtomicallyTest, IfChangedLeavesAFileWithTheSameBytes) {
  const auto inode = [](const std::string& path) {
    struct stat st {};
    // Yields 0 when stat fails, so a missing file never matches a real inode.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  ASSERT_TRUE(WriteFileAtomicallyIfChanged(path_, "same bytes"));
  EXPECT_EQ(test::ReadFile(path_), "same bytes");
  const auto first = inode(path_);
  EXPECT_TRUE(WriteFileAtomicallyIfChanged(path_, "same bytes"));
  // An unchanged inode shows the file with identical bytes was not rewritten.
  EXPECT_EQ(inode(path_), first);
  // Same size, other bytes; then longer and shorter: replaced each time.
  for (const char* bytes : {"SAME BYTES", "same bytes, more", ""}) {
    const auto before = inode(path_);
    ASSERT_TRUE(WriteFileAtomicallyIfChanged(path_, bytes));
    EXPECT_EQ(test::ReadFile(path_), bytes);
    // A new inode each time shows the file was replaced and not left as it was.
    EXPECT_NE(inode(path_), before) << bytes;
  }
  // A link is written through as WriteFileAtomically does, even with the same bytes behind it.
  const std::string link = folder_ + "/SIG_nb_default.htm";
  ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
  const auto target = inode(path_);
  // The target already holds the empty string from the loop's last pass, yet writing it through
  // the link still gives a new inode.
  ASSERT_TRUE(WriteFileAtomicallyIfChanged(link, ""));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(inode(path_), target);
  EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"SIG_nb_default.htm", "SIG_nb_html.htm"}));
}

// Another user who may write in a shared signature folder must not get one of this user's
// files replaced through a link: links are followed only when this user or root made them.
TEST_F(WriteFileAtomicallyTest, FollowsOnlyLinksOfThisUserOrRoot) {
  constexpr uid_t kStranger = 54321;
  struct Link {
    const char* at;  // in the home folder
    const char* target;
    bool strangers;
  };
  struct Case {
    const char* name;
    std::vector<Link> links;
    bool followed;
  };
  const Case cases[] = {
      {"own link", {{"sigs/SIG_a.txt", "../victim/file", false}}, true},
      {"own links in a row",
       {{"sigs/SIG_a.txt", "hop", false}, {"sigs/hop", "../victim/file", false}},
       true},
      {"stranger's link", {{"sigs/SIG_a.txt", "../victim/file", true}}, false},
      {"own link to a stranger's",
       {{"sigs/SIG_a.txt", "hop", false}, {"sigs/hop", "../victim/file", true}},
       false},
      {"own link through a stranger's folder link",
       {{"sigs/SIG_a.txt", "../shared/file", false}, {"shared", "victim", true}},
       false},
  };
  const std::string root = home_.Root() + "/";
  test::MakeFolders(root + "victim");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recreated in each case because a followed case overwrote it.
    test::WriteFile(root + "victim/file", "victim's");
    for (const Link& l : c.links) {
      const std::string at = root + l.at;
      ASSERT_EQ(::symlink(l.target, at.c_str()), 0);
      // Giving a link to another user needs root, so without it the test is skipped.
      if (l.strangers && ::lchown(at.c_str(), kStranger, kStranger) != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    }
    errno = 0;
    EXPECT_EQ(WriteFileAtomically(root + "sigs/SIG_a.txt", "signature"), c.followed);
    EXPECT_EQ(test::ReadFile(root + "victim/file"), c.followed ? "signature" : "victim's");
    if (!c.followed) {
      EXPECT_EQ(errno, EPERM);
    }
    // Whether followed or refused, the link is never replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(root + "sigs/SIG_a.txt"));
    // Removes this case's links so the next case starts with none.
    for (const Link& l : c.links)
      fs::remove(root + l.at);
  }
}

TEST_F(WriteFileAtomicallyTest, NewFileGetsTheAskedModeAndAReplacedOneKeepsItsOwn) {
  const std::string priv = folder_ + "/private.js";
  ASSERT_TRUE(WriteFileAtomically(priv, "mine", 0600));
  struct stat st {};
  ASSERT_EQ(::stat(priv.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ::chmod(priv.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(priv, "again", 0600));
  ASSERT_EQ(::stat(priv.c_str(), &st), 0);
  // The asked 0600 applies only when the file is new; an existing file keeps its 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Sets the last change of `path` (not of a link's target) `seconds` back.
void Age(const std::string& path, int seconds) {
  // Both the access and the modification times are set to the same moment, `seconds` before now.
  const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(WriteFileAtomicallyTest, StaleTemporariesOfOurNamingAreRemoved) {
  const auto ours = [](std::string_view name) { return IsTemporaryFileName(name, "SIG_"); };
  const std::string outside = home_.Root() + "/elsewhere.txt";
  test::WriteFile(outside, "not ours");
  struct Case {
    std::string name;
    int age;
    bool removed;
  };
  // Going by these cases, a removable name is a dot, the target name with its prefix, a dot and
  // six lowercase letters or digits, and it must be older than the limit.
  const Case cases[] = {
      {".SIG_a.htm.abc123", 3600, true},
      {".SIG_a.htm.k9x0z2", 5, false},  // young: its writer may still be at work
      {".SIG_a.htm.abc12", 3600, false},
      {".SIG_a.htm.ABC123", 3600, false},
      {".bashrc.backup", 3600, false},  // some other program's hidden file
      {"SIG_a.htm", 3600, false},
      {".SIG_link.htm.abc123", 3600, false},  // a symbolic link is never ours
  };
  for (const Case& c : cases) {
    if (c.name.starts_with(".SIG_link")) {
      ASSERT_EQ(::symlink(outside.c_str(), (folder_ + "/" + c.name).c_str()), 0);
    } else {
      test::WriteFile(folder_ + "/" + c.name, "x");
    }
    Age(folder_ + "/" + c.name, c.age);
  }
  RemoveStaleTemporaries(folder_, ours, std::chrono::minutes(10));
  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(fs::symlink_status(folder_ + "/" + c.name)), !c.removed) << c.name;
  EXPECT_EQ(test::ReadFile(outside), "not ours");

  // What a writer killed between creating and renaming its temporary leaves behind.
  const auto end = test::RunWithFileSizeLimit(16, test::SizeFault::Kill, [&] {
    return WriteFileAtomically(path_, std::string(1000, 'x')) ? 0 : 1;
  });
  ASSERT_TRUE(end.killed);
  std::vector<std::string> left;
  for (const std::string& name : Entries(folder_)) {
    if (ours(name) && name.starts_with(".SIG_nb_html.htm.")) left.push_back(name);
  }
  ASSERT_EQ(left.size(), 1u);
  // A zero age limit removes even the just-made temporary file.
  RemoveStaleTemporaries(folder_, ours, std::chrono::seconds(0));
  EXPECT_FALSE(fs::exists(folder_ + "/" + left[0]));
}

TEST_F(WriteFileAtomicallyTest, StaleFoldersGoWithTheirContents) {
  const std::string leftover = folder_ + "/.copyhelper-Ab12Cd";
  test::WriteFile(leftover + "/templates/nb_html.htm", "half");
  // Only the leftover folder is aged, not its contents, yet the whole tree must go.
  Age(leftover, 3600);
  RemoveStaleTemporaries(
      folder_, [](std::string_view name) { return name.starts_with(".copyhelper-"); },
      std::chrono::minutes(10));
  EXPECT_FALSE(fs::exists(leftover));
}

}  // namespace
}  // namespace nimbalo
