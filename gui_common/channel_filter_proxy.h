// The view of a channel list that the filter box and the Details headings
// make: a proxy over the list's own model, which keeps its rows and reads
// them from the core; the proxy only chooses and orders them. Commands map
// the rows they are given back to the model (mapToSource) before they act.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <functional>
#include <vector>

#include "common/channel_filter.h"

namespace guicommon {

class ChannelFilterProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  // What a sort compares: a number (qlonglong) or a text, by the source
  // model's data() for this role; columns without it compare their display
  // text.
  static constexpr int SortKeyRole = Qt::UserRole + 40;

  // What the filter reads of a source row.
  using FieldReader = std::function<common::filter::ChannelFields(int sourceRow)>;

  explicit ChannelFilterProxy(FieldReader fields, QObject* parent = nullptr);

  // The typed text. False, and no row shown, when it holds a character no
  // name can hold (a name is Latin-1).
  bool SetFilterText(const QString& text);
  const QString& filterText() const { return text_; }
  bool filtering() const { return !filter_.empty() || refused_; }

  // Sorting by a column reads each row's key once and keeps the keys until
  // the source changes; -1 is the source's own order.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  void setSourceModel(QAbstractItemModel* model) override;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  struct Key {
    qlonglong number = 0;
    QString text;
    bool isNumber = false;
  };
  Key ReadKey(int sourceRow, int column) const;
  void EnsureKeys(int column) const;
  void DropKeys() const;

  FieldReader fields_;
  QString text_;
  common::filter::ChannelFilter filter_;
  bool refused_ = false;
  mutable int keyColumn_ = -1;
  mutable std::vector<Key> keys_;
  std::vector<QMetaObject::Connection> sourceConnections_;
};

}  // namespace guicommon
