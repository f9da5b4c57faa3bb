#include "settings_editor/store_list_model.h"

#include <algorithm>

namespace sattune {

TStoreListModel::TStoreListModel(QStringList captions, RowCounter rows, CellReader cell, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)), rows_(std::move(rows)), cell_(std::move(cell)) {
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
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  if (role != Qt::DisplayRole && role != Qt::DecorationRole) return {};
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
  if (rows > shownRows_) {
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  } else if (rows < shownRows_) {
    beginRemoveRows({}, rows, shownRows_ - 1);
    shownRows_ = rows;
    endRemoveRows();
  }
  if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

void TStoreListModel::RowChanged(int row) {
  if (row >= 0 && row < shownRows_) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void SelectRow(QAbstractItemView* list, int row) { list->setCurrentIndex(list->model()->index(row, 0)); }

void SelectRowAtOrLast(QAbstractItemView* list, int position) {
  const int rows = list->model()->rowCount();
  if (rows > 0) SelectRow(list, std::min(position, rows - 1));
}

}  // namespace sattune
