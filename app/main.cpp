// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/desktop.h"
#include "net/http_transfer_child.h"

int main(int argc, char** argv) {
  // A download of the desktop program, run in a process of its own.
  if (argc == 2 && argv[1] == nimbalo::kHttpTransferArgument)
    return nimbalo::ServeHttpTransfer(0, 1);
  // Dates and times follow the user's locale, and nothing else of the core depends on it:
  // the command-line modes load only that part. (The desktop program's toolkit takes the
  // whole locale when it starts.)
  std::setlocale(LC_TIME, "");
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto code = nimbalo::RunCommandLine(args, std::cout, std::cerr)) return *code;
  return nimbalo::RunDesktopProgram(argc, argv);
}
