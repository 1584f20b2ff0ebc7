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

// A new player on the desktop's sound output, or what the factory set for tests makes.
std::unique_ptr<SoundPlayer> MakeSoundPlayer();
// Replaces the player (nullptr restores the desktop's). For tests.
void SetSoundPlayerFactory(std::function<std::unique_ptr<SoundPlayer>()> factory);

}  // namespace nimbalo
