// One of the settings editor's lists as a Qt model over the store.
//
// The model keeps nothing of the store: a row is a position, and its texts
// and pictures are read from the store each time the view asks for them.
// So a list can never hold an item the store has freed; after the store
// changed, the window tells the model how (Reset, Refresh or RowChanged).
#pragma once

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace sattune {

class TStoreListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // How many rows the list has now.
  using RowCounter = std::function<int()>;
  // What a cell shows for a role (Qt::DisplayRole, Qt::DecorationRole);
  // an empty value for the others.
  using CellReader = std::function<QVariant(int row, int column, int role)>;

  TStoreListModel(QStringList captions, RowCounter rows, CellReader cell, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The list shows the store afresh: no row selected, scrolled to the top.
  void Reset();
  // Rows were added or taken at the end, or changed in place: the view keeps
  // its scroll position and the selection of the rows that remain.
  void Refresh();
  // One row shows new values.
  void RowChanged(int row);
  // New captions, and as many columns as they name (Details); the rows and
  // their selection stay.
  void SetCaptions(const QStringList& captions);

 private:
  QStringList captions_;
  RowCounter rows_;
  CellReader cell_;
  int shownRows_ = 0;  // the count the view was last told of
};

// A list may show its model through a filter or a sort (a proxy): rows
// given to these and taken from them are the model's, which are positions
// in the store, never the rows as shown.

// The row becomes the list's current and only selected row, as a click
// makes it (no row when the filter hides it).
void SelectRow(QAbstractItemView* list, int row);
// After a row was deleted: the row now at its place, or the last one.
void SelectRowAtOrLast(QAbstractItemView* list, int position);
// The model's row of an index of the list's view, -1 for none; and the
// view's index of a model row (invalid while the filter hides it).
int ModelRow(const QModelIndex& viewIndex);
QModelIndex ViewIndex(const QAbstractItemView* list, int row, int column = 0);
// The selected rows in the model's order; the current row when it is also
// selected (-1 otherwise).
std::vector<int> SelectedModelRows(const QAbstractItemView* list);
int SelectedCurrentRow(const QAbstractItemView* list);

}  // namespace sattune
