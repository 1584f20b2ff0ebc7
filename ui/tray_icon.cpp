// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tray_icon.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "base/program_info.h"
#include "base/prompt.h"
#include "ui/event_sound.h"
#include "ui/pictures.h"

namespace nimbalo {

namespace {
std::function<bool()> availability;

constexpr const char* kNoTrayNotice =
    "This desktop has no notification area (system tray), so Nimbalo cannot hide its "
    "window there.\n\nThe window is minimized to the task bar instead; Nimbalo keeps "
    "running until you choose Exit.";

// What Qt itself asks before it takes the D-Bus way: a watcher with a host registered.
bool StatusNotifierHostPresent() {
  const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher)) return false;
  QDBusMessage get = QDBusMessage::createMethodCall(
      watcher, QStringLiteral("/StatusNotifierWatcher"),
      QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
  const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 2000);
  return reply.isValid() && reply.value().variant().toBool();
}

// An XEmbed tray owns the selection _NET_SYSTEM_TRAY_S<screen> of the X display.
bool XEmbedTrayPresent() {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr) return false;
  int screen = 0;
  char* host = nullptr;
  int display = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen) != 0) std::free(host);
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, /*only_if_exists=*/1,
                                            static_cast<uint16_t>(name.size()), name.c_str()),
                            nullptr);
  if (atom == nullptr) return false;
  const xcb_atom_t selection = atom->atom;
  std::free(atom);
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr);
  if (owner == nullptr) return false;
  const bool owned = owner->owner != XCB_WINDOW_NONE;
  std::free(owner);
  return owned;
}
}  // namespace

bool TTrayIcon::TrayAvailable() {
  return availability ? availability() : StatusNotifierHostPresent() || XEmbedTrayPresent();
}

void TTrayIcon::SetTrayAvailability(std::function<bool()> probe) {
  availability = std::move(probe);
}

bool TTrayIcon::MinimizedSwitch(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i].compare(QLatin1String("/minimized"), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

TTrayIcon::TTrayIcon(QWidget* window, QMenu* popupMenu)
    : QObject(window),
      window_(window),
      menu_(popupMenu),
      hint_(QLatin1String(ApplicationTitle)),
      image_(window && !window->windowIcon().isNull() ? window->windowIcon() : AppIcon()) {
  setObjectName("acTrayIcon1");
  if (TrayAvailable()) MakeIcon();
}

void TTrayIcon::SetHint(const QString& hint) {
  // Linux notification areas take a tooltip of any length: the whole hint is kept.
  hint_ = hint.isEmpty() ? QLatin1String(ApplicationTitle) : hint;
  if (icon_) icon_->setToolTip(hint_);
}

void TTrayIcon::SetImage(const QIcon& image) {
  image_ = image;
  if (icon_) icon_->setIcon(image_);
}

QSystemTrayIcon& TTrayIcon::Icon() {
  if (!icon_) MakeIcon();
  return *icon_;
}

void TTrayIcon::MakeIcon() {
  icon_ = std::make_unique<QSystemTrayIcon>();
  icon_->setIcon(image_);
  icon_->setToolTip(hint_);
  icon_->setContextMenu(menu_);
  connect(icon_.get(), &QSystemTrayIcon::activated, this, &TTrayIcon::Activated);
  icon_->setVisible(icon_wanted_);
}

void TTrayIcon::ShowIcon(bool trayAvailable) {
  icon_wanted_ = true;
  if (icon_) {
    icon_->show();
  } else if (trayAvailable) {
    MakeIcon();
  }
}

void TTrayIcon::HideMainWindow() {
  Hide(/*explainWithoutTray=*/true);
}

void TTrayIcon::Hide(bool explainWithoutTray) {
  if (app_hidden_ || ending_ || !window_) return;
  // From the first hide on the icon stays; asked for before a notification area exists, it
  // is made as soon as one appears.
  const bool trayAvailable = TrayAvailable();
  ShowIcon(trayAvailable);
  if (!trayAvailable) {
    waiting_for_tray_ = true;
    window_->showMinimized();
    if (!explainWithoutTray) return;
    // Told from the event loop, and only if the window is still down by then: a start that
    // shows the window right away (the first run) needs no explanation.
    QTimer::singleShot(0, this, [this] {
      if (told_no_tray_ || !window_ || (window_->isVisible() && !window_->isMinimized())) return;
      told_no_tray_ = true;
      UiPrompt().MessageBox(kNoTrayNotice, ApplicationTitle, PromptIcon::Information,
                            PromptButtons::Ok);
    });
    return;
  }
  waiting_for_tray_ = false;
  window_->hide();
  app_hidden_ = true;
  PlayEventSound("window-minimized");
}

void TTrayIcon::CheckNotificationArea() {
  if (ending_ || (!waiting_for_tray_ && (icon_ || !icon_wanted_)) || !TrayAvailable()) return;
  if (!icon_) MakeIcon();
  if (!waiting_for_tray_ || !window_) return;
  waiting_for_tray_ = false;
  // Only a window the user has left on the task bar; one brought back stays where it is.
  if (!window_->isMinimized()) return;
  window_->hide();
  app_hidden_ = true;
}

void TTrayIcon::RestoreMainWindow() {
  if (ending_ || !window_) return;
  window_->showNormal();
  window_->raise();
  window_->activateWindow();
  app_hidden_ = false;
  waiting_for_tray_ = false;
  PlayEventSound("window-unminimized");
}

void TTrayIcon::StartMinimized() {
  starts_minimized_ = true;
  Hide(/*explainWithoutTray=*/false);
}

void TTrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  if (reason != QSystemTrayIcon::Trigger || !window_) return;
  if (app_hidden_ || window_->isMinimized()) {
    RestoreMainWindow();
  } else if (window_->isVisible()) {
    window_->raise();
    window_->activateWindow();
  }
}

}  // namespace nimbalo
