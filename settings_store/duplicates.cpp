/*
 * Finds channels the store holds twice. Each channel gets a key made of its transponder's and
 * satellite's positions in the store, its service id and its name. common::duplicates compares
 * these keys and returns indices, which map back to store positions because the keys are built in
 * store order.
 */
#include "settings_store/duplicates.h"

#include <cstdint>

#include "settings_store/item_positions.h"

namespace settings {

namespace {

// Items are told apart by their positions, which equal numbers stand for
// alike.
std::vector<common::duplicates::Key> KeysOf(const TSatelliteStore& store) {
  const ItemPositions<TTransponderItem> transponders(store.Transponders());
  const ItemPositions<TSatelliteItem> satellites(store.Satellites());
  std::vector<common::duplicates::Key> keys;
  keys.reserve(size_t(store.ChannelCount()));
  for (const auto& channel : store.Channels()) {
    common::duplicates::Key key;
    // The key uses the transponder item's position, so two transponder items with equal
    // frequencies remain distinct.
    key.transponder = uint64_t(int64_t(transponders.Of(channel->Transponder)));
    key.serviceId = uint32_t(channel->ServiceId);
    // Uses the channel's own Satellite pointer, which is set when the channel is created, not the
    // transponder's satellite.
    key.satellite = uint64_t(int64_t(satellites.Of(channel->Satellite)));
    key.name = channel->Name;
    keys.push_back(key);
  }
  return keys;
}

}  // namespace

std::vector<DuplicateGroup> FindDuplicates(const TSatelliteStore& store) {
  std::vector<DuplicateGroup> out;
  for (const auto& group : common::duplicates::findGroups(KeysOf(store))) {
    DuplicateGroup shown{group.reason, {}};
    for (const size_t i : group.members) {
      const TChannelItem* channel = store.GetChannel(int(i));
      // Number is position plus 1, as TChannelItem::Number gives it. A channel without a satellite
      // shows an empty satellite name.
      shown.Channels.push_back({int(i), int(i) + 1, channel->Name, channel->Satellite ? channel->Satellite->Name : ""});
    }
    out.push_back(std::move(shown));
  }
  return out;
}

std::vector<TChannelItem*> ChannelsBeyondFirst(const TSatelliteStore& store) {
  std::vector<TChannelItem*> out;
  // The keys are built afresh on each call, so the result reflects the store as it is now.
  for (const size_t i : common::duplicates::beyondFirst(KeysOf(store))) out.push_back(store.GetChannel(int(i)));
  return out;
}

}  // namespace settings
