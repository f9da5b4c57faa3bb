/*
 * Turns one engine list into a Qt model whose rows are read back from the engine each time they
 * are asked for. Three parallel vectors describe each row: the item data, the not-related flag and
 * an optional text shown in place of the record's. Refill, Clear, InsertRow and RemoveRow change
 * all three together, so the same index always means the same row in each. data() turns the item
 * data into an engine slot through Slot() and then picks a name, picture, detail column or colour
 * for the role asked. The related flag chooses the text colour, and SetDetails adds or removes the
 * columns after the first.
 */
#include "db_editor/record_list_model.h"

#include <QColor>
#include <QPixmap>
#include <algorithm>
#include <array>

#include "gui_common/channel_filter_proxy.h"
#include "gui_common/latin1_text.h"
#include "db_editor/pictures.h"
#include "db_engine/vrx_edit.h"

namespace dabra {

// The engine's operations read as they are named everywhere else.
using namespace vrx;

namespace {

// The pictures are drawn once and shared by every list.
const QPixmap& Ball(int index) {
  // The static arrays are built on the first call, so that call must come after the application
  // object exists, since a QPixmap cannot be made before it.
  static const QPixmap pictures[2] = {DrawBallPicture(0), DrawBallPicture(1)};
  return pictures[index == 1 ? 1 : 0];
}

const QPixmap& ChannelPicture(int icon) {
  static const QPixmap pictures[8] = {DrawChannelPicture(0), DrawChannelPicture(1), DrawChannelPicture(2),
                                      DrawChannelPicture(3), DrawChannelPicture(4), DrawChannelPicture(5),
                                      DrawChannelPicture(6), DrawChannelPicture(7)};
  // The & 7 mask keeps the index within the eight pictures. Icon 13 gives picture 5.
  return pictures[icon & 7];
}

// Entry 0 is empty because headerData takes the heading of section 0 from heading_.
constexpr std::array<const char*, RecordListModel::DetailColumns> kDetailHeadings{
    "",     "No.",  "Satellite", "Frequency", "Symbol Rate", "Service ID", "Video PID",
    "Audio PID", "CA Systems", "Network", "Lock", "Skip",      "Scrambled"};

}  // namespace

RecordListModel::RecordListModel(ListKind kind, QObject* parent) : QAbstractListModel(parent), kind_(kind) {}

int RecordListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

int RecordListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  if (!details_) return 1;
  // Without details every list has the single name column. With details, the satellite and
  // transponder lists have one column per part and the channel lists have DetailColumns.
  return hasParts() ? int(dblists::rowPartHeadings(kind_).size()) : DetailColumns;
}

void RecordListModel::SetDetails(bool on) {
  // Nothing happens when the state is unchanged or when the list has neither details nor parts, so
  // details_ stays false for those lists.
  if (on == details_ || !(hasDetails() || hasParts())) return;
  const int columns = hasParts() ? int(dblists::rowPartHeadings(kind_).size()) : DetailColumns;
  if (on) {
    // Only columns 1 and after are added or removed. Column 0 stays, so the rows and their
    // selection survive. details_ changes between begin and end, so columnCount gives the old
    // count before and the new count after.
    beginInsertColumns({}, 1, columns - 1);
    details_ = true;
    endInsertColumns();
  } else {
    beginRemoveColumns({}, 1, columns - 1);
    details_ = false;
    endRemoveColumns();
  }
  // The first column shows the first part instead of the whole row.
  if (hasParts() && !items_.empty()) emit dataChanged(index(0), index(int(items_.size()) - 1), {Qt::DisplayRole});
}

