// The store item a list row stands for, kept in the row itself.
#pragma once

#include <QListWidgetItem>
#include <QTreeWidgetItem>
#include <QVariant>

namespace sattune {

inline constexpr int ItemRole = Qt::UserRole + 1;

template <class T>
void SetRowItem(QTreeWidgetItem* row, T* item) {
  row->setData(0, ItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
}
template <class T>
void SetRowItem(QListWidgetItem* row, T* item) {
  row->setData(ItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
}

// The item of a row; nullptr for no row.
template <class T>
T* RowItem(const QTreeWidgetItem* row) {
  return row ? reinterpret_cast<T*>(row->data(0, ItemRole).value<quintptr>()) : nullptr;
}
template <class T>
T* RowItem(const QListWidgetItem* row) {
  return row ? reinterpret_cast<T*>(row->data(ItemRole).value<quintptr>()) : nullptr;
}

}  // namespace sattune
