/*
 * A tree view used as a flat list over its own RecordListModel, switched onto a ChannelFilterProxy
 * while a filter or a sort is active. The row-taking and row-returning methods speak in model
 * rows: ModelRow and ViewIndex map between model rows and whatever model the view currently shows,
 * so selection, current row and scrolling work with or without the proxy. ShowProxyIfNeeded swaps
 * the view's model and carries the view state across; SetFilterText, SetDetails and SortByColumn
 * drive it. Arrow keys wrap at the ends, and F2 starts name editing.
 */
#include "db_editor/colour_list_ctrl.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>

#include "gui_common/channel_filter_proxy.h"

namespace dabra {

namespace {

constexpr int kStartColumnWidth = 155;

// Names edited in place take no more characters than the engine keeps.
class NameDelegate : public QStyledItemDelegate {
 public:
  // Holds a reference to the model; the model and the delegate are both children of the same list.
  NameDelegate(const RecordListModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && model_.nameLimit() > 0)
      edit->setMaxLength(model_.nameLimit());
    return editor;
  }

 private:
  const RecordListModel& model_;
};

// The widest text each Details column shows, for its starting width (no
// row is measured: a full list has thousands).
constexpr std::array<const char*, RecordListModel::DetailColumns> kDetailSamples{
    "", "00000", "WWWWWWWWWWW", "00000 H", "00000", "00000", "0000", "0000", "Viaccess, Seca", "WWWWWWWWWWWWWWW",
    "Yes", "Yes", "Yes"};

// Only the transponder, TV and radio lists allow several rows to be selected; every other kind is
// single-selection.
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
  setItemDelegate(new NameDelegate(*model_, this));
  setIconSize(kind == ListKind::Tv || kind == ListKind::Radio ? QSize(27, 15) : QSize(13, 13));
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);
  SetHeading(heading);
  setColumnWidth(0, kStartColumnWidth);
  IsTvList = (kind == ListKind::Tv || kind == ListKind::TvFavourites) ? 1 : 0;
  // The proxy is made only for lists that can be filtered or show details. It filters each source
  // row through the model's FilterFields, and stays detached until ShowProxyIfNeeded attaches it.
  if (filterable() || model_->hasDetails())
    proxy_ = new guicommon::ChannelFilterProxy([model = model_](int row) { return model->FilterFields(row); }, this);

  // Click signals carry model rows, not view rows, so listeners need not know whether the proxy is
  // shown.
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit rowClicked(ModelRow(index));
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit rowDoubleClicked(ModelRow(index));
  });
  // Header clicks sort only in details mode, but headingClicked is emitted either way.
  connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (model_->details()) SortByColumn(section);
    emit headingClicked();
  });
}

void CColourListCtrl::SetColours(ColourValue colour) {
  SetHighlightColour(colour);
  SetNormalColour(colour);
}

QString CColourListCtrl::Heading() const { return model_->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(); }

// Shrinks the list to hold a whole number of rows and never grows it. Example: height 200, chrome
// 24, row 17 gives rows = 176 / 17 = 10; 24 + 170 = 194 < 200, so the height becomes 194. Empty
// lists and zero row heights are left alone.
void CColourListCtrl::FitWholeRows() {
  if (model()->rowCount() == 0) return;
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

// Lowest selected model row, or -1. Under a sort the view's first selected row need not be the
// lowest model row, so every selected row is scanned.
int CColourListCtrl::FirstSelectedRow() const {
  int first = -1;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    const int row = ModelRow(index);
    if (first < 0 || row < first) first = row;
  }
  return first;
}

// Ascending in model order, whatever order the view shows.
std::vector<int> CColourListCtrl::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(ModelRow(index));
  std::sort(rows.begin(), rows.end());
  return rows;
}

int CColourListCtrl::CurrentRow() const { return ModelRow(currentIndex()); }

int CColourListCtrl::RowAt(const QPoint& viewportPos) const { return ModelRow(indexAt(viewportPos)); }

// Maps through the proxy only when the index belongs to it; an invalid index gives -1.
int CColourListCtrl::ModelRow(const QModelIndex& viewIndex) const {
  if (!viewIndex.isValid()) return -1;
  if (viewIndex.model() == proxy_) return proxy_->mapToSource(viewIndex).row();
  return viewIndex.row();
}

