#include "ui/display_watch.h"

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

QString Reason() {
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
  if (display.isEmpty() && wayland.isEmpty()) {
    return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  for (const HeldMessage& message : held) {
    if (message.text.contains(QLatin1String("connect to display"))) return message.text.trimmed();
  }
  return QStringLiteral("cannot open the display \"%1\"")
      .arg(QString::fromLocal8Bit(display.isEmpty() ? wayland : display));
}

void WhileConnecting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt found no platform it could start: nothing else can be shown, so say it here.
    std::fputs(NoDisplayMessage(Reason()).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  held.push_back({type, QByteArray(context.category != nullptr ? context.category : ""), text});
}
}  // namespace

QString NoDisplayMessage(const QString& reason) {
  return QStringLiteral(
             "nimbalo: no display found (%1), so the desktop program cannot start.\n"
             "Without a display, \"nimbalo --weather\" prints the weather line and "
             "\"nimbalo --make-sig\" refreshes the signatures (see \"nimbalo --help\").\n")
      .arg(reason);
}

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
