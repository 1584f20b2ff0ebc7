// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/event_sound.h"

#include <QProcess>
#include <QStandardPaths>

namespace nimbalo {

namespace {
// The player SetEventSoundPlayer installed; while it is empty, PlayEventSound falls back to
// canberra-gtk-play.
std::function<void(const std::string&)> player;

void PlayWithCanberra(const std::string& soundName) {
  // Looked up only at the first sound and kept, so a player installed while the program runs is
  // not found until it restarts.
  static const QString program =
      QStandardPaths::findExecutable(QStringLiteral("canberra-gtk-play"));
  if (program.isEmpty()) return;
  // Started detached, so the caller never waits for the sound to end.
  QProcess::startDetached(program, {QStringLiteral("-i"), QString::fromStdString(soundName)});
}
}  // namespace

void PlayEventSound(const std::string& soundName) {
  if (player) {
    player(soundName);
  } else {
    PlayWithCanberra(soundName);
  }
}

void SetEventSoundPlayer(std::function<void(const std::string&)> replacement) {
  player = std::move(replacement);
}

}  // namespace nimbalo
