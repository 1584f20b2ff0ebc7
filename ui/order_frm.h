// SPDX-License-Identifier: GPL-3.0-or-later
// TOrderFrm, "Select Order": the six elements of the design in a list whose entries are
// dragged into the order the signature shows them. Every drop rewrites the design's order
// and refreshes the Signature Creator's preview at once.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace nimbalo {

// The list: a press of any mouse button starts dragging its entry at once, and only its own
// entries are dropped on it.
class TOrderList : public QListWidget {
  Q_OBJECT

 public:
  explicit TOrderList(QWidget* parent = nullptr);

  // Called with the drop point, in the coordinates of the list's viewport.
  std::function<void(const QPoint&)> OnDrop;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TOrderFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TOrderFrm(QWidget* parent = nullptr);

  TOrderList* ListBox1 = nullptr;
  QLabel* Label1 = nullptr;  // "Drag selection with mouse"
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The selected entry moves to the entry under `point` (viewport coordinates) as the list
  // stands once it is taken out, or to the end when no entry is there; then the design's
  // order follows the list and the open settings dialog's preview is rebuilt.
  void ListBox1DragDrop(const QPoint& point);
  // Each position of the list sets the same slot of CurrentSig.Order to the element of its
  // entry; an entry of no element leaves its slot.
  void ReadOrderFromList();
};

}  // namespace nimbalo
