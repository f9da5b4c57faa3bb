// One of the database editor's eight lists as a Qt model over the engine.
//
// The model keeps no copy of the records: a row holds only its item data
// (the record's slot, a satellite's display position, or for the bottom
// lists the row number) and its related flag; texts and pictures are read
// from the engine each time they are asked for. Refill() rebuilds the rows
// after the database changed.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/channel_filter.h"
#include "db_editor/colours.h"
#include "db_engine/channel_columns.h"
#include "db_engine/database_lists.h"

namespace dabra {

using vrx::dblists::ListKind;

class RecordListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The row's item data (qint32).
  static constexpr int ItemDataRole = Qt::UserRole;
  // The related flag: true while the row is NOT related to the last click.
  static constexpr int RelatedBitRole = Qt::UserRole + 1;
  // Details of the channel lists: the name stays column 0 (what the list
  // shows without details), the receiver's number is column 1, the engine's
  // columns follow (ChannelColumn without its Name).
  static constexpr int NumberColumn = 1;
  static constexpr int DetailColumns = 1 + vrx::dblists::kChannelColumnCount;

  explicit RecordListModel(ListKind kind, QObject* parent = nullptr);

  ListKind kind() const { return kind_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // The list's one heading.
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

  // The channel lists' Details: one column or a column per detail. Rows
  // and their selection stay.
  void SetDetails(bool on);
  bool details() const { return details_; }
  bool hasDetails() const { return kind_ == ListKind::Tv || kind_ == ListKind::Radio; }
  // The satellite and transponder lists' Details: the parts their rows are
  // made of as columns (dblists::rowParts), not sorted.
  bool hasParts() const { return !vrx::dblists::rowPartHeadings(kind_).empty(); }
  // What the filter box compares with a row: its name, and for channels its
  // service id and frequency.
  common::filter::ChannelFields FilterFields(int row) const;

  // Rebuilds every row from the engine; every related flag starts clear.
  void Refill();
  // Empties the list.
  void Clear();

  // Single rows, for the commands that change one record and leave the
  // other rows as they are. New rows start with the related flag set.
  void InsertRow(int row, int32_t item);
  void AppendRow(int32_t item) { InsertRow(rowCount(), item); }
  void RemoveRow(int row);
  void SetItemData(int row, int32_t item);
  void SetRelatedBit(int row, bool notRelated);
  // Repaints one row from the engine.
  void RedrawRow(int row);
  // A text the row shows instead of the record's until the next refill
  // (a name typed in place that the engine may have stored shorter).
  void SetShownText(int row, const QString& text);

  int32_t ItemData(int row) const { return items_[size_t(row)]; }
  bool RelatedBit(int row) const { return notRelated_[size_t(row)] != 0; }
  // Clears the flag of related rows and sets it on the others; `related`
  // has one entry per row.
  void MarkRelated(const std::vector<bool>& related);

  // The text colour of rows whose related flag is clear / set.
  ColourValue highlightColour() const { return highlight_; }
  ColourValue normalColour() const { return normal_; }
  void SetHighlightColour(ColourValue colour);
  void SetNormalColour(ColourValue colour);
  // Repaints every row (the colours may have changed).
  void RedrawAll();

  // The lists whose names the user edits in place.
  bool editable() const;
  // How many characters a name edited in place may have: what the engine
  // keeps (0 for lists without names to edit).
  int nameLimit() const;

 signals:
  // The user finished editing a row's name; the list commands rename the
  // record (in the database's Latin-1) and refresh the row.
  void renameRequested(int row, const QString& name);

 private:
  int32_t Slot(int row) const;
  QString Text(int row) const;
  QVariant DetailData(int row, int column, int role) const;
  QVariant Picture(int row) const;

  ListKind kind_;
  QString heading_;
  std::vector<int32_t> items_;
  std::vector<uint8_t> notRelated_;
  std::vector<std::optional<QString>> shownText_;
  ColourValue highlight_ = kAutomatic;
  ColourValue normal_ = kAutomatic;
  bool details_ = false;
};

}  // namespace dabra
