#include "db_editor/channel_drag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "db_editor/colour_list_ctrl.h"
#include "db_editor/dabra_doc.h"
#include "db_editor/dabra_view.h"
#include "db_editor/undo_history.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"

namespace dabra {

using namespace vrx;

namespace {

constexpr int kScrollIntervalMs = 33;
// The picture's background; it is cut away around the rows.
const QColor kMaskColour(0x00, 0xFF, 0x00);

}  // namespace

CChannelDrag::CChannelDrag(CDabraView& view, CUndoHistory& history, QObject* parent)
    : QObject(parent), view_(view), history_(history) {
  widgetAt_ = [](const QPoint& globalPos) { return QApplication::widgetAt(globalPos); };
  scrollUp_.setInterval(kScrollIntervalMs);
  scrollDown_.setInterval(kScrollIntervalMs);
  connect(&scrollUp_, &QTimer::timeout, this, [this] { ScrollStep(true); });
  connect(&scrollDown_, &QTimer::timeout, this, [this] { ScrollStep(false); });
  for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
    // A press on a selected row keeps the other selected rows until the
    // release, so that a selection of several rows can be dragged; the drag
    // itself is started here, never by the list.
    view_.List(kind).setDragEnabled(true);
    view_.List(kind).viewport()->installEventFilter(this);
  }
  view_.installEventFilter(this);
}

CChannelDrag::~CChannelDrag() { delete image_; }

CColourListCtrl* CChannelDrag::ChannelListOf(QWidget* widget) const {
  for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
    CColourListCtrl& list = view_.List(kind);
    if (widget && (widget == &list || widget == list.viewport())) return &list;
  }
  return nullptr;
}

// A press and a move past the drag distance on a channel list start a drag;
// while dragging the view holds the mouse and gets its moves and the
// release, and Esc, wherever the keyboard is, ends the drag with nothing
// moved.
bool CChannelDrag::eventFilter(QObject* watched, QEvent* event) {
  if (dragging() && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    CancelDrag();
    return true;
  }
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse) return false;
  const QPoint global = mouse->globalPosition().toPoint();
  if (dragging()) {
    if (event->type() == QEvent::MouseMove) MoveTo(global);
    if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) Drop(global);
    return event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease;
  }
  CColourListCtrl* list = ChannelListOf(qobject_cast<QWidget*>(watched));
  if (!list) return false;
  if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    pressPos_ = global;
    pressList_ = list;
  } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) && pressList_ == list &&
             (global - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
    pressList_ = nullptr;
    return BeginDrag(*list, global);
  } else if (event->type() == QEvent::MouseButtonRelease) {
    pressList_ = nullptr;
  }
  return false;
}

bool CChannelDrag::BeginDrag(CColourListCtrl& list, const QPoint& globalPos) {
  if (list.FirstSelectedRow() < 0 || !view_.MayMoveChannels(list)) return false;
  QRect area;
  std::vector<QRect> rows;
  for (const QModelIndex& index : list.selectionModel()->selectedRows()) {
    const QRect rect = list.visualRect(index);
    if (!rect.isValid() || !list.viewport()->rect().intersects(rect)) continue;
    rows.push_back(rect);
    area = area.united(rect);
  }
  if (area.isEmpty()) return false;
  area.setTop(std::max(area.top(), 0));
  QPixmap picture(area.size());
  picture.fill(kMaskColour);
  {
    QPainter painter(&picture);
    for (const QRect& rect : rows) painter.drawPixmap(rect.topLeft() - area.topLeft(), list.viewport()->grab(rect));
  }
  picture.setMask(picture.createMaskFromColor(kMaskColour));
  delete image_;
  image_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  image_->setObjectName("ChannelDragImage");
  image_->setAttribute(Qt::WA_TransparentForMouseEvents);
  image_->setPixmap(picture);
  image_->resize(picture.size());
  hotSpot_ = list.viewport()->mapFromGlobal(globalPos) - area.topLeft();
  image_->move(globalPos - hotSpot_);
  image_->show();
  source_ = &list;
  candidate_ = list.viewport();
  view_.grabMouse();
  qApp->installEventFilter(this);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  return true;
}

void CChannelDrag::MoveTo(const QPoint& globalPos) {
  if (!dragging()) return;
  if (image_) image_->move(globalPos - hotSpot_);
  candidate_ = widgetAt_(globalPos);
  CColourListCtrl* list = ChannelListOf(candidate_);
  QApplication::changeOverrideCursor(list ? Qt::ArrowCursor : Qt::ForbiddenCursor);
  if (list) UpdateEdgeScrolling(*list, globalPos);
}

// Over the first row in view (not the list's first) the list scrolls up,
// over the last row in view with rows below it scrolls down.
void CChannelDrag::UpdateEdgeScrolling(CColourListCtrl& list, const QPoint& globalPos) {
  const QModelIndex under = list.indexAt(list.viewport()->mapFromGlobal(globalPos));
  const QModelIndex first = list.indexAt(QPoint(1, 1));
  const QModelIndex last = list.indexAt(QPoint(1, list.viewport()->height() - 2));
  const int rows = list.model()->rowCount();
  if (under.isValid() && under == first && under.row() != 0)
    scrollUp_.start();
  else
    scrollUp_.stop();
  if (under.isValid() && last.isValid() && under == last && last.row() < rows - 1)
    scrollDown_.start();
  else
    scrollDown_.stop();
}

