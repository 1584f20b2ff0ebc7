#include "ui/mail_windows.h"

#include <QGuiApplication>

namespace nimbalo {

WindowCloser& MailWindowCloser() {
  static WmctrlWindowCloser x11;
  static NoWindowCloser none;
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) return x11;
  return none;
}

}  // namespace nimbalo
