// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Multimedia's player: the sound module (nimbalo-sound.so), loaded with the first sound, so
// that Qt Multimedia and the sound libraries under it stay out of a program that plays none.
// It refers to nothing of the program or its desktop module.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <type_traits>

#include "designer/view_document.h"
#include "ui/sound_player.h"

namespace nimbalo {

namespace {

// One player for the whole program, made on the first sound only: the settings dialog opens
// often, most designs have no sound, and a media pipeline made and dropped with every
// dialog leaves a little memory behind each time. It lives as long as the application
// object.
class MediaPlayer {
 public:
  static MediaPlayer& Instance() {
    if (instance_ == nullptr) {
      instance_ = new MediaPlayer;
      // Gone while the application object still works, at the start of its destruction.
      qAddPostRoutine([] {
        delete instance_;
        instance_ = nullptr;
      });
    }
    return *instance_;
  }

  void Play(const void* owner, const std::string& file, int loops) {
    // Without a sound output there is nothing to hear, and the media stack would fail to
    // connect to one, leaving some memory behind, for every sound.
    if (QMediaDevices::defaultAudioOutput().isNull()) return;
    owner_ = owner;
    player_.stop();
    player_.setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file))));
    player_.setLoops(loops == ViewSound::kForever ? QMediaPlayer::Infinite : loops);
    player_.play();
  }

  // Only the sound `owner` started; another view's sound plays on. Never makes the player:
  // a view destroyed after the application object finds nothing left to stop.
  static void Stop(const void* owner) {
    if (instance_ != nullptr) instance_->StopOwned(owner);
  }

 private:
  void StopOwned(const void* owner) {
    if (owner != owner_) return;
    owner_ = nullptr;
    player_.stop();
    player_.setSource(QUrl());
  }

  MediaPlayer() {
    player_.setAudioOutput(&output_);
    // A file that is no sound, or no sound output, leaves the player silent, not playing.
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] { player_.stop(); });
  }

  // The output is declared first so that it outlives the player that uses it.
  QAudioOutput output_;
  QMediaPlayer player_;
  const void* owner_ = nullptr;
  static inline MediaPlayer* instance_ = nullptr;
};

class MediaSoundPlayer : public SoundPlayer {
 public:
  ~MediaSoundPlayer() override { Stop(); }
  void Play(const std::string& file, int loops) override {
    MediaPlayer::Instance().Play(this, file, loops);
    playing_ = true;
  }
  void Stop() override {
    if (!playing_) return;
    playing_ = false;
    MediaPlayer::Stop(this);
  }

 private:
  bool playing_ = false;
};

}  // namespace

}  // namespace nimbalo

// The module's entry point, found by name (kSoundEntry) when the first sound plays.
extern "C" __attribute__((visibility("default"))) nimbalo::SoundPlayer* nimbalo_sound_player() {
  return new nimbalo::MediaSoundPlayer;
}

static_assert(std::is_same_v<decltype(&nimbalo_sound_player), nimbalo::SoundEntry>);
