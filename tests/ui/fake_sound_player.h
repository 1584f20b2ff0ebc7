// SPDX-License-Identifier: GPL-3.0-or-later
// A sound player for tests: remembers what plays instead of playing it.
#pragma once

#include <memory>
#include <string>

#include "ui/sound_player.h"

namespace nimbalo::test {

// What the players made while it is installed have done, together.
struct SoundLog {
  std::string Playing;  // empty when silent
  int Loops = 0;
  int Plays = 0;
  int Players = 0;  // players alive
};

class FakeSoundPlayer : public SoundPlayer {
 public:
  explicit FakeSoundPlayer(SoundLog& log) : log_(log) { ++log_.Players; }
  ~FakeSoundPlayer() override {
    log_.Playing.clear();
    --log_.Players;
  }
  void Play(const std::string& file, int loops) override {
    log_.Playing = file;
    log_.Loops = loops;
    ++log_.Plays;
  }
  void Stop() override { log_.Playing.clear(); }

 private:
  SoundLog& log_;
};

// Installs fake players for its lifetime.
class FakeSound {
 public:
  FakeSound() {
    SetSoundPlayerFactory([this] { return std::make_unique<FakeSoundPlayer>(Log); });
  }
  ~FakeSound() { SetSoundPlayerFactory(nullptr); }
  FakeSound(const FakeSound&) = delete;
  FakeSound& operator=(const FakeSound&) = delete;

  SoundLog Log;
};

}  // namespace nimbalo::test