// The inverse of ModelRow. An invalid model index is returned as it is; with the proxy shown, a
// row that is filtered out maps to an invalid index.
QModelIndex CColourListCtrl::ViewIndex(int row, int column) const {
  const QModelIndex index = model_->index(row, column);
  if (!index.isValid() || model() != proxy_) return index;
  return proxy_->mapFromSource(index);
}

// Rows hidden by the filter drop out of the selection; the current index moves without changing
// the selection.
void CColourListCtrl::SelectRows(int first, int last, int current) {
  QItemSelection selection;
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = ViewIndex(row);
    if (index.isValid()) selection.select(index, index);
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (const QModelIndex index = ViewIndex(current); index.isValid())
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void CColourListCtrl::ScrollToRow(int row) {
  if (const QModelIndex index = ViewIndex(row); index.isValid()) scrollTo(index, QAbstractItemView::PositionAtTop);
}

bool CColourListCtrl::filterable() const {
  const ListKind kind = model_->kind();
  return kind == ListKind::Tv || kind == ListKind::Radio || kind == ListKind::TvFavourites ||
         kind == ListKind::RadioFavourites;
}

// Returns what the proxy reports for the text. The proxy may then be swapped in or out, and
// listeners hear that the shown rows changed.
bool CColourListCtrl::SetFilterText(const QString& text) {
  if (!proxy_ || !filterable()) return false;
  const bool taken = proxy_->SetFilterText(text);
  ShowProxyIfNeeded();
  emit shownRowsChanged();
  return taken;
}

QString CColourListCtrl::filterText() const { return proxy_ ? proxy_->filterText() : QString(); }

bool CColourListCtrl::filtered() const { return proxy_ && proxy_->filtering(); }

int CColourListCtrl::shownRowCount() const { return model()->rowCount(); }

// A model with parts only toggles its columns and sizes them to their contents. A model with
// details also drops any sort when switching off, and puts the header's indicator back on the
// number column.
void CColourListCtrl::SetDetails(bool on) {
  if (model_->hasParts() && on != model_->details()) {
    // Columns only: the heading keeps what a click on it did before.
    model_->SetDetails(on);
    if (on)
      for (int column = 0; column < model_->columnCount(); ++column) resizeColumnToContents(column);
    return;
  }
  if (!model_->hasDetails() || on == model_->details()) return;
  if (!on && sortColumn_ >= 0) {
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    if (model() == proxy_) proxy_->sort(-1);
    ShowProxyIfNeeded();
  }
  model_->SetDetails(on);
  header()->setSortIndicatorShown(on);
  if (on) header()->setSortIndicator(RecordListModel::NumberColumn, Qt::AscendingOrder);
  LayOutDetailColumns();
  emit shownRowsChanged();
}

// The number column, or any column out of range, returns the list to unsorted order; the same
// column again flips the order; another column starts ascending. Example: clicking column 3 twice
// leaves column 3 sorted descending.
void CColourListCtrl::SortByColumn(int column) {
  if (!model_->details() || !model_->hasDetails()) return;
  if (column == RecordListModel::NumberColumn || column < 0 || column >= RecordListModel::DetailColumns) {
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
  } else if (column == sortColumn_) {
    sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  } else {
    sortColumn_ = column;
    sortOrder_ = Qt::AscendingOrder;
  }
  if (model() == proxy_) proxy_->sort(sortColumn_, sortOrder_);
  ShowProxyIfNeeded();
  header()->setSortIndicator(sortColumn_ < 0 ? RecordListModel::NumberColumn : sortColumn_, sortOrder_);
  emit shownRowsChanged();
}

// The selection, the current row and the top row in view move across.
void CColourListCtrl::ShowProxyIfNeeded() {
  if (!proxy_) return;
  // The proxy is wanted while a filter is active or a column other than the number column sorts;
  // nothing happens when the view already shows the wanted model.
  const bool wanted = proxy_->filtering() || sortColumn_ >= 0;
  if (wanted == (model() == proxy_)) return;
  // The selection, current row, top row, horizontal scroll and column widths are saved in model
  // rows and pixels before setModel, and restored after it.
  const std::vector<int> selected = SelectedRows();
  const int current = CurrentRow();
  const int top = RowAt(QPoint(1, 1));
  const int across = horizontalScrollBar()->value();
  std::vector<int> widths;
  for (int column = 0; column < model_->columnCount(); ++column) widths.push_back(columnWidth(column));
  QItemSelectionModel* old = selectionModel();
  if (wanted) {
    proxy_->setSourceModel(model_);
    proxy_->sort(sortColumn_, sortOrder_);
    setModel(proxy_);
  } else {
    setModel(model_);
    proxy_->setSourceModel(nullptr);
  }
  // setModel does not delete the view's old selection model; deleteLater frees it once control is
  // back in the event loop.
  old->deleteLater();
  for (int column = 0; column < int(widths.size()); ++column) setColumnWidth(column, widths[size_t(column)]);
  LayOutDetailColumns();
  std::vector<int> shown;
  for (int row : selected)
    if (const QModelIndex index = ViewIndex(row); index.isValid()) shown.push_back(index.row());
  std::sort(shown.begin(), shown.end());
  QItemSelection selection;
  // Consecutive view rows are merged into ranges, e.g. rows 3, 4, 5 and 9 become the two ranges
  // 3–5 and 9.
  for (size_t i = 0; i < shown.size();) {
    size_t j = i;
    while (j + 1 < shown.size() && shown[j + 1] == shown[j] + 1) ++j;
    selection.select(model()->index(shown[i], 0), model()->index(shown[j], 0));
    i = j + 1;
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (const QModelIndex index = ViewIndex(current); index.isValid())
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  if (const QModelIndex index = ViewIndex(top); index.isValid()) scrollTo(index, QAbstractItemView::PositionAtTop);
  // Scrolling to the row must not scroll the number column out of view.
  horizontalScrollBar()->setValue(across);
  emit selectionChangedNow();
}

// The number column stands first; each column starts as wide as its
// heading or its widest text.
void CColourListCtrl::LayOutDetailColumns() {
  if (!model_->details() || !model_->hasDetails()) return;
  header()->setSortIndicatorShown(true);
  header()->setSortIndicator(sortColumn_ < 0 ? RecordListModel::NumberColumn : sortColumn_, sortOrder_);
  if (header()->visualIndex(RecordListModel::NumberColumn) != 0)
    header()->moveSection(header()->visualIndex(RecordListModel::NumberColumn), 0);
  const QFontMetrics metrics(font());
  const QFontMetrics headingMetrics(header()->font());
  // Sample text gets twice the focus-frame margin plus 8 pixels, and headings get the sort-arrow
  // size plus 8; column 0 is skipped, and every other column takes the wider of the two.
  const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
  // Room for the heading's sort arrow.
  const int arrow = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this) + 8;
  for (int column = 1; column < RecordListModel::DetailColumns; ++column) {
    const QString heading = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    setColumnWidth(column, std::max(headingMetrics.horizontalAdvance(heading) + arrow,
                                    metrics.horizontalAdvance(kDetailSamples[size_t(column)]) + margin));
  }
}

void CColourListCtrl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  emit selectionChangedNow();
}

