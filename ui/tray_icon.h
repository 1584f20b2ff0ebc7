// SPDX-License-Identifier: GPL-3.0-or-later
// acTrayIcon1: the program's icon in the notification area. Hides the main window into it
// and restores it; a single left click restores, the right button opens the tray menu.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace nimbalo {

class TTrayIcon : public QObject {
  Q_OBJECT

 public:
  TTrayIcon(QWidget* window, QMenu* popupMenu);

  // Whether the desktop has a notification area: a StatusNotifier host on the session bus
  // or an XEmbed tray on the X display. Asks without making a tray icon, for Qt settles on
  // D-Bus or XEmbed for good when it makes its first one. Replaceable for tests (nullptr
  // restores the desktop's answer).
  static bool TrayAvailable();
  static void SetTrayAvailability(std::function<bool()> probe);

  // Any argument equal to "/minimized", ignoring case.
  static bool MinimizedSwitch(const QStringList& arguments);

  // The tooltip: `hint`, or the application title while it is empty.
  void SetHint(const QString& hint);
  QString Hint() const { return hint_; }

  // The picture in the notification area; kept until the icon is made when there is none yet.
  void SetImage(const QIcon& image);

  // Hides the window into the notification area. Without a notification area there would
  // be no way back, so the window is minimised to the task bar instead and the user is
  // told why, once. The icon is asked for all the same: it docks when a notification area
  // appears (a panel that starts after the program at login).
  void HideMainWindow();
  void RestoreMainWindow();
  // Hides the window at once and keeps the program from showing it when it starts. Without
  // a notification area nothing is said: the panel is usually just late.
  void StartMinimized();
  // The icon asked for is made once a notification area exists, and a window left on the
  // task bar for want of one goes into it. Cheap when there is nothing to do; called by the
  // one-second clock.
  void CheckNotificationArea();

  bool AppHidden() const { return app_hidden_; }
  bool StartsMinimized() const { return starts_minimized_; }
  // The program is ending: hiding and restoring do nothing from now on.
  void SetEnding() { ending_ = true; }

  // The icon, made now if the notification area has not appeared yet (for tests).
  QSystemTrayIcon& Icon();

 private:
  void Hide(bool explainWithoutTray);
  void ShowIcon(bool trayAvailable);
  void MakeIcon();
  void Activated(QSystemTrayIcon::ActivationReason reason);

  QPointer<QWidget> window_;
  QPointer<QMenu> menu_;
  QString hint_;
  QIcon image_;
  // Made only once there is a notification area: a panel that starts after the program
  // (login) gets the icon over D-Bus if it speaks StatusNotifierItem.
  std::unique_ptr<QSystemTrayIcon> icon_;
  bool icon_wanted_ = false;
  bool app_hidden_ = false;
  bool starts_minimized_ = false;
  bool ending_ = false;
  bool told_no_tray_ = false;
  // Minimised to the task bar because there was no notification area.
  bool waiting_for_tray_ = false;
};

}  // namespace nimbalo
