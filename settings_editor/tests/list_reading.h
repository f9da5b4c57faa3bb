// How the window tests read and choose the rows of the settings editor's
// lists, through each view's model and selection as the user sees them.
#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QStringList>

namespace sattune::testing {

inline int RowCount(const QAbstractItemView* list) { return list->model()->rowCount(); }

inline QModelIndex RowIndex(const QAbstractItemView* list, int row, int column = 0) {
  return list->model()->index(row, column);
}

inline QString RowText(const QAbstractItemView* list, int row, int column = 0) {
  return RowIndex(list, row, column).data(Qt::DisplayRole).toString();
}

// The texts of one column, top to bottom.
inline QStringList ColumnTexts(const QAbstractItemView* list, int column = 0) {
  QStringList texts;
  for (int row = 0; row < RowCount(list); ++row) texts << RowText(list, row, column);
  return texts;
}

inline QStringList Captions(const QAbstractItemView* list) {
  QStringList captions;
  for (int column = 0; column < list->model()->columnCount(); ++column)
    captions << list->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  return captions;
}

// The row becomes the current and only selected one, as a click makes it.
inline void ChooseRow(QAbstractItemView* list, int row) { list->setCurrentIndex(RowIndex(list, row)); }

// The row joins the selection, as a Ctrl+click adds it.
inline void AddRowToSelection(QAbstractItemView* list, int row) {
  list->selectionModel()->select(RowIndex(list, row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// The selected rows, top to bottom.
inline QList<int> SelectedRows(const QAbstractItemView* list) {
  QList<int> rows;
  for (int row = 0; row < RowCount(list); ++row)
    if (list->selectionModel()->isRowSelected(row)) rows << row;
  return rows;
}

inline QRect RowRect(const QAbstractItemView* list, int row) { return list->visualRect(RowIndex(list, row)); }

// What a double-click on the row tells the window.
inline void DoubleClickRow(QAbstractItemView* list, int row) { emit list->doubleClicked(RowIndex(list, row)); }

}  // namespace sattune::testing
