// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the idle cost in the notification area: the least a Qt tray program does
// that shows the time. A tray icon, and a label (in a window that stays hidden, as Nimbalo's
// does in the tray) updated every second by a QTimer.
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTime>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QLabel clock;
  QSystemTrayIcon icon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
  icon.setToolTip(QStringLiteral("minimal tray"));
  icon.show();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, &clock,
                   [&clock] { clock.setText(QTime::currentTime().toString()); });
  tick.start(1000);
  return QApplication::exec();
}
