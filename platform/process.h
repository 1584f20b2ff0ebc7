// SPDX-License-Identifier: GPL-3.0-or-later
// Starting other programs and handing documents to the desktop.
#pragma once

#include <string>
#include <vector>

namespace nimbalo {

// Starts `args` (args[0] the program, looked up in PATH unless it holds a "/"; each argument
// handed over as it is) in `folder` (the current folder when empty). -1 when it cannot be
// started; 0 at once without `wait`; with `wait`, its exit code once it has ended (-1 when
// it did not exit normally), the user-interface thread's events being run every 100 ms
// meanwhile.
int RunAndWait(const std::vector<std::string>& args, bool wait, const std::string& folder);

// Runs `args` (argv[0] looked up in PATH unless it holds a "/") with standard error and input
// closed; its standard output when it exits with 0, else nothing.
std::string RunForOutput(const std::vector<std::string>& args);

// Opens a document or web address with the desktop's preferred program (xdg-open).
// Silent on failure; false when the file does not exist or nothing could be started.
bool OpenWithDesktop(const std::string& target);

}  // namespace nimbalo
