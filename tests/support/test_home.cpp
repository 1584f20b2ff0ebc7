// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_home.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nimbalo::test {

namespace fs = std::filesystem;

// mkdtemp swaps the six X's in the buffer for unique characters and makes the folder, so the name
// is taken from `pattern` only after it succeeds. setenv then points HOME and the XDG variables at
// this folder for the whole process, so later reads of them see the test home. This includes
// children started with ChangedEnvironment, which copies `environ`. The cache folder is named but
// not created.
TestHome::TestHome() {
  std::string pattern = (fs::temp_directory_path() / "nimbalo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directories(ConfigFolder());
  fs::create_directories(DataHome());
  // create_directories uses the process umask, so the runtime folder is narrowed to owner-only
  // access right after it is made.
  fs::create_directories(RuntimeFolder());
  ::chmod(RuntimeFolder().c_str(), 0700);
  ::setenv("HOME", root_.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
  ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root_ + "/.cache").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
}

// remove_all takes an error_code so that a failed removal does not throw out of a destructor. The
// variables set in the constructor are left as they are.
TestHome::~TestHome() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

// Missing parent folders are made first. `trunc` replaces any old contents. The single stream
// check after the write catches both a file that would not open and a short write.
void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Reads the whole file as raw bytes, so an empty file gives an empty string. Throws only when the
// file cannot be opened.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// std::filesystem::exists, which throws on errors other than a missing path.
bool FileExists(const std::string& path) {
  return fs::exists(path);
}

// Makes every missing folder on the path; a folder that is already there is not an error.
void MakeFolders(const std::string& path) {
  fs::create_directories(path);
}

}  // namespace nimbalo::test
