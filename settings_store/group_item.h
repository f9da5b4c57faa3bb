// One favourite group: a named, ordered list of channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings_store/group_kind.h"
#include "settings_store/item_collection.h"

namespace settings {

class TChannelItem;

class TGroupItem : public CollectionItem<TGroupItem> {
 public:
  // `storeChannels` is the store's channel collection, which positions given
  // to RemoveChannel refer to.
  TGroupItem(const ItemCollection<TGroupItem>* owner, const ItemCollection<TChannelItem>* storeChannels,
             std::string name, uint8_t kind)
      : CollectionItem(owner), Kind(kind), Name(std::move(name)), storeChannels_(storeChannels) {}

  uint8_t Kind;  // a GroupKind
  std::string Name;

  // The members in the user's order; the store's channel collection owns them.
  const std::vector<TChannelItem*>& Channels() const { return channels_; }
  int ChannelCount() const { return int(channels_.size()); }
  // The member at `position`; nullptr out of range.
  TChannelItem* GetChannel(int position) const;

  // Appends a channel. Returns false for no channel. Refuses a channel already
  // listed (when `checkDuplicates`), a non-TV channel in the TV group and a
  // non-radio channel in the Radio group. Appending to a satellite group makes
  // it the channel's satellite's SatGroup.
  bool AppendChannel(TChannelItem* channel, bool checkDuplicates);
  // Inserts at `position` (0 = first, ChannelCount() = last). Returns false
  // for no channel; refuses a channel already listed. Neither the TV/Radio
  // rule nor SatGroup apply. A position outside 0..ChannelCount() raises
  // std::out_of_range with "List index out of bounds (<position>)".
  bool InsertChannel(int position, TChannelItem* channel);
  // Removes every entry of the channel at `channelPosition` in the store, so
  // duplicates go too.
  void RemoveChannel(int channelPosition);
  // Refuses a non-TV channel for the TV group and a non-radio channel for the
  // Radio group, with the texts AppendChannel uses; other groups take any.
  void CheckServiceType(const TChannelItem& channel) const;

 private:
  friend class TSatelliteStore;
  bool Contains(const TChannelItem* channel) const;
  // Removes every entry whose channel is in `doomed` (the store's cascades).
  template <class Set>
  void RemoveChannelsIn(const Set& doomed) {
    std::erase_if(channels_, [&](const TChannelItem* c) { return doomed.count(c) != 0; });
  }

  std::vector<TChannelItem*> channels_;
  const ItemCollection<TChannelItem>* storeChannels_;
};

}  // namespace settings
