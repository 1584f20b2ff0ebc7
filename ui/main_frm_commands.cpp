// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands, timers and creation steps.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <stdexcept>

#include "app/startup.h"
#include "base/paths.h"
#include "base/program_info.h"
#include "base/prompt.h"
#include "config/settings_dialog.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "signature/signature_list.h"
#include "ui/about_box.h"
#include "ui/error_handler.h"
#include "ui/main_frm.h"
#include "ui/qt_text.h"
#include "ui/tray_icon.h"
#include "ui/tray_sig_menu.h"
#include "weather/weather.h"

namespace nimbalo {

namespace {
constexpr const char* kNothingToCopyText =
    "There is no signature to copy yet.\n\nPress \"Create Signature\" to make one first.";
constexpr const char* kNotCopiedText = "The signature could not be put on the clipboard.";
constexpr const char* kNoOpenerText =
    "Nimbalo opens documents and web pages with xdg-open, of the package xdg-utils: please "
    "install it.";
constexpr const char* kNewInstallationQuestion =
    "New Nimbalo installation detected ..\n\r\n\rIt's strongly recommended you configure "
    "Nimbalo now?";

// Turns a timer back on after its handler, also when the handler threw.
template <typename Body>
void WithTimerOff(MinuteTimer& timer, bool reactivate, Body&& body) {
  timer.SetActive(false);
  try {
    body();
  } catch (...) {
    if (reactivate) timer.SetActive(true);
    throw;
  }
  if (reactivate) timer.SetActive(true);
}
}  // namespace

void TMainFrm::FormCreate() {
  if (!CreateDefaultSigFolder()) throw std::runtime_error("Cannot create " + DefaultSigFolder());
  LoadSettings();
  if (NewInstallation) Options.StartMin = true;
  AddRunEntryAtStart(*RunEntries);
  RefreshSignatureList();
  Weather.ApplySettings();
  BuildTraySigMenu();
  setWindowTitle(QLatin1String(ProgramTitle));
  ProgLabel->setText(QLatin1String(ProgramTitle));
  if (Options.SigOnStart) {
    Weather.StartupSigPending = true;
    Weather.StartDownload();
  }
  // On the first run the window comes back right after the question below; a desktop
  // without a notification area has nowhere to hide it meanwhile.
  const bool firstRunWithoutTray = NewInstallation && !TTrayIcon::TrayAvailable();
  if ((Options.StartMin || minimized_switch_) && !firstRunWithoutTray) {
    acTrayIcon1->StartMinimized();
  }
  if (NewInstallation) {
    if (UiPrompt().MessageBox(kNewInstallationQuestion, "Confirm", PromptIcon::Question,
                              PromptButtons::OkCancel) == PromptResult::Ok) {
      // A failing save is shown, and the window still comes up below.
      Guarded([this] { ShowSettings(); });
    }
    NewInstallation = false;
    acTrayIcon1->RestoreMainWindow();
  }
}

void TMainFrm::ShowSettings() {
  SettingsControls controls = ControlsFromOptions();
  if (SettingsDialog(this, controls)) SaveAndApply(controls);
  RefreshSignatureList();
  BuildTraySigMenu();
  MakeSigNow();
}

void TMainFrm::SaveAndApply(const SettingsControls& controls) {
  SaveSettings(controls, *RunEntries);
  LoadSettings();
  Weather.ApplySettings();
  ShowSky();
}

void TMainFrm::MakeSigNow() {
  Weather.SigRequested = true;
  Weather.StartDownload();
}

void TMainFrm::MainCreateSigBtnClick() {
  MakeSigNow();
}

void TMainFrm::CopyBtnClick() {
  const QString signature = WindowMemo->toPlainText();
  if (signature.isEmpty()) {
    UiPrompt().MessageBox(kNothingToCopyText, "Information", PromptIcon::Information,
                          PromptButtons::Ok);
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(signature);
  // A desktop may refuse the clipboard to a window without focus.
  if (clipboard->text() != signature) {
    UiPrompt().MessageBox(kNotCopiedText, "Error", PromptIcon::Error, PromptButtons::Ok);
    return;
  }
  ShowNotice(*Notices, kSigCopiedNotice, kSigCopiedValue);
}

void TMainFrm::IBtn3Click() {
  OpenDocument(ProgramFolder + "NimbaloHelp.html");
}

void TMainFrm::OpenReadme() {
  OpenDocument(ProgramFolder + "readme.txt");
}

void TMainFrm::OpenHistory() {
  OpenDocument(ProgramFolder + "history.txt");
}

void TMainFrm::OpenDocument(const std::string& path) {
  if (!RegularFileExists(path) || OpenWithDesktop(path)) return;
  const std::string name = path.substr(path.rfind('/') + 1);
  UiPrompt().MessageBox("No program to open " + name + " was found.\n\n" + kNoOpenerText, "Error",
                        PromptIcon::Error, PromptButtons::Ok);
}

void TMainFrm::MainScreenImageClick() {
  if (!shown_once_) acTrayIcon1->RestoreMainWindow();
  TAboutBox about(this);
  about.exec();
}

void TMainFrm::Checkforprogramupdates1Click() {
  if (!AutoUpgrader.Configured()) {
    UiPrompt().MessageBox(kUpdatedByPackageText, "Information", PromptIcon::Information,
                          PromptButtons::Ok);
    return;
  }
  ManualUpdateCheck = true;
  AutoUpgrader.CheckUpdateOnRequest();
}

void TMainFrm::AutoUpgraderNoUpdateAvailable() {
  if (ManualUpdateCheck) {
    ManualUpdateCheck = false;
    UiPrompt().MessageBox("You have the latest version ..", "Information", PromptIcon::Information,
                          PromptButtons::Ok);
  } else {
    SetStatusText("AutoUpdate: No Update available");
  }
  Options.UpdateCheckDate = ShortDateToday();
}

void TMainFrm::AutoUpgraderLaterUpgrade() {
  Options.UpdateCheckDate = ShortDateToday();
}

// A failure online counts as the day's check, so that the daily check does not ask again at
// every weather tick; the notices were the checker's.
void TMainFrm::AutoUpgraderCheckFailed(bool online) {
  ManualUpdateCheck = false;
  if (online) Options.UpdateCheckDate = ShortDateToday();
}

// The user went to the new version's page: asking again at the next weather tick would only
// nag.
void TMainFrm::AutoUpgraderUpgradeStarted() {
  Options.UpdateCheckDate = ShortDateToday();
}

void TMainFrm::Exit1Click() {
  ending_ = true;
  acTrayIcon1->SetEnding();
  QCoreApplication::exit(0);
}

void TMainFrm::SessionEnd() {
  SessionEnding = true;
}

void TMainFrm::EndProgram() {
  ending_ = true;
  SessionEnding = true;
  acTrayIcon1->SetEnding();
  QCoreApplication::exit(0);
}

void TMainFrm::SigTimerTimer() {
  WithTimerOff(SigTimer, false, [this] {
    // A count beyond the interval (lowered while the timer ran) is due at once; 0 and
    // negative intervals never are.
    const std::int64_t interval = Options.SigUpdateInterval;
    if (interval > 0 && static_cast<std::int64_t>(SigTimer.TickCount()) >= interval) {
      GenerateSignatures();
      SigTimer.Reset();
    }
  });
  if (Options.AutoUpdateSig) SigTimer.SetActive(true);
}

void TMainFrm::acAccurateTimer2Timer() {
  WithTimerOff(acAccurateTimer2, true, [this] {
    if (Options.WeatherAutoUpdate && acAccurateTimer2.TickCount() >= 15) {
      Weather.ShowWeatherStatus();
      acAccurateTimer2.Reset();
    }
    ClockPanel->setText(FromCp1252(LongTimeNow()));
    acTrayIcon1->CheckNotificationArea();
  });
}

void TMainFrm::BuildTraySigMenu() {
  SelectActiveSignature1->clear();
  const TraySigEntries entries = ReadTraySigEntries();
  int tag = 0;
  for (const std::string& name : entries.Names) {
    const QString caption = FromCp1252(name);
    // "&&" shows one "&" instead of marking a keyboard shortcut.
    auto* entry = new QAction(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")),
                              SelectActiveSignature1);
    entry->setData(++tag);
    entry->setProperty("displayName", caption);
    entry->setCheckable(true);
    entry->setChecked(name == entries.Current);
    connect(entry, &QAction::triggered, this,
            [this, entry] { Guarded([this, entry] { TraySigClick(entry); }); });
    SelectActiveSignature1->addAction(entry);
  }
}

void TMainFrm::TraySigClick(QAction* item) {
  // The entry keeps its display name apart from the caption, so a name with "&" matches.
  if (const auto sigFile =
          SigFileForDisplayName(ToCp1252(item->property("displayName").toString()))) {
    Options.Sig_File = *sigFile;
  }
  for (QAction* entry : SelectActiveSignature1->actions())
    entry->setChecked(entry == item);
  SaveSigFile();
  Weather.SigRequested = true;
  Weather.StartDownload();
}

}  // namespace nimbalo
