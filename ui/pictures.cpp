// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pictures.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <iterator>
#include <map>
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

namespace {
// The sides the program icon is drawn at; the larger ones only serve a window's icon as the
// window is made, and are drawn anew each time instead of being kept for good.
constexpr int kAppIconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kLargestKeptSide = 64;

QPixmap AppIconPicture(int side) {
  return Picture(QStringLiteral("nimbalo.svg"), QSize(side, side), 1.0);
}

// The program icon, each size drawn when first asked for. It answers as an icon holding all
// the sizes does: the smallest side at least as large as asked for, or else the largest, made
// smaller or disabled by Qt.
class AppIconEngine : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new AppIconEngine; }
  QString key() const override { return QStringLiteral("NimbaloAppIcon"); }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
    for (const int side : kAppIconSides)
      sizes.append(QSize(side, side));
    return sizes;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = BestSide(size);
    QSize actual(side, side);
    if (actual.width() > size.width() || actual.height() > size.height())
      actual.scale(size, Qt::KeepAspectRatio);
    return actual;
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = BestSide(size);
    if (side <= kLargestKeptSide) return Kept(side).pixmap(size, 1.0, mode, state);
    const QPixmap drawn = AppIconPicture(side);
    if (mode == QIcon::Normal && size == drawn.size()) return drawn;
    return QIcon(drawn).pixmap(size, 1.0, mode, state);
  }

  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
    return pixmap(size, mode, state);
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const QPaintDevice* device = painter->device();
    const qreal ratio = device != nullptr ? device->devicePixelRatio() : qApp->devicePixelRatio();
    painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
  }

 private:
  static int BestSide(const QSize& size) {
    const qint64 wanted = qint64(size.width()) * size.height();
    for (const int side : kAppIconSides) {
      if (qint64(side) * side >= wanted) return side;
    }
    return std::end(kAppIconSides)[-1];
  }

  // A small size, as an icon of its own so that Qt scales it and makes its other modes as it
  // does from a set of sizes.
  static const QIcon& Kept(int side) {
    static std::map<int, QIcon> kept;
    QIcon& icon = kept[side];
    if (icon.isNull()) icon = QIcon(AppIconPicture(side));
    return icon;
  }
};
}  // namespace

QIcon AppIcon() {
  // Drawn by ourselves, so no icon-engine plug-in is needed.
  static const QIcon icon(new AppIconEngine);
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