// Down or PageDown on the last row becomes Home, and Up or PageUp on the first row becomes End, so
// the current row wraps around. Rows here are view rows, so the wrap follows the shown order.
void CColourListCtrl::keyPressEvent(QKeyEvent* event) {
  const int rows = model()->rowCount();
  const int row = currentIndex().isValid() ? currentIndex().row() : -1;
  const int key = event->key();
  int replacement = 0;
  if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && rows > 0 && row == rows - 1) replacement = Qt::Key_Home;
  if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && rows > 0 && row == 0) replacement = Qt::Key_End;
  if (replacement != 0) {
    // The substitute event keeps the modifiers, so Shift still extends the selection across the
    // wrap.
    QKeyEvent wrapped(QEvent::KeyPress, replacement, event->modifiers());
    QTreeView::keyPressEvent(&wrapped);
    event->accept();
    return;
  }
  // F2 edits the name in the lowest selected model row, and only when the model is editable; the
  // key is consumed either way.
  if (key == Qt::Key_F2) {
    const int first = FirstSelectedRow();
    if (first >= 0 && model_->editable()) edit(ViewIndex(first));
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
  // Each column's separator sits on its last pixel, drawn for every header section across the
  // row's full height.
  for (int column = 0; column < header()->count(); ++column) {
    const int edge = columnViewportPosition(column) + columnWidth(column) - 1;
    painter->drawLine(edge, r.top(), edge, r.bottom());
  }
  painter->restore();
}

}  // namespace dabra
