// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program: start-up with splash, main window, tray. It lives in its own module
// beside the program, loaded only when the desktop program starts, so the command-line modes
// never load the GUI libraries.
#pragma once

namespace nimbalo {

// The module's file name, in the program's folder, and the name of its entry point.
inline constexpr const char* kDesktopModule = "nimbalo-desktop.so";
inline constexpr const char* kDesktopEntry = "nimbalo_desktop_main";
using DesktopEntry = int (*)(int argc, char** argv);

// Loads the module and runs the desktop program; its exit code.
int RunDesktopProgram(int argc, char** argv);

}  // namespace nimbalo
