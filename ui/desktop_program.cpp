// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program's start-up: folders, first-run installation and settings, the splash,
// the main window with its single-instance guard, then the event loop.
#include <unistd.h>
#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <chrono>
#include <clocale>
#include <string_view>
#include <type_traits>

#include "app/desktop.h"
#include "app/startup.h"
#include "base/minute_timer.h"
#include "base/myutil.h"
#include "base/paths.h"
#include "base/program_info.h"
#include "config/options.h"
#include "net/http_fetcher.h"
#include "platform/single_instance.h"
#include "ui/display_watch.h"
#include "ui/error_handler.h"
#include "ui/focus_style.h"
#include "ui/loading_frm.h"
#include "ui/main_frm.h"
#include "ui/pictures.h"
#include "ui/qt_dispatcher.h"
#include "ui/qt_prompt.h"
#include "ui/qt_timer_waker.h"
#include "ui/session_end.h"
#include "ui/tray_icon.h"

namespace nimbalo {

namespace {
// The hint window: sky-blue with a dark edge, as the rest of the program's look.
constexpr const char* kHintStyle =
    "QToolTip { background-color: #87ceeb; color: black; border: 1px solid #1a1a1a; "
    "padding: 2px; }";

// Keeps the program's dispatcher, prompt and timer waker installed exactly as long as they
// live. The counting timers ride on the event loop: no timing thread wakes beside it.
class UiServices {
 public:
  UiServices() {
    SetUiDispatcher(&dispatcher_);
    SetUiPrompt(&prompt_);
  }
  ~UiServices() {
    SetUiPrompt(nullptr);
    SetUiDispatcher(nullptr);
  }
  UiServices(const UiServices&) = delete;
  UiServices& operator=(const UiServices&) = delete;

  QtPrompt& Prompt() { return prompt_; }

 private:
  QtDispatcher dispatcher_;
  QtPrompt prompt_;
  QtTimerWaker waker_{TimerService::Shared()};
};
}  // namespace

static int RunDesktop(int argc, char** argv) {
  DisplayWatch display;
  QApplication app(argc, argv);
  display.Connected();
  // Qt takes the user's whole locale; numbers stay in the C form that files expect.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QLatin1String(ApplicationTitle));
  QApplication::setApplicationVersion(QStringLiteral(NIMBALO_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("nimbalo"));
  QApplication::setWindowIcon(AppIcon());
  // Closing the window only hides it; the tray menu's "Exit" ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  UiServices services;
  // Downloads run in a child process: libcurl and the TLS stack stay out of this long-lived
  // one, which would otherwise hold them resident for good. The running program's own file,
  // even once an upgrade has replaced it; without /proc (a bare sandbox) they run here.
  if (access("/proc/self/exe", X_OK) == 0) SetHttpTransferProgram("/proc/self/exe");

  PrepareProgram();
  QApplication::setStyle(new TFocusStyle);
  app.setStyleSheet(QLatin1String(kHintStyle));

  QPointer<TLoadingFrm> splash;
  if (!Options.StartMin) {
    splash = new TLoadingFrm;
    splash->ShowNow();
    Delay(1000);
  }

  TMainFrm MainFrm(QApplication::arguments());
  services.Prompt().SetOwner(&MainFrm);
  // From here on a termination request ends the program cleanly, also during the start.
  SessionEndWatcher session;
  session.OnSessionEnding = [&MainFrm] { MainFrm.SessionEnd(); };
  session.OnTerminate = [&MainFrm] { MainFrm.EndProgram(); };

  SingleInstanceGuard guard(ApplicationTitle, TempFolder);
  if (!guard.IsFirstInstance()) {
    guard.NotifyFirstInstance(std::chrono::seconds(5));
    if (splash) splash->close();
    return 0;
  }
  guard.OnBringForward = [&MainFrm] { MainFrm.acTrayIcon1->RestoreMainWindow(); };
  QSocketNotifier* instanceNotifier = nullptr;
  if (guard.ListenFd() >= 0) {
    instanceNotifier = new QSocketNotifier(guard.ListenFd(), QSocketNotifier::Read, &app);
    QObject::connect(instanceNotifier, &QSocketNotifier::activated, &app,
                     [&guard] { Guarded([&guard] { guard.ServePending(); }); });
  }

  // The splash goes when it first loses activation; where nothing takes the activation from
  // it (a start into the tray, a desktop without a window manager) it goes here, before
  // the main window or a message box appears.
  if (splash) splash->close();

  Guarded([&MainFrm] { MainFrm.FormCreate(); });
  if (!MainFrm.acTrayIcon1->StartsMinimized()) MainFrm.show();

  // An "Exit" or a termination signal during the creation steps left their own loops only.
  const int code = MainFrm.Ending() ? 0 : QApplication::exec();
  delete instanceNotifier;
  return code;
}

}  // namespace nimbalo

// The module's entry point, found by name when the program loads the module.
extern "C" __attribute__((visibility("default"))) int nimbalo_desktop_main(int argc, char** argv) {
  return nimbalo::RunDesktop(argc, argv);
}

// The loader looks the entry up by kDesktopEntry and calls it as a DesktopEntry.
static_assert(std::string_view(nimbalo::kDesktopEntry) == "nimbalo_desktop_main");
static_assert(std::is_same_v<decltype(&nimbalo_desktop_main), nimbalo::DesktopEntry>);
