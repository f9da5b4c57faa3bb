#include "db_editor/colour_list_ctrl.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

namespace dabra {

namespace {

constexpr int kStartColumnWidth = 155;

// Names edited in place take no more characters than the engine keeps.
class NameDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const auto* model = qobject_cast<const RecordListModel*>(index.model());
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && model && model->nameLimit() > 0)
      edit->setMaxLength(model->nameLimit());
    return editor;
  }
};

bool IsSingleSelection(ListKind kind) {
  return kind != ListKind::Transponders && kind != ListKind::Tv && kind != ListKind::Radio;
}

}  // namespace

CColourListCtrl::CColourListCtrl(ListKind kind, const QString& heading, QWidget* parent)
    : QTreeView(parent), model_(new RecordListModel(kind, this)) {
  setModel(model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(IsSingleSelection(kind) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  // Names are edited by F2 only (the key handler below).
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new NameDelegate(this));
  setIconSize(kind == ListKind::Tv || kind == ListKind::Radio ? QSize(27, 15) : QSize(13, 13));
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  SetHeading(heading);
  setColumnWidth(0, kStartColumnWidth);
  IsTvList = (kind == ListKind::Tv || kind == ListKind::TvFavourites) ? 1 : 0;

  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit rowClicked(index.row());
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit rowDoubleClicked(index.row());
  });
  connect(header(), &QHeaderView::sectionClicked, this, [this](int) { emit headingClicked(); });
}

void CColourListCtrl::SetColours(ColourValue colour) {
  SetHighlightColour(colour);
  SetNormalColour(colour);
}

QString CColourListCtrl::Heading() const { return model_->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(); }

void CColourListCtrl::FitWholeRows() {
  if (model_->rowCount() == 0) return;
  const int row = sizeHintForRow(0);
  if (row <= 0) return;
  // Worked out from the parts rather than the viewport, whose size follows
  // only once a hidden list is shown.
  int chrome = 2 * frameWidth() + (header()->isHidden() ? 0 : header()->sizeHint().height());
  if (horizontalScrollBar()->isVisibleTo(this)) chrome += horizontalScrollBar()->sizeHint().height();
  const int rows = std::max(1, (height() - chrome) / row);
  if (chrome + rows * row < height()) resize(width(), chrome + rows * row);
}

void CColourListCtrl::SetHeading(const QString& heading) {
  model_->setHeaderData(0, Qt::Horizontal, heading, Qt::DisplayRole);
}

int CColourListCtrl::FirstSelectedRow() const {
  int first = -1;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    if (first < 0 || index.row() < first) first = index.row();
  }
  return first;
}

int CColourListCtrl::ModelRow(const QModelIndex& shown) const {
  if (!shown.isValid()) return -1;
  if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model())) return proxy->mapToSource(shown).row();
  return shown.row();
}

QModelIndex CColourListCtrl::ViewIndex(int modelRow) const {
  const QModelIndex source = model_->index(modelRow, 0);
  if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model())) return proxy->mapFromSource(source);
  return source;
}

void CColourListCtrl::ScrollToRow(int row) {
  if (row >= 0 && row < model_->rowCount()) scrollTo(model_->index(row), QAbstractItemView::PositionAtTop);
}

void CColourListCtrl::keyPressEvent(QKeyEvent* event) {
  const int rows = model_->rowCount();
  const int row = currentIndex().isValid() ? currentIndex().row() : -1;
  const int key = event->key();
  int replacement = 0;
  if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && rows > 0 && row == rows - 1) replacement = Qt::Key_Home;
  if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && rows > 0 && row == 0) replacement = Qt::Key_End;
  if (replacement != 0) {
    QKeyEvent wrapped(QEvent::KeyPress, replacement, event->modifiers());
    QTreeView::keyPressEvent(&wrapped);
    event->accept();
    return;
  }
  if (key == Qt::Key_F2) {
    const int first = FirstSelectedRow();
    if (first >= 0 && model_->editable()) edit(model_->index(first));
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void CColourListCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeView::closeEditor(editor, hint);
  emit editEnded();
}

// Grid lines under every row and at the column's right edge.
void CColourListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  painter->save();
  painter->setPen(QColor(0xD0, 0xD0, 0xD0));
  const QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  const int edge = columnViewportPosition(0) + columnWidth(0) - 1;
  painter->drawLine(edge, r.top(), edge, r.bottom());
  painter->restore();
}

}  // namespace dabra