void CChannelDrag::ScrollStep(bool up) {
  CColourListCtrl* list = ChannelListOf(candidate_);
  if (!dragging() || !list) return;
  if (image_) image_->hide();
  QScrollBar* bar = list->verticalScrollBar();
  bar->setValue(bar->value() + (up ? -1 : 1) * bar->singleStep());
  list->viewport()->repaint();
  if (image_) image_->show();
}

void CChannelDrag::Drop(const QPoint& globalPos) {
  if (!dragging()) return;
  CColourListCtrl* source = source_;
  QWidget* target = widgetAt_(globalPos);
  EndDrag();
  if (ChannelListOf(target) != source) return;
  const int row = source->RowAt(source->viewport()->mapFromGlobal(globalPos));
  if (row >= 0) MoveSelectedTo(*source, row);
}

void CChannelDrag::CancelDrag() {
  if (dragging()) EndDrag();
}

// The edge timers keep running; without a drag they do nothing.
void CChannelDrag::EndDrag() {
  qApp->removeEventFilter(this);
  view_.releaseMouse();
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  delete image_;
  image_ = nullptr;
  source_ = nullptr;
}

// The moved rows end up together just before the target row, in the order
// in which they stood, and stand selected where the target row stood on the
// screen. The list must not scroll on its own meanwhile: removing the
// current row would scroll it to that row's neighbour, far from the drop.
// The rows to move are taken before the first moves: on a filtered list a
// row being renumbered may leave the view, and its selection with it.
void CChannelDrag::MoveSelectedTo(CColourListCtrl& list, int target) {
  RecordListModel& model = list.Model();
  if (target < 0 || target >= model.rowCount() || !view_.MayMoveChannels(list)) return;
  const QModelIndex top = list.indexAt(QPoint(1, 1));
  const QModelIndex targetShown = list.ViewIndex(target);
  const int targetOnScreen = top.isValid() && targetShown.isValid() ? targetShown.row() - top.row() : 0;
  std::vector<QPersistentModelIndex> selected;
  for (const int row : list.SelectedRows()) selected.emplace_back(model.index(row));
  const bool autoScroll = list.hasAutoScroll();
  list.setAutoScroll(false);
  int moved = 0;
  history_.Perform("Move Channels", [&] {
    for (const QPersistentModelIndex& row : selected) {
      const int source = row.row();
      if (source < 0 || target >= model.rowCount()) break;
      const int32_t channel = model.ItemData(source);
      const int32_t before = model.ItemData(target);
      model.InsertRow(target, channel);
      model.RemoveRow(source >= target ? source + 1 : source);
      VRX_MoveChannel(channel, before);
      RenumberChannelLists();
      if (source >= target) ++target;
      ++moved;
    }
  });
  if (moved > 0) {
    const int first = target - moved;
    list.SelectRows(first, first + moved - 1, first);
    const QModelIndex firstShown = list.ViewIndex(first);
    if (top.isValid() && firstShown.isValid())
      list.scrollTo(list.model()->index(std::max(0, firstShown.row() - targetOnScreen), 0),
                    QAbstractItemView::PositionAtTop);
  }
  list.setAutoScroll(autoScroll);
}

// Each selected row changes places with its neighbour on that side, the
// rows nearest that end first, so a block of rows moves as one and the
// neighbour ends up on its other side.
void CChannelDrag::MoveSelectedBy(CColourListCtrl& list, int direction) {
  RecordListModel& model = list.Model();
  std::vector<int> rows = list.SelectedRows();
  // A row's neighbour is the next channel in the receiver's order.
  if (rows.empty() || rows.front() < 0 || !view_.MayMoveChannels(list)) return;
  if (direction < 0 ? rows.front() == 0 : rows.back() == model.rowCount() - 1) return;
  if (direction > 0) std::reverse(rows.begin(), rows.end());
  const int current = list.CurrentRow();
  history_.Perform(direction < 0 ? "Move Up" : "Move Down", [&] {
    for (int row : rows) {
      // The upper of the two rows goes below the lower one.
      const int upper = direction < 0 ? row - 1 : row;
      const int32_t channel = model.ItemData(upper + 1);
      const int32_t before = model.ItemData(upper);
      model.InsertRow(upper, channel);
      model.RemoveRow(upper + 2);
      VRX_MoveChannel(channel, before);
      RenumberChannelLists();
    }
  });
  QItemSelection moved;
  for (int row : rows) {
    const QModelIndex index = list.ViewIndex(row + direction);
    if (index.isValid()) moved.select(index, index);
  }
  list.selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (current >= 0)
    list.selectionModel()->setCurrentIndex(list.ViewIndex(current + direction), QItemSelectionModel::NoUpdate);
  list.scrollTo(list.ViewIndex(rows.front() + direction));
}

// Each row names the k-th used channel of its kind, in slot order.
void CChannelDrag::RenumberChannelLists() {
  for (ListKind kind : {ListKind::Tv, ListKind::Radio}) {
    RecordListModel& model = view_.List(kind).Model();
    const std::vector<int32_t> used = dblists::rowSlots(kind);
    const int rows = std::min(model.rowCount(), int(used.size()));
    for (int row = 0; row < rows; ++row) model.SetItemData(row, used[size_t(row)]);
  }
}

}  // namespace dabra
