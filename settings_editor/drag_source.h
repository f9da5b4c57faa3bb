// Lists whose rows can be dragged out. The window decides on each left
// mouse-down on a row whether a drag may follow it, and hears when a drag
// starts and ends. The rows stay in the source list whatever the target
// does with them: targets change the store, and the lists are refilled from
// it.
#pragma once

#include <QAbstractItemView>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <functional>

namespace sattune {

// What the drag cursor carries: one row, or a stack for several.
QPixmap DragPicture(bool severalRows);

struct DragHooks {
  std::function<bool()> mayBeginDrag;  // asked on a left mouse-down on a row
  std::function<void()> dragStarted;   // the mouse moved far enough
  std::function<void()> dragEnded;     // dropped or abandoned
};

template <class View>
class TDragSource : public View {
 public:
  using View::View;

  void setDragHooks(DragHooks hooks) { hooks_ = std::move(hooks); }
  // A mouse-down asked for a drag that waits for the mouse to move.
  bool dragPending() const { return pending_; }
  void cancelPendingDrag() { pending_ = false; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pending_ = false;
    if (event->button() == Qt::LeftButton && this->indexAt(event->position().toPoint()).isValid())
      pending_ = !hooks_.mayBeginDrag || hooks_.mayBeginDrag();
    View::mousePressEvent(event);
  }

  // Runs once the mouse moved by the platform's drag distance after a press.
  void startDrag(Qt::DropActions) override {
    if (!pending_) return;
    pending_ = false;
    const QModelIndexList rows = this->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(this->model()->mimeData(this->selectedIndexes()));
    drag->setPixmap(DragPicture(rows.size() >= 2));
    if (hooks_.dragStarted) hooks_.dragStarted();
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    if (hooks_.dragEnded) hooks_.dragEnded();
    this->viewport()->update();
  }

 private:
  DragHooks hooks_;
  bool pending_ = false;
};

}  // namespace sattune
