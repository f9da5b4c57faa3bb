#include "gui_common/channel_filter_proxy.h"

#include "gui_common/latin1_text.h"

namespace guicommon {

ChannelFilterProxy::ChannelFilterProxy(FieldReader fields, QObject* parent)
    : QSortFilterProxyModel(parent), fields_(std::move(fields)) {}

bool ChannelFilterProxy::SetFilterText(const QString& text) {
  if (text == text_) return !refused_;
  text_ = text;
  const std::optional<std::string> bytes = ToLatin1(text);
  refused_ = !bytes;
  filter_ = common::filter::makeChannelFilter(bytes ? *bytes : std::string());
  // Rows the filter brings back are sorted in among the others.
  if (sortColumn() >= 0) EnsureKeys(sortColumn());
  invalidateRowsFilter();
  return !refused_;
}

bool ChannelFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (sourceParent.isValid()) return false;
  if (refused_) return false;
  if (filter_.empty()) return true;
  return common::filter::channelMatches(filter_, fields_(sourceRow));
}

// The keys are kept from one sort to the next (and for the rows a filter
// brings back); any change of the source drops them. The proxy's own
// handlers of those signals sort again, so the keys must go first: they are
// connected before the base class connects its own.
void ChannelFilterProxy::setSourceModel(QAbstractItemModel* model) {
  for (const auto& connection : sourceConnections_) disconnect(connection);
  sourceConnections_.clear();
  DropKeys();
  if (model) {
    const auto drop = [this] { DropKeys(); };
    // Colours and marks change often and order nothing.
    const auto dropForText = [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
      if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(SortKeyRole)) DropKeys();
    };
    sourceConnections_ = {
        connect(model, &QAbstractItemModel::dataChanged, this, dropForText),
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, drop),
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, drop),
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, drop),
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, drop),
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
          if (sortColumn() >= 0) EnsureKeys(sortColumn());
        }),
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, drop),
        connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this, drop),
        connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, drop),
    };
  }
  QSortFilterProxyModel::setSourceModel(model);
}

void ChannelFilterProxy::DropKeys() const {
  keyColumn_ = -1;
  keys_.clear();
}

ChannelFilterProxy::Key ChannelFilterProxy::ReadKey(int sourceRow, int column) const {
  const QModelIndex index = sourceModel()->index(sourceRow, column);
  QVariant value = index.data(SortKeyRole);
  if (!value.isValid()) value = index.data(Qt::DisplayRole);
  Key key;
  if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
      value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
    key.isNumber = true;
    key.number = value.toLongLong();
  } else {
    key.text = value.toString();
  }
  return key;
}

void ChannelFilterProxy::sort(int column, Qt::SortOrder order) {
  if (column >= 0) EnsureKeys(column);
  QSortFilterProxyModel::sort(column, order);
}

// Every row's key at once, before the proxy sorts every row: a sort
// compares each row many times. A row placed anew after a change reads its
// few comparisons' keys itself.
void ChannelFilterProxy::EnsureKeys(int column) const {
  if (keyColumn_ == column || !sourceModel()) return;
  DropKeys();
  const int rows = sourceModel()->rowCount();
  keys_.reserve(size_t(rows));
  for (int row = 0; row < rows; ++row) keys_.push_back(ReadKey(row, column));
  keyColumn_ = column;
}

// Equal keys keep the source's order (the base sort is stable), so a second
// click reverses the rows without shuffling equal ones.
bool ChannelFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const int column = left.column();
  const bool cached = keyColumn_ == column && size_t(left.row()) < keys_.size() && size_t(right.row()) < keys_.size();
  Key readLeft, readRight;
  const Key& a = cached ? keys_[size_t(left.row())] : (readLeft = ReadKey(left.row(), column));
  const Key& b = cached ? keys_[size_t(right.row())] : (readRight = ReadKey(right.row(), column));
  if (a.isNumber != b.isNumber) return a.isNumber;  // numbers before texts
  if (a.isNumber) return a.number < b.number;
  return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
}

}  // namespace guicommon
