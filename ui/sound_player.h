// SPDX-License-Identifier: GPL-3.0-or-later
// The player behind the HTML view's background sounds, one sound at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace nimbalo {

// Destroying a player stops its sound.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays `file` (a path in the file system's encoding) `loops` times, or without end for
  // ViewSound::kForever; a sound still playing stops first.
  virtual void Play(const std::string& file, int loops) = 0;
  virtual void Stop() = 0;
};

// Qt Multimedia's player lives in a module beside the program, loaded with the first sound.
inline constexpr const char* kSoundModule = "nimbalo-sound.so";
inline constexpr const char* kSoundEntry = "nimbalo_sound_player";
using SoundEntry = SoundPlayer* (*)();

// A new player from the sound module at `modulePath`, which stays loaded; nullptr, with the
// reason in `error`, when the module cannot be loaded.
std::unique_ptr<SoundPlayer> LoadSoundPlayer(const std::string& modulePath, std::string& error);

// A new player on the desktop's sound output, or what the factory set for tests makes;
// nullptr when the sound module beside the program cannot be loaded (said once on stderr).
std::unique_ptr<SoundPlayer> MakeSoundPlayer();
// Replaces the player (nullptr restores the desktop's).
void SetSoundPlayerFactory(std::function<std::unique_ptr<SoundPlayer>()> factory);

}  // namespace nimbalo
