// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the desktop module on demand. The module finds the core (Options, CurrentWeather,
// the folders and every other global) in this program, so there is one copy of each.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "app/desktop.h"
#include "platform/folders.h"

namespace nimbalo {

int RunDesktopProgram(int argc, char** argv) {
  const std::string module = ExecutableFolder() + kDesktopModule;
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "nimbalo: cannot load the desktop program: %s\n", ::dlerror());
    return 1;
  }
  void* symbol = ::dlsym(handle, kDesktopEntry);
  if (symbol == nullptr) {
    std::fprintf(stderr, "nimbalo: %s has no entry point %s\n", module.c_str(), kDesktopEntry);
    return 1;
  }
  // The module stays loaded until the process ends: Qt's threads and exit handlers live in it.
  return reinterpret_cast<DesktopEntry>(symbol)(argc, argv);
}

}  // namespace nimbalo
