// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_player.h"

#include <dlfcn.h>

#include <cstdio>

#include "platform/folders.h"

namespace nimbalo {

namespace {

// A function-local static: setter and reader share one function object, which is empty until a
// factory is set.
std::function<std::unique_ptr<SoundPlayer>()>& Factory() {
  static std::function<std::unique_ptr<SoundPlayer>()> factory;
  return factory;
}

}  // namespace

std::unique_ptr<SoundPlayer> LoadSoundPlayer(const std::string& modulePath, std::string& error) {
  // Never closed: the module's player lives until the application object goes.
  void* handle = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    // dlerror can return null; the module path is then reported instead.
    error = why != nullptr ? why : modulePath;
    return nullptr;
  }
  void* symbol = ::dlsym(handle, kSoundEntry);
  if (symbol == nullptr) {
    error = modulePath + " has no entry point " + kSoundEntry;
    return nullptr;
  }
  // The entry point returns a raw player, and the unique_ptr takes ownership of it.
  return std::unique_ptr<SoundPlayer>(reinterpret_cast<SoundEntry>(symbol)());
}

std::unique_ptr<SoundPlayer> MakeSoundPlayer() {
  // A set factory is used on every call, and the module is then never loaded.
  if (Factory()) return Factory()();
  // After one failed load, every later call returns nullptr without retrying dlopen or printing
  // again.
  static bool failed = false;
  if (failed) return nullptr;
  std::string error;
  std::unique_ptr<SoundPlayer> player = LoadSoundPlayer(ExecutableFolder() + kSoundModule, error);
  if (!player) {
    failed = true;
    std::fprintf(stderr, "nimbalo: cannot load the sound player: %s\n", error.c_str());
  }
  return player;
}

void SetSoundPlayerFactory(std::function<std::unique_ptr<SoundPlayer>()> factory) {
  Factory() = std::move(factory);
}

}  // namespace nimbalo
