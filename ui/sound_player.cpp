#include "ui/sound_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "designer/view_document.h"
#include "ui/qt_text.h"

namespace nimbalo {

namespace {

// Qt Multimedia's player, made on the first sound only: the settings dialog opens often and
// most designs have no sound.
class MediaSoundPlayer : public SoundPlayer {
 public:
  void Play(const std::string& file, int loops) override {
    if (!player_) {
      player_ = std::make_unique<QMediaPlayer>();
      output_ = std::make_unique<QAudioOutput>();
      player_->setAudioOutput(output_.get());
      // A file that is no sound, or no sound output, leaves the player silent, not playing.
      QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                       [this] { player_->stop(); });
    }
    player_->stop();
    player_->setSource(QUrl::fromLocalFile(FromPath(file)));
    player_->setLoops(loops == ViewSound::kForever ? QMediaPlayer::Infinite : loops);
    player_->play();
  }

  void Stop() override {
    if (!player_) return;
    player_->stop();
    player_->setSource(QUrl());
  }

 private:
  // The output is declared first so that it outlives the player that uses it.
  std::unique_ptr<QAudioOutput> output_;
  std::unique_ptr<QMediaPlayer> player_;
};

std::function<std::unique_ptr<SoundPlayer>()>& Factory() {
  static std::function<std::unique_ptr<SoundPlayer>()> factory;
  return factory;
}

}  // namespace

std::unique_ptr<SoundPlayer> MakeSoundPlayer() {
  if (Factory()) return Factory()();
  return std::make_unique<MediaSoundPlayer>();
}

void SetSoundPlayerFactory(std::function<std::unique_ptr<SoundPlayer>()> factory) {
  Factory() = std::move(factory);
}

}  // namespace nimbalo
