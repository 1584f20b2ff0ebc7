// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacks the program's data (templates, pictures, station catalogue, cookies, manual)
// into the current folder. Files that already exist are kept, so a user's edited
// templates survive a reinstallation.
//
// Everything missing is first written into a hidden folder ".tplpack-XXXXXX" here and then
// renamed into place, the templates folder last: an interrupted run (killed, full disk)
// leaves the data complete or absent, never a half-filled templates folder, and the program
// removes the hidden folder later.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/data_package.h"
#include "tools/install_files.h"

namespace fs = std::filesystem;
namespace install = nimbalo::install;

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::cout << "Usage: tplpack\nUnpacks Nimbalo's templates, pictures, station catalogue, "
                   "cookie file and manual into the current folder; existing files are kept.\n";
      return 0;
    }
    std::cerr << "tplpack: unexpected argument '" << arg << "' (see --help)\n";
    return 2;
  }
  std::vector<const nimbalo::PackedFile*> missing;
  for (std::size_t i = 0; i < nimbalo::kPackedFileCount; ++i) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(nimbalo::kPackedFiles[i].Path, ec)))
      missing.push_back(&nimbalo::kPackedFiles[i]);
  }
  if (missing.empty()) return 0;

  std::string error;
  const fs::path unpacked = install::MakeTemporaryFolder(".", ".tplpack-", error);
  if (unpacked.empty()) {
    std::cerr << "tplpack: cannot unpack in " << fs::current_path().string() << ": " << error
              << "\n";
    return 1;
  }
  for (const nimbalo::PackedFile* file : missing) {
    const std::string_view bytes(reinterpret_cast<const char*>(file->Bytes), file->Size);
    if (!install::WriteNewFile(unpacked / file->Path, bytes, error)) {
      std::cerr << "tplpack: cannot write " << (fs::current_path() / file->Path).string() << ": "
                << error << "\n";
      std::error_code ignored;
      fs::remove_all(unpacked, ignored);
      return 1;
    }
  }
  const int failures = install::MoveTree(unpacked, ".", /*replace=*/false);
  std::error_code ignored;
  fs::remove_all(unpacked, ignored);
  return failures == 0 ? 0 : 1;
}
