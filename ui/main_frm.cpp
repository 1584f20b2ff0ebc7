// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_frm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "base/paths.h"
#include "base/program_info.h"
#include "base/prompt.h"
#include "platform/process.h"
#include "signature/generator.h"
#include "ui/error_handler.h"
#include "ui/fitted_label.h"
#include "ui/image_button.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"
#include "ui/sky_scene.h"
#include "ui/tray_icon.h"
#include "ui/tray_temperature_icon.h"
#include "ui/window_border.h"
#include "weather/last_report.h"
#include "weather/weather.h"

namespace nimbalo {

TMainFrm::TMainFrm(const QStringList& arguments, TimerService& timers)
    : QMainWindow(nullptr, kMainWindowFlags),
      Weather(*this),
      SigTimer(timers),
      acAccurateTimer2(timers),
      AutoUpgrader(UpdateNoticeBox, timers),
      SettingsDialog([this](QWidget* parent, SettingsControls& controls) {
        // The default dialog runs RunSettingsFrm with this window as its settings host.
        return RunSettingsFrm(parent, controls, *this);
      }) {
  setObjectName("MainFrm");
  setWindowTitle(QLatin1String(ProgramTitle));
  setWindowIcon(AppIcon());
  CreateComponents();
  CreateTrayMenu();
  CreateHelpMenu();
  // Made after CreateTrayMenu, whose TrayPopupMenu it takes.
  acTrayIcon1 = new TTrayIcon(this, TrayPopupMenu);
  minimized_switch_ = TTrayIcon::MinimizedSwitch(arguments);
  acInfoBox1.SetOwner(this);

  // One tick a minute, off until ActivateSigTimer; SigTimerTimer compares the tick count with
  // SigUpdateInterval.
  SigTimer.SetInterval(60000);
  SigTimer.SetActive(false);
  SigTimer.OnTimer = [this] { Guarded([this] { SigTimerTimer(); }); };
  // One tick a second: the clock panel follows each tick, the weather status every 15th.
  acAccurateTimer2.SetInterval(1000);
  acAccurateTimer2.OnTimer = [this] { Guarded([this] { acAccurateTimer2Timer(); }); };
  UpdateNoticeBox.SetOwner(this);
  AutoUpgrader.OnNoUpdateAvailable = [this] { AutoUpgraderNoUpdateAvailable(); };
  AutoUpgrader.OnLaterUpgrade = [this] { AutoUpgraderLaterUpgrade(); };
  AutoUpgrader.OnUpgradeStarted = [this] { AutoUpgraderUpgradeStarted(); };
  AutoUpgrader.OnCheckFailed = [this](bool online) { AutoUpgraderCheckFailed(online); };

  // F1 anywhere in the program, modal dialogs included.
  qApp->installEventFilter(this);
}

TMainFrm::~TMainFrm() {
  qApp->removeEventFilter(this);
}

void TMainFrm::closeEvent(QCloseEvent* event) {
  // Only once the session is ending is the close accepted and the event loop left; otherwise the
  // window hides into the tray.
  if (SessionEnding) {
    event->accept();
    QCoreApplication::exit(0);
    return;
  }
  event->ignore();
  Guarded([this] { acTrayIcon1->HideMainWindow(); });
}

void TMainFrm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The minimise button hides into the notification area where there is one.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && TTrayIcon::TrayAvailable()) {
    // Deferred to the event loop rather than hidden inside the state change that is still being
    // handled.
    QTimer::singleShot(0, this, [this] { Guarded([this] { acTrayIcon1->HideMainWindow(); }); });
  }
}

void TMainFrm::showEvent(QShowEvent* event) {
  // Lets MainScreenImageClick bring up a window that has never been shown before opening the About
  // box.
  shown_once_ = true;
  QMainWindow::showEvent(event);
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
  // A left-button release on the picture opens the About box; the event is consumed.
  if (watched == MainScreenImage && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Guarded([this] { MainScreenImageClick(); });
    return true;
  }
  // Installed on the application, so F1 reaches here from any widget; the key press is consumed.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    Guarded([this] { OpenDocument(DataFolder + "NimbaloHelp.html"); });
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::SetStatusText(const std::string& text) {
  StatusPanel->setText(FromCp1252(text));
}

void TMainFrm::ShowObservation(const std::string& location, const std::string& temperature) {
  // Each label fits its own text, then the picture and the tray icon follow the report.
  SetFittedText(*LocationLBL, FromCp1252(location));
  SetFittedText(*TempLBL, FromCp1252(temperature));
  ShowSky();
}

void TMainFrm::ShowSky() {
  // Another station's report, kept from before the user chose this one, is not shown.
  const auto& report = WeatherKnownFor(Options.StationID) ? CurrentReport : std::nullopt;
  // With no report of the chosen station, the scene and the tray icon are drawn from nullopt.
  ShowSkyScene(*MainScreenImage, report);
  acTrayIcon1->SetImage(TrayIconOfReport(report, Options.TrayTemperature));
}

void TMainFrm::SetTrayHint(const std::string& hint) {
  QString text = FromCp1252(hint);
  // The hint's CR LF line ends become single LFs for the tooltip.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  acTrayIcon1->SetHint(text);
}

void TMainFrm::GenerateSignatures() {
  // Fields never parsed, or parsed from another station's report, would go into every
  // signature; the files stay as they are until the chosen station's weather is known.
  if (!WeatherKnownFor(Options.StationID)) {
    SetStatusText(kNoWeatherYet);
    return;
  }
  // Qualified with the namespace to call the free function rather than this member of the same
  // name.
  const auto lines = nimbalo::GenerateSignatures(acTemplateConverter1, UiPrompt());
  // No lines: the memo keeps the signature it shows.
  if (!lines) return;
  WindowMemo->setPlainText(FromCp1252Lines(*lines));
}

void TMainFrm::ShowSigCreatedNotice() {
  ShowNotice(*Notices, kSigCreatedNotice, kSigCreatedValue);
}

void TMainFrm::ActivateSigTimer() {
  SigTimer.SetActive(true);
}

void TMainFrm::ConfigureUpdateCheck(bool automatic, const HttpProxySettings& proxy) {
  // The proxy is stored before the automatic check is switched on or off.
  AutoUpgrader.Proxy = proxy;
  AutoUpgrader.SetAutoCheck(automatic);
}

void TMainFrm::StartUpdateCheck() {
  AutoUpgrader.CheckUpdate();
}

}  // namespace nimbalo