common::filter::ChannelFields RecordListModel::FilterFields(int row) const {
  common::filter::ChannelFields fields;
  if (row < 0 || row >= rowCount()) return fields;
  // The shown text wins over the record's name, so the filter matches what the row shows.
  if (const auto& shown = shownText_[size_t(row)]) {
    fields.name = shown->toLatin1().toStdString();
  } else {
    fields.name = dblists::rowText(kind_, Slot(row));
  }
  if (kind_ == ListKind::Tv || kind_ == ListKind::Radio) {
    const int32_t ch = ItemData(row);
    fields.serviceId = uint32_t(VRX_GetChannelServiceId(ch));
    fields.frequency = dblists::channelFrequencyMhz(ch);
  }
  return fields;
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const int row = index.row();
  // In parts mode each column's text is one part of the row. A column that has no part gets no
  // value.
  if (details_ && hasParts() && role == Qt::DisplayRole) {
    const std::vector<std::string> parts = dblists::rowParts(kind_, Slot(row));
    return size_t(index.column()) < parts.size() ? guicommon::FromLatin1(parts[size_t(index.column())]) : QVariant();
  }
  if (index.column() > 0 && hasParts()) return {};
  // Only the display and sort-key roles get detail values. Foreground and the other roles fall
  // through to the switch, so the row's colour and flags reach every column.
  if (index.column() > 0) {
    if (role == Qt::DisplayRole || role == guicommon::ChannelFilterProxy::SortKeyRole)
      return DetailData(row, index.column(), role);
    if (role == Qt::DecorationRole || role == Qt::EditRole) return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return Text(row);
    case Qt::DecorationRole:
      return Picture(row);
    case Qt::ForegroundRole: {
      // A set flag (not related) takes the normal colour and a clear flag the highlight colour.
      // When the chosen value gives an invalid QColor, no value is returned and the view's default
      // colour applies.
      const QColor colour = ToQColor(RelatedBit(row) ? normal_ : highlight_);
      return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::BackgroundRole:
      return QColor(Qt::white);
    case ItemDataRole:
      return qint32(ItemData(row));
    case RelatedBitRole:
      return RelatedBit(row);
    default:
      return {};
  }
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractListModel::flags(index);
  if (index.isValid() && index.column() == 0 && editable()) flags |= Qt::ItemIsEditable;
  return flags;
}

// The model only passes the new name on: whoever renames the record also
// decides what the row shows afterwards.
bool RecordListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only column 0 of an editable list takes an edit.
  if (role != Qt::EditRole || !editable() || !checkIndex(index, CheckIndexOption::IndexIsValid) || index.column() != 0)
    return false;
  emit renameRequested(index.row(), value.toString());
  // The result is false even after the signal, so the view does not treat the typed name as
  // stored. The record's handler refreshes the row.
  return false;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) return heading_;
  // Only sections inside the current column count get a heading. Parts lists take theirs from the
  // engine and channel lists take theirs from kDetailHeadings.
  if (section > 0 && section < columnCount() && orientation == Qt::Horizontal && role == Qt::DisplayRole)
    return hasParts() ? QVariant(guicommon::FromLatin1(dblists::rowPartHeadings(kind_)[size_t(section)]))
                      : QVariant(kDetailHeadings[size_t(section)]);
  return QAbstractListModel::headerData(section, orientation, role);
}

bool RecordListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  // Only the single horizontal heading, section 0, can be set.
  if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole) return false;
  heading_ = value.toString();
  emit headerDataChanged(orientation, 0, 0);
  return true;
}

bool RecordListModel::editable() const {
  return kind_ == ListKind::Networks || kind_ == ListKind::TvFavourites || kind_ == ListKind::RadioFavourites;
}

int RecordListModel::nameLimit() const {
  switch (kind_) {
    case ListKind::Networks:
      return kNetworkNameChars;
    case ListKind::TvFavourites:
    case ListKind::RadioFavourites:
      return kFavouriteGroupNameChars;
    default:
      return 0;
  }
}

void RecordListModel::Refill() {
  beginResetModel();
  // All three vectors get the same length. Every flag starts at 0 (related), so every row shows
  // the highlight colour until MarkRelated runs.
  items_ = dblists::rowSlots(kind_);
  notRelated_.assign(items_.size(), 0);
  shownText_.assign(items_.size(), std::nullopt);
  endResetModel();
}

void RecordListModel::Clear() {
  beginResetModel();
  items_.clear();
  notRelated_.clear();
  shownText_.clear();
  endResetModel();
}

void RecordListModel::InsertRow(int row, int32_t item) {
  // The row is clamped: -3 becomes 0, and 10 in a list of 4 rows becomes 4, which appends the row.
  row = std::clamp(row, 0, rowCount());
  beginInsertRows({}, row, row);
  items_.insert(items_.begin() + row, item);
  // A new row starts as not related and so shows the normal colour.
  notRelated_.insert(notRelated_.begin() + row, 1);
  shownText_.insert(shownText_.begin() + row, std::nullopt);
  endInsertRows();
}

