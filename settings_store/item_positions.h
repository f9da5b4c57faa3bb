// Positions of all items of a collection, found in one pass.
//
// Item::Index() scans the collection, which is fine for one item but
// quadratic when every reference of a whole store is turned into a position
// (saving a file, building receiver records, printing). Build one of these
// for the duration of such a pass; it is not kept up to date afterwards.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "settings_store/item_collection.h"

namespace settings {

template <class Item>
class ItemPositions {
 public:
  explicit ItemPositions(const ItemCollection<Item>& items) {
    positions_.reserve(size_t(items.Count()));
    int32_t i = 0;
    for (const auto& item : items) positions_.emplace(item.get(), i++);
  }

  // The item's position, or -1 when it was not in the collection.
  int32_t Of(const Item* item) const {
    const auto it = positions_.find(item);
    return it == positions_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<const Item*, int32_t> positions_;
};

}  // namespace settings
