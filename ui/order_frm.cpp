// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/order_frm.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "designer/elements.h"
#include "designer/sig_model.h"
#include "ui/error_handler.h"
#include "ui/qt_text.h"
#include "ui/settings_frm.h"
#include "ui/settings_page_creator.h"

namespace nimbalo {

namespace {
// Only marks the drag, and its data stays empty. Drops are accepted by checking their source, not
// this type.
constexpr char kEntryMime[] = "application/x-nimbalo-order-entry";
}  // namespace

TOrderList::TOrderList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  viewport()->setCursor(Qt::DragMoveCursor);
}

void TOrderList::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first so that the pressed entry is selected before the drag starts. A
  // press on empty space starts no drag, and exec blocks until the drop is over.
  QListWidget::mousePressEvent(event);
  if (itemAt(event->position().toPoint()) == nullptr) return;
  auto* mime = new QMimeData;
  mime->setData(QLatin1String(kEntryMime), QByteArray());
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  drag->exec(Qt::MoveAction);
}

void TOrderList::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == this) event->acceptProposedAction();
}

void TOrderList::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() == this) event->acceptProposedAction();
}

void TOrderList::dropEvent(QDropEvent* event) {
  if (event->source() != this) return;
  // Reporting a copy tells the drag that the source has no entry left to remove.
  event->setDropAction(Qt::CopyAction);  // the list has moved the entry itself
  event->accept();
  // OnDrop may be unset, and then a drop changes nothing.
  if (OnDrop) OnDrop(event->position().toPoint());
}

TOrderFrm::TOrderFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("OrderFrm");
  setWindowTitle(QStringLiteral("Select Order"));
  // Made without a parent; the layout below makes the dialog its parent.
  ListBox1 = new TOrderList;
  ListBox1->setObjectName("ListBox1");
  ListBox1->OnDrop = [this](const QPoint& point) {
    Guarded([this, point] { ListBox1DragDrop(point); });
  };
  Label1 = new QLabel(QStringLiteral("Drag selection with mouse"));
  Label1->setObjectName("Label1");
  // Lists take no name from a buddy label.
  ListBox1->setAccessibleName(Label1->text());
  OkBtn = new QPushButton(QStringLiteral("OK"));
  OkBtn->setObjectName("OkBtn");
  CancelBtn = new QPushButton(QStringLiteral("Cancel"));
  CancelBtn->setObjectName("CancelBtn");
  OkBtn->setDefault(true);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox1);
  layout->addWidget(Label1, 0, Qt::AlignHCenter);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Six entries without a scroll bar.
  ListBox1->setFixedSize(180, 6 * ListBox1->fontMetrics().height() + 16);
}

void TOrderFrm::ListBox1DragDrop(const QPoint& point) {
  // Entries are equally high and keep their places when one is taken out, so the entry under
  // the point after the deletion is the one at the point's row now.
  const QModelIndex under = ListBox1->indexAt(point);
  // A point below the last entry hits no index, so the row is -1 and the entry goes to the end.
  const int row = under.isValid() ? under.row() : -1;
  int moved = -1;
  // The selection is cleared after the first move, so the moved entry is not taken again later in
  // the loop. Example: with A to F and B selected, a drop on E (row 4) takes B out (A C D E F) and
  // inserts it at row 4, giving A C D E B F.
  for (int i = 0; i < ListBox1->count(); ++i) {
    if (!ListBox1->item(i)->isSelected()) continue;
    const QString text = ListBox1->item(i)->text();
    delete ListBox1->takeItem(i);
    // The list would select the entry that takes the place of the one taken out.
    ListBox1->clearSelection();
    // After the entry is taken out there is one entry fewer, so the row can equal the count.
    // Dropping B on F (row 5) leaves five entries, and B is added at the end.
    if (row >= 0 && row < ListBox1->count()) {
      ListBox1->insertItem(row, text);
      moved = row;
    } else {
      ListBox1->addItem(text);
      moved = ListBox1->count() - 1;
    }
  }
  // The moved entry is selected again, so it can be dragged once more at once.
  if (moved >= 0) ListBox1->setCurrentRow(moved);
  ReadOrderFromList();
  // SettingsFrm is null when no settings dialog is open, and then there is no preview to rebuild.
  if (SettingsFrm != nullptr) SettingsFrm->CreatorPage->HandleSigOptions();
}

void TOrderFrm::ReadOrderFromList() {
  // Entries beyond the size of Order are skipped. Each entry is converted to CP-1252 and compared
  // with the OrderName of elements 1 to 6; if the first entry matches element 3, Order[0] becomes
  // 3.
  for (int i = 0; i < ListBox1->count() && i < static_cast<int>(CurrentSig.Order.size()); ++i) {
    const std::string text = ToCp1252(ListBox1->item(i)->text());
    for (int number = 1; number <= 6; ++number) {
      if (text == ElementByNumber(number)->OrderName)
        CurrentSig.Order[static_cast<std::size_t>(i)] = number;
    }
  }
}

}  // namespace nimbalo
