// SPDX-License-Identifier: GPL-3.0-or-later
// Resident memory across openings of the settings dialog. Each opening shows a stored template
// with an animated picture in the Signature Creator's preview, starts a new design, plays a
// sound in the background sound dialog, and closes everything again, as a user trying the
// designer would. Prints VmRSS after each tenth opening; a leak shows as a steady climb.
// Runs on the offscreen platform unless told otherwise.
// Usage: bench_settings_memory [N] [--no-sound]   (--no-sound leaves the player out)
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "base/paths.h"
#include "base/prompt.h"
#include "bench/private_home.h"
#include "config/options.h"
#include "platform/registry.h"
#include "signature/signature_list.h"
#include "ui/qt_text.h"
#include "ui/settings_frm.h"
#include "ui/settings_page_creator.h"
#include "ui/sound_frm.h"
#include "ui/sound_player.h"

namespace nimbalo {
namespace {

class Host : public SettingsHost {
 public:
  void SaveAndApply(const SettingsControls&) override {}
  void MakeSigNow() override {}
};

// Names every new design "Bench" and answers every box with its first button.
class QuietPrompt : public Prompt {
 public:
  PromptResult MessageBox(const std::string&, const std::string&, PromptIcon,
                          PromptButtons) override {
    return PromptResult::Ok;
  }
  std::string InputBox(const std::string&, const std::string&, const std::string&) override {
    return "Bench";
  }
};

void RunEvents(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// One second of a 440 Hz tone, 8 kHz mono 16-bit.
void WriteTone(const std::string& path) {
  const int rate = 8000;
  std::string samples;
  for (int i = 0; i < rate; ++i) {
    const auto v = static_cast<std::int16_t>((i / 9) % 2 ? 6000 : -6000);
    samples += static_cast<char>(v & 0xFF);
    samples += static_cast<char>((v >> 8) & 0xFF);
  }
  const auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  std::ofstream out(path, std::ios::binary);
  out << "RIFF" << le32(36 + samples.size()) << "WAVEfmt " << le32(16)
      << std::string("\x01\x00\x01\x00", 4) << le32(rate) << le32(rate * 2)
      << std::string("\x02\x00\x10\x00", 4) << "data" << le32(samples.size()) << samples;
}

void OpenAndClose(Host& host, const std::string& tone, bool playSound) {
  TSettingsFrm frm(host);
  frm.show();
  TCreatorPage& page = *frm.CreatorPage;
  frm.PageControl->setCurrentWidget(&page);
  const int eyes = page.SigBox->findText(QStringLiteral("Eyes animated"));
  page.SigBox->setCurrentIndex(eyes);
  emit page.SigBox->activated(eyes);
  RunEvents(150);
  page.CreateSigBtn->click();
  if (playSound) {
    TSoundFrm sound(&frm);
    sound.show();
    sound.SoundEdit->setText(FromPath(tone));
    sound.acBitBtn2->click();
    RunEvents(300);
  }
  page.HIGButton4->click();
  frm.reject();
}

}  // namespace
}  // namespace nimbalo

int main(int argc, char** argv) {
  using namespace nimbalo;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int openings = argc > 1 ? std::atoi(argv[1]) : 50;
  const bool sound = !(argc > 2 && std::string(argv[2]) == "--no-sound");
  bench::PrivateHome home;
  QApplication app(argc, argv);
  // Only the figures: the offscreen platform and a machine without sound output complain.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  FixFolders();
  namespace fs = std::filesystem;
  fs::copy(NIMBALO_DATA_DIR "/templates", TemplatesFolder(), fs::copy_options::recursive);
  for (const char* name : {"nws_us.txt", "nws_int.txt", "cookies.txt"})
    fs::copy_file(std::string(NIMBALO_DATA_DIR "/") + name, DataFolder + name);
  RefreshSignatureList();
  RegKey::Open(Hive::CurrentUser, kMainKey, true)->WriteString("CityState", "Alabaster, Alabama");
  LoadSettings();
  const std::string tone = home.Root() + "/tone.wav";
  WriteTone(tone);
  QuietPrompt prompt;
  SetUiPrompt(&prompt);
  // The program's own player, from the sound module in the build's program folder.
  SetSoundPlayerFactory([] {
    std::string error;
    auto player = LoadSoundPlayer(NIMBALO_PROGRAM_DIR "/" + std::string(kSoundModule), error);
    if (!player) std::fprintf(stderr, "%s\n", error.c_str());
    return player;
  });
  Host host;

  // The first openings load fonts, plugins and caches that stay for the whole run.
  for (int i = 0; i < 5; ++i)
    OpenAndClose(host, tone, sound);
  std::printf("after 5 warm-up openings: %ld kB\n", ResidentKb());
  for (int i = 1; i <= openings; ++i) {
    OpenAndClose(host, tone, sound);
    if (i % 10 == 0) std::printf("after %d more: %ld kB\n", i, ResidentKb());
  }
  SetUiPrompt(nullptr);
  return 0;
}
