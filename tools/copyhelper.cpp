// SPDX-License-Identifier: GPL-3.0-or-later
// Copies for the first-run installation:
//   copyhelper -cpf SOURCE TARGET   copies the folder SOURCE into the folder TARGET
//   copyhelper -cp SOURCE TARGET    copies the file SOURCE to the file TARGET
//
// A copy is made under a hidden name ".copyhelper-XXXXXX" beside its place and renamed into
// place when complete: an interrupted copy (killed, full disk) never leaves a half-copied
// file or folder, and the program removes the hidden leftover later.
#include <filesystem>
#include <iostream>
#include <string_view>

#include "tools/install_files.h"

namespace fs = std::filesystem;
namespace install = nimbalo::install;

namespace {

constexpr const char* kTemporaryPrefix = ".copyhelper-";

int Usage() {
  std::cerr << "usage: copyhelper -cpf SOURCE_FOLDER TARGET_FOLDER\n"
               "       copyhelper -cp SOURCE_FILE TARGET_FILE\n";
  return 2;
}

int Fail(const fs::path& source, const fs::path& target, const std::string& error) {
  std::cerr << "copyhelper: cannot copy " << source.string() << " to " << target.string() << ": "
            << error << "\n";
  return 1;
}

// SOURCE into TARGET/<name of SOURCE>; files already there are replaced.
int CopyFolder(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  if (!fs::is_directory(source, ec)) {
    std::cerr << "copyhelper: " << source.string() << " is not a folder\n";
    return 1;
  }
  fs::create_directories(target, ec);
  std::string error;
  const fs::path staging = install::MakeTemporaryFolder(target, kTemporaryPrefix, error);
  if (staging.empty()) return Fail(source, target, error);
  const fs::path copy = staging / source.filename();
  fs::copy(source, copy, fs::copy_options::recursive, ec);
  if (ec) error = ec.message();
  int code = 0;
  if (ec || !install::SyncTree(copy, error)) {
    code = Fail(source, target, error);
  } else if (install::MoveTree(staging, target, /*replace=*/true) != 0) {
    code = 1;
  }
  fs::remove_all(staging, ec);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string_view mode = argv[1];
  const fs::path source = argv[2];
  const fs::path target = argv[3];
  if (mode == "-cpf") return CopyFolder(source, target);
  if (mode != "-cp") return Usage();
  std::string error;
  if (!install::CopyFileWhole(source, target, kTemporaryPrefix, error))
    return Fail(source, target, error);
  return 0;
}
