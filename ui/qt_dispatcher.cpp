// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_dispatcher.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace nimbalo {

void QtDispatcher::Post(std::function<void()> fn) {
  // Queued onto the application object, so the call runs on the thread that owns it.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void QtDispatcher::ProcessEvents() {
  QCoreApplication::processEvents();
}

void QtDispatcher::WaitForEvents(std::chrono::milliseconds timeout) {
  // The timer's event ends the wait at the deadline when nothing else comes first.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.setTimerType(Qt::PreciseTimer);
  deadline.start(timeout);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace nimbalo
