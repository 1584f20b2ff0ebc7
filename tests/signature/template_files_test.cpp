// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/template_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// A line ends at \r\n, \n or a lone \r, so \n\r is two ends and \r\r\n makes one empty line; a
// final end adds no empty line, and ToCrLfLines ends every line, the last one too, with \r\n.
TEST(SplitLines, LineEnds) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::string crlf;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"a", {"a"}, "a\r\n"},
      {"a\r\n", {"a"}, "a\r\n"},
      {"a\nb", {"a", "b"}, "a\r\nb\r\n"},
      {"a\rb\r", {"a", "b"}, "a\r\nb\r\n"},
      {"a\r\nb\n\rc", {"a", "b", "", "c"}, "a\r\nb\r\n\r\nc\r\n"},
      {"\r\n", {""}, "\r\n"},
      {"\n\n", {"", ""}, "\r\n\r\n"},
      {"x\r\r\ny", {"x", "", "y"}, "x\r\n\r\ny\r\n"},
      {std::string("n\0l\n", 4), {std::string("n\0l", 3)}, std::string("n\0l\r\n", 5)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
    EXPECT_EQ(ToCrLfLines(c.text), c.crlf) << testing::PrintToString(c.text);
  }
}

// A file of `size` bytes that takes almost no disk.
void SparseFile(const std::string& path, off_t size) {
  test::WriteFile(path, "");
  // truncate grows the empty file to size without writing any data.
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

TEST(ReadLines, OnlyRegularFilesWithinTheLimitAreRead) {
  test::TestHome home;
  const std::string root = home.Root();
  ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0600), 0);  // would wait for a writer
  // One file far past the limit and one a single byte past it, both to be refused by their size.
  SparseFile(root + "/huge.htm", off_t{8} << 30);
  SparseFile(root + "/just-over.txt", kMaxTextFileSize + 1);
  struct Case {
    std::string path;
    const char* why;
  };
  // ReadFileBytes gives its reason through the second argument; ReadLines turns the same failures
  // into an empty list.
  const Case unread[] = {
      {root + "/missing.txt", "No such file or directory"},
      {root, "not a regular file"},
      {root + "/fifo", "not a regular file"},
      {"/dev/zero", "not a regular file"},  // endless
      {root + "/huge.htm", "larger than 4 MB"},
      {root + "/just-over.txt", "larger than 4 MB"},
  };
  for (const Case& c : unread) {
    std::string why;
    EXPECT_FALSE(ReadFileBytes(c.path, &why).has_value()) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    EXPECT_TRUE(ReadLines(c.path).empty()) << c.path;
  }

  SparseFile(root + "/at-limit.txt", kMaxTextFileSize);
  // A file of exactly kMaxTextFileSize bytes is still read, so the limit is inclusive.
  EXPECT_EQ(ReadFileBytes(root + "/at-limit.txt").value_or("").size(), kMaxTextFileSize);
  // A lone \r splits lines when reading too.
  test::WriteFile(root + "/two.txt", "one\rtwo");
  EXPECT_EQ(ReadLines(root + "/two.txt"), (std::vector<std::string>{"one", "two"}));
}

// Subfolders, hidden files, a link to a folder and a dangling link are left out; a link to a
// regular file and an empty file are listed, since the signature list drops empty files itself.
TEST(ListTemplateFiles, OrdinaryFilesOnly) {
  test::TestHome home;
  const std::string folder = home.Root() + "/templates/";
  test::MakeFolders(folder + "images");
  test::WriteFile(folder + "nb_text.txt", "t");
  test::WriteFile(folder + "Abc.htm", "a");
  test::WriteFile(folder + "empty.txt", "");
  test::WriteFile(folder + ".hidden.htm", "h");
  test::WriteFile(home.Root() + "/elsewhere.htm", "e");
  ASSERT_EQ(::symlink((home.Root() + "/elsewhere.htm").c_str(), (folder + "linked.htm").c_str()),
            0);
  ASSERT_EQ(::symlink((folder + "images").c_str(), (folder + "dirlink").c_str()), 0);
  ASSERT_EQ(::symlink((folder + "gone.htm").c_str(), (folder + "dangling.htm").c_str()), 0);

  // Sorted without regard to case, as the folder listing of the original platform was.
  EXPECT_EQ(ListTemplateFiles(folder),
            (std::vector<std::string>{"Abc.htm", "empty.txt", "linked.htm", "nb_text.txt"}));
  // A missing folder gives an empty list rather than an error.
  EXPECT_TRUE(ListTemplateFiles(home.Root() + "/nowhere").empty());
}

TEST(FolderIsEmpty, OnlyAnExistingFolderWithoutEntries) {
  test::TestHome home;
  const std::string folder = home.Root() + "/f";
  EXPECT_FALSE(FolderIsEmpty(folder));  // missing
  test::MakeFolders(folder);
  EXPECT_TRUE(FolderIsEmpty(folder));
  // A trailing slash names the same folder.
  EXPECT_TRUE(FolderIsEmpty(folder + "/"));
  // A hidden entry is enough to make the folder non-empty.
  test::WriteFile(folder + "/.hidden", "");
  EXPECT_FALSE(FolderIsEmpty(folder));
  EXPECT_FALSE(FolderIsEmpty(folder + "/.hidden"));  // a file, not a folder
}

TEST(HasTextExtension, OnlyTheLastExtensionCountsInAnyCase) {
  // Only the extension after the last dot counts, and its case is ignored; a bare txt with no dot
  // is not one, while a.Txt2 is taken as text.
  const std::pair<const char*, bool> cases[] = {
      {"nb_text.txt", true}, {"NOTES.TXT", true}, {"old.txt.bak", false},
      {"a.txt.htm", false},  {"a.htm", false},    {"txt", false},
      {"", false},           {"a.Txt2", true},  // what the default copy has always taken
  };
  for (const auto& [name, text] : cases)
    EXPECT_EQ(HasTextExtension(name), text) << name;
}

}  // namespace
}  // namespace nimbalo
