// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/display_watch.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace nimbalo {

namespace {
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage> held;

constexpr const char* kWithoutDisplay =
    "Without a display, \"nimbalo --weather\" prints the weather line and "
    "\"nimbalo --make-sig\" refreshes the signatures (see \"nimbalo --help\").\n";

// What to tell the user when Qt cannot start on the display; `fatal` is Qt's own reason.
QString FailureText(const QString& fatal) {
  const QString pointer = QLatin1String(kWithoutDisplay);
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return QStringLiteral(
               "nimbalo: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the "
               "desktop program cannot start.\n") +
           pointer;
  }
  for (const HeldMessage& message : held) {
    if (message.text.contains(QLatin1String("connect to display"))) {
      return QStringLiteral(
                 "nimbalo: no display found (%1), so the desktop program cannot "
                 "start.\n")
                 .arg(message.text.trimmed()) +
             pointer;
    }
  }
  // Something else (a missing library of the display plugin): Qt's own words tell what.
  QString details;
  for (const HeldMessage& message : held)
    details += message.text.trimmed() + QLatin1Char('\n');
  details += fatal.section(QLatin1Char('\n'), 0, 0).trimmed() + QLatin1Char('\n');
  return details +
         QStringLiteral(
             "nimbalo: the display cannot be used, so the desktop program "
             "cannot start.\n") +
         pointer;
}

void WhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt found no platform it could start: nothing else can be shown, so say it here.
    std::fputs(FailureText(text).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  held.push_back({type, QByteArray(context.category != nullptr ? context.category : ""), text});
}
}  // namespace

DisplayWatch::DisplayWatch() {
  held.clear();
  previous_ = qInstallMessageHandler(&WhileConnecting);
}

DisplayWatch::~DisplayWatch() {
  if (watching_) Connected();
}

void DisplayWatch::Connected() {
  watching_ = false;
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    if (previous_ != nullptr) previous_(message.type, context, message.text);
  }
  held.clear();
}

}  // namespace nimbalo
