// Owning, ordered collections of settings items.
//
// Items keep their insertion order; deleting one moves every later item one
// position down. An item knows the collection that owns it and finds its own
// position by scanning it, so no index has to be kept up to date.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace settings {

template <class T>
class ItemCollection;

// Base of every item kind: the link back to the owning collection.
template <class T>
class CollectionItem {
 public:
  CollectionItem(const CollectionItem&) = delete;
  CollectionItem& operator=(const CollectionItem&) = delete;

  // Position in the owning collection (from 0); -1 when not owned.
  int Index() const { return owner_ ? owner_->IndexOf(static_cast<const T*>(this)) : -1; }
  const ItemCollection<T>* Collection() const { return owner_; }

 protected:
  explicit CollectionItem(const ItemCollection<T>* owner) : owner_(owner) {}
  ~CollectionItem() = default;

 private:
  const ItemCollection<T>* owner_;
};

template <class T>
class ItemCollection {
 public:
  int Count() const { return int(items_.size()); }

  // The item at `position`, or nullptr when the position is out of range.
  T* At(int position) const {
    return position >= 0 && position < Count() ? items_[size_t(position)].get() : nullptr;
  }

  // Linear scan; -1 when the item is not in this collection.
  int IndexOf(const T* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return int(i);
    return -1;
  }

  T* Append(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
  }

  // Frees the item at `position`; nothing when out of range.
  void DeleteAt(int position) {
    if (position >= 0 && position < Count()) items_.erase(items_.begin() + position);
  }

  // Frees every item for which `doomed` holds, keeping the others in order.
  template <class Pred>
  void DeleteIf(Pred doomed) {
    std::erase_if(items_, [&](const std::unique_ptr<T>& item) { return doomed(*item); });
  }

  void DeleteAll() { items_.clear(); }

  // Puts the items in the order of `order`, which must hold each of them
  // once; false (and nothing changed) otherwise.
  bool Reorder(const std::vector<T*>& order) {
    if (order.size() != items_.size()) return false;
    std::vector<std::unique_ptr<T>> placed(items_.size());
    std::unordered_map<const T*, size_t> index;
    for (size_t i = 0; i < items_.size(); ++i) index.emplace(items_[i].get(), i);
    std::vector<size_t> from(items_.size(), items_.size());
    for (size_t i = 0; i < order.size(); ++i) {
      const auto at = index.find(order[i]);
      if (at == index.end() || from[at->second] != items_.size()) return false;
      from[at->second] = i;
    }
    for (size_t i = 0; i < items_.size(); ++i) placed[from[i]] = std::move(items_[i]);
    items_ = std::move(placed);
    return true;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace settings
