// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <utility>

// The pictures are compiled into the static GUI library, whose resource registration the
// linker would drop unless something refers to it.
static void InitPictureResources() {
  Q_INIT_RESOURCE(images);
}

namespace nimbalo {

namespace {
constexpr const char* kShowActionsName = "nimbaloShowActions";

// The action a hidden widget waits to run until it is shown.
class ShowAction : public QObject {
 public:
  explicit ShowAction(QWidget& widget) : QObject(&widget) {
    setObjectName(QLatin1String(kShowActionsName));
    widget.installEventFilter(this);
  }

  std::function<void()> Waiting;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && Waiting) std::exchange(Waiting, nullptr)();
    return false;
  }
};
}  // namespace

QPixmap Picture(const QString& name, QSize size, qreal devicePixelRatio) {
  static const bool registered = (InitPictureResources(), true);
  Q_UNUSED(registered);
  if (devicePixelRatio <= 0) devicePixelRatio = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(size * devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/images/") + name);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

QIcon AppIcon() {
  // Drawn at the usual sizes by ourselves, so no icon-engine plug-in is needed.
  static const QIcon icon = [] {
    QIcon result;
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
      result.addPixmap(Picture(QStringLiteral("nimbalo.svg"), QSize(side, side), 1.0));
    }
    return result;
  }();
  return icon;
}

void DoWhenShown(QWidget& widget, std::function<void()> action) {
  auto* waiting = static_cast<ShowAction*>(
      widget.findChild<QObject*>(QLatin1String(kShowActionsName), Qt::FindDirectChildrenOnly));
  if (widget.isVisible()) {
    if (waiting != nullptr) waiting->Waiting = nullptr;
    action();
    return;
  }
  if (waiting == nullptr) waiting = new ShowAction(widget);
  waiting->Waiting = std::move(action);
}

void SetPictureWhenShown(QLabel& label, std::function<QPixmap(const QLabel&)> draw) {
  DoWhenShown(label, [&label, draw = std::move(draw)] { label.setPixmap(draw(label)); });
}

}  // namespace nimbalo
