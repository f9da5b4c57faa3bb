// One list of the database view: a single-column list with a heading, grid
// lines and full-row selection, whose rows take their text colour from
// whether they relate to the item last clicked elsewhere. Down or Page Down
// on the last row wraps to the first, Up or Page Up on the first row to the
// last; F2 edits the name of the first selected row where names can be
// edited.
//
// The channel and favourite lists can be filtered and the channel lists
// sorted by a Details column: the view then shows a proxy over the model,
// and the model otherwise, so the list without either is the plain one.
// Rows given to and taken from the list (FirstSelectedRow, SelectedRows,
// the signals) are always the model's rows.
#pragma once

#include <QString>
#include <QTreeView>
#include <vector>

#include "db_editor/record_list_model.h"
#include "db_engine/database_lists.h"

namespace guicommon {
class ChannelFilterProxy;
}

namespace dabra {

using vrx::dblists::FilterKind;

class CColourListCtrl : public QTreeView {
  Q_OBJECT

 public:
  CColourListCtrl(ListKind kind, const QString& heading, QWidget* parent = nullptr);

  RecordListModel& Model() const { return *model_; }

  // 1 for the TV channel list and the TV favourite list: the source flag of
  // the commands the list forwards.
  int IsTvList = 0;
  // The name of the item last clicked in the network, CAS or favourite
  // lists, as " [name]"; the channel lists' context menu shows it.
  QString FilterSuffix;
  FilterKind filterKind = FilterKind::None;
  // Row under the pointer at the last right click, -1 for none.
  int ContextItem = -1;

  ColourValue HighlightColour() const { return model_->highlightColour(); }
  ColourValue NormalColour() const { return model_->normalColour(); }
  void SetHighlightColour(ColourValue colour) { model_->SetHighlightColour(colour); }
  void SetNormalColour(ColourValue colour) { model_->SetNormalColour(colour); }
  // Both colours at once, as the colour settings give them.
  void SetColours(ColourValue colour);

  QString Heading() const;
  void SetHeading(const QString& heading);

  // Cuts the list's height to the last whole row that fits, so no row shows
  // half; a list without rows keeps its height.
  void FitWholeRows();

  // The first selected row, -1 for none.
  int FirstSelectedRow() const;
  // The selected rows, in the model's order.
  std::vector<int> SelectedRows() const;
  // The current row, -1 for none.
  int CurrentRow() const;
  // The row at a point of the viewport, -1 for none.
  int RowAt(const QPoint& viewportPos) const;
  // The model's row of one of the view's indexes and back (an invalid index
  // for a row the filter hides).
  int ModelRow(const QModelIndex& viewIndex) const;
  QModelIndex ViewIndex(int row, int column = 0) const;
  // Rows first..last of the model become the selection, `current` the
  // current row; rows the filter hides are left out.
  void SelectRows(int first, int last, int current);
  // Makes the row the one visible at the top (or as near as the list allows).
  void ScrollToRow(int row);

  // --- filter and Details
  // The lists with a filter box: the channel and favourite lists.
  bool filterable() const;
  // Shows only the rows the text finds; false (and no row) when the text
  // holds a character no name can hold.
  bool SetFilterText(const QString& text);
  QString filterText() const;
  bool filtered() const;
  // The rows shown and all of the list's rows.
  int shownRowCount() const;
  // The channel lists' Details columns.
  void SetDetails(bool on);
  // A click on a Details heading: sorts by it, again reversed; the number
  // column is the receiver's order.
  void SortByColumn(int column);
  int sortColumn() const { return sortColumn_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }
  // Rows stand in the receiver's order (filtered or not): where moves make
  // sense.
  bool inReceiverOrder() const { return sortColumn_ < 0; }

 signals:
  // A click on a row (never on the empty space below the rows).
  void rowClicked(int row);
  void rowDoubleClicked(int row);
  void headingClicked();
  // The rows shown changed (filter or sort).
  void shownRowsChanged();
  // The selection changed, also across a change of the model shown.
  void selectionChangedNow();
  // An in-place edit ended, with its name taken (after the rename) or not.
  void editEnded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  // The view shows the proxy while a filter or sort is in force.
  void ShowProxyIfNeeded();
  void LayOutDetailColumns();

  RecordListModel* model_;
  guicommon::ChannelFilterProxy* proxy_ = nullptr;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace dabra