void RecordListModel::RemoveRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  items_.erase(items_.begin() + row);
  notRelated_.erase(notRelated_.begin() + row);
  shownText_.erase(shownText_.begin() + row);
  endRemoveRows();
}

void RecordListModel::SetItemData(int row, int32_t item) {
  // When the item is unchanged, the row is not redrawn.
  if (row < 0 || row >= rowCount() || items_[size_t(row)] == item) return;
  items_[size_t(row)] = item;
  RedrawRow(row);
}

void RecordListModel::SetRelatedBit(int row, bool notRelated) {
  if (row < 0 || row >= rowCount()) return;
  notRelated_[size_t(row)] = notRelated ? 1 : 0;
  RedrawRow(row);
}

void RecordListModel::RedrawRow(int row) {
  if (row >= 0 && row < rowCount()) emit dataChanged(index(row), index(row, columnCount() - 1));
}

void RecordListModel::SetShownText(int row, const QString& text) {
  if (row < 0 || row >= rowCount()) return;
  shownText_[size_t(row)] = text;
  RedrawRow(row);
}

void RecordListModel::MarkRelated(const std::vector<bool>& related) {
  // Only the common length is used. Rows past the end of related keep their flags, and extra
  // entries in related are ignored.
  const size_t n = std::min(related.size(), notRelated_.size());
  for (size_t i = 0; i < n; ++i) notRelated_[i] = related[i] ? 0 : 1;
  RedrawAll();
}

void RecordListModel::SetHighlightColour(ColourValue colour) { highlight_ = colour; }
void RecordListModel::SetNormalColour(ColourValue colour) { normal_ = colour; }

void RecordListModel::RedrawAll() {
  if (items_.empty()) return;
  // Only the colour and related-flag roles are named, so views update the colours without reading
  // the texts again.
  emit dataChanged(index(0), index(int(items_.size()) - 1, columnCount() - 1), {Qt::ForegroundRole, RelatedBitRole});
}

// A satellite row holds its display position; the engine reads records by
// slot.
int32_t RecordListModel::Slot(int row) const {
  const int32_t item = ItemData(row);
  // A satellite row holds its position, which VRX_SatelliteAt turns into the slot. Other rows
  // already hold their slot.
  return kind_ == ListKind::Satellites ? VRX_SatelliteAt(item) : item;
}

QString RecordListModel::Text(int row) const {
  // The shown text stays until Refill or Clear empties shownText_.
  if (const auto& shown = shownText_[size_t(row)]) return *shown;
  return guicommon::FromLatin1(dblists::rowText(kind_, Slot(row)));
}

// The number is the row's place in its list: the receiver numbers its TV
// and radio channels apart, in slot order.
QVariant RecordListModel::DetailData(int row, int column, int role) const {
  // Row 0 shows "1". The sort key is the row as a number, so row 10 sorts after row 9 and not
  // after row 1.
  if (column == NumberColumn)
    return role == Qt::DisplayRole ? QVariant(QString::number(row + 1)) : QVariant(qlonglong(row));
  // Model column 2 maps to engine column 1, because model column 1 is the number and the name
  // stays in column 0.
  const auto detail = dblists::ChannelColumn(column - 1);
  const int32_t ch = ItemData(row);
  if (role != Qt::DisplayRole) {
    // For sorting, a column with a numeric value sorts by that number. Any other column falls back
    // to its text.
    if (const auto number = dblists::channelColumnNumber(ch, detail)) return qlonglong(*number);
  }
  return guicommon::FromLatin1(dblists::channelColumnText(ch, detail));
}

QVariant RecordListModel::Picture(int row) const {
  // The engine's picture number becomes a ball for satellites and transponders and a channel strip
  // for TV and radio. Other lists show no picture.
  const int picture = dblists::rowPicture(kind_, Slot(row));
  switch (kind_) {
    case ListKind::Satellites:
    case ListKind::Transponders:
      return Ball(picture);
    case ListKind::Tv:
    case ListKind::Radio:
      return ChannelPicture(picture);
    default:
      return {};
  }
}

}  // namespace dabra
