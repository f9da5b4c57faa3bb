// One list of the database view: a single-column list with a heading, grid
// lines and full-row selection, whose rows take their text colour from
// whether they relate to the item last clicked elsewhere. Down or Page Down
// on the last row wraps to the first, Up or Page Up on the first row to the
// last; F2 edits the name of the first selected row where names can be
// edited.
#pragma once

#include <QString>
#include <QTreeView>

#include "db_editor/record_list_model.h"
#include "db_engine/database_lists.h"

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
  // Between the rows the list shows and the model's rows, which differ
  // while a proxy stands between them: -1 and an invalid index where the
  // other side has no such row.
  int ModelRow(const QModelIndex& shown) const;
  QModelIndex ViewIndex(int modelRow) const;
  // Makes the row the one visible at the top (or as near as the list allows).
  void ScrollToRow(int row);

 signals:
  // A click on a row (never on the empty space below the rows).
  void rowClicked(int row);
  void rowDoubleClicked(int row);
  void headingClicked();
  // An in-place edit ended, with its name taken (after the rename) or not.
  void editEnded();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  RecordListModel* model_;
};

}  // namespace dabra
