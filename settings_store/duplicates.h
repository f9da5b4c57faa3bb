// Channels the settings store holds twice (common/duplicates.h): the same
// transponder item and service id, or the same name bytes on one satellite.
// The search reads the channels in the store's order, which is the order of
// the channel list and of the receiver's numbers.
#pragma once

#include <string>
#include <vector>

#include "common/duplicates.h"
#include "settings_store/satellite_store.h"

namespace settings {

struct DuplicateChannel {
  int Position;           // in the store, from 0
  int Number;             // as the channel list shows it (TChannelItem::Number)
  std::string Name;       // Latin-1
  std::string Satellite;  // its satellite's name, Latin-1
};

struct DuplicateGroup {
  common::duplicates::Reason Reason;
  std::vector<DuplicateChannel> Channels;  // in store order
};

// The groups in the order of their first channel (see findGroups).
std::vector<DuplicateGroup> FindDuplicates(const TSatelliteStore& store);

// The channels "keep the first of each group" deletes (see beyondFirst), in
// store order, ready for TSatelliteStore::DeleteChannels.
std::vector<TChannelItem*> ChannelsBeyondFirst(const TSatelliteStore& store);

}  // namespace settings
