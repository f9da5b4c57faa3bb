/*
 * Adapts a store list to Qt's table model through two callbacks: one counts rows, the other reads
 * a cell, so every data call reads the store afresh. The only row state kept is shownRows_, the
 * count last announced to views. Reset, Refresh and RowChanged bring it and the views up to date
 * after the window changed the store, and the caller must choose the one that matches the change.
 * The free functions translate between view indexes, which may belong to a proxy, and model rows,
 * which are store positions.
 */
#include "settings_editor/store_list_model.h"

#include <QAbstractProxyModel>
#include <algorithm>

#include "gui_common/channel_filter_proxy.h"

namespace sattune {

TStoreListModel::TStoreListModel(QStringList captions, RowCounter rows, CellReader cell, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)), rows_(std::move(rows)), cell_(std::move(cell)) {
  // No view can be attached yet, so the first count needs no begin/end reset.
  shownRows_ = rows_();
}

// The count the view was told of, not the store's: between a change of the
// store and the window's call the two differ, and the view must not read
// rows it has not been told of.
int TStoreListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int TStoreListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(captions_.size());
}

QVariant TStoreListModel::data(const QModelIndex& index, int role) const {
  // Indexes of another model, rows past the announced count and child indexes are all refused
  // before the cell reader is called.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  // Only these three roles reach the reader; the sort key role is what the filter proxy sorts by.
  if (role != Qt::DisplayRole && role != Qt::DecorationRole && role != guicommon::ChannelFilterProxy::SortKeyRole)
    return {};
  return cell_(index.row(), index.column(), role);
}

QVariant TStoreListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
    return captions_[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

// Rows are chosen and dragged, never edited in place.
Qt::ItemFlags TStoreListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

void TStoreListModel::Reset() {
  beginResetModel();
  shownRows_ = rows_();
  endResetModel();
}

void TStoreListModel::Refresh() {
  const int rows = rows_();
  // Example: 5 rows shown and 8 in the store announces rows 5 to 7 as inserted; 3 in the store
  // announces rows 3 and 4 as removed.
  if (rows > shownRows_) {
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  } else if (rows < shownRows_) {
    beginRemoveRows({}, rows, shownRows_ - 1);
    shownRows_ = rows;
    endRemoveRows();
  }
  // All remaining rows are then marked changed, which covers edits in place; an empty list emits
  // nothing.
  if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

void TStoreListModel::RowChanged(int row) {
  // Rows outside the announced count are ignored, so a stale row number cannot reach the view.
  if (row >= 0 && row < shownRows_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TStoreListModel::SetCaptions(const QStringList& captions) {
  const int before = int(captions_.size());
  const int after = int(captions.size());
  // Same scheme as Refresh for columns: going from 3 captions to 5 inserts columns 3 and 4.
  if (after > before) {
    beginInsertColumns({}, before, after - 1);
    captions_ = captions;
    endInsertColumns();
  } else if (after < before) {
    beginRemoveColumns({}, after, before - 1);
    captions_ = captions;
    endRemoveColumns();
  } else {
    captions_ = captions;
  }
  // Headers are repainted even when the column count stays the same, since the texts may differ.
  if (after > 0) emit headerDataChanged(Qt::Horizontal, 0, after - 1);
}

namespace {

const QAbstractItemModel* SourceOf(const QAbstractItemView* list) {
  // Only one proxy level is looked through: the view's model or, if that is a proxy, its source.
  const auto* proxy = qobject_cast<const QAbstractProxyModel*>(list->model());
  return proxy ? proxy->sourceModel() : list->model();
}

}  // namespace

int ModelRow(const QModelIndex& viewIndex) {
  if (!viewIndex.isValid()) return -1;
  if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(viewIndex.model()))
    return proxy->mapToSource(viewIndex).row();
  return viewIndex.row();
}

QModelIndex ViewIndex(const QAbstractItemView* list, int row, int column) {
  const auto* proxy = qobject_cast<const QAbstractProxyModel*>(list->model());
  const QModelIndex index = SourceOf(list)->index(row, column);
  // A row the filter hides maps to an invalid index; so does a row out of the model's range.
  return proxy && index.isValid() ? proxy->mapFromSource(index) : index;
}

std::vector<int> SelectedModelRows(const QAbstractItemView* list) {
  std::vector<int> rows;
  // selectedRows gives one column-0 index per fully selected row; sorting puts them in model order
  // whatever order the view shows.
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.push_back(ModelRow(index));
  std::sort(rows.begin(), rows.end());
  return rows;
}

int SelectedCurrentRow(const QAbstractItemView* list) {
  const QModelIndex row = list->currentIndex();
  // A current row that a ctrl-click has deselected counts as none.
  return row.isValid() && list->selectionModel()->isSelected(row) ? ModelRow(row) : -1;
}

// An invalid index, such as a hidden row, leaves the list without a current row.
void SelectRow(QAbstractItemView* list, int row) { list->setCurrentIndex(ViewIndex(list, row)); }

void SelectRowAtOrLast(QAbstractItemView* list, int position) {
  const int rows = SourceOf(list)->rowCount();
  // Example: deleting the last of 5 rows leaves 4, so position 4 becomes row 3. An empty list
  // selects nothing.
  if (rows > 0) SelectRow(list, std::min(position, rows - 1));
}

}  // namespace sattune
