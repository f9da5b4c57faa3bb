// The store's channels in the form the editors exchange through the
// clipboard (common/channel_transfer.h): reading a channel with its
// transponder and satellite, and adding channels with the satellite and
// transponder they need.
#pragma once

#include <vector>

#include "common/channel_transfer.h"

namespace settings {

class TChannelItem;
class TSatelliteStore;

common::channels::Channel ChannelForTransfer(const TChannelItem& channel);

struct ChannelPaste {
  common::channels::PasteCount count;
  // Each pasted channel in its order: the new one, or for a skipped
  // duplicate the channel already there (a favourites paste adds both).
  std::vector<TChannelItem*> channels;
};

// Adds each channel at the end of the store, filed under its groups, unless
// its transponder already has one with that service id. The satellite is
// found by its orbit (a satellite with longitude 0 has none), else by name,
// else made; the transponder by frequency and polarisation, else made. A
// refusal of the store (a full table) counts as refused and the paste goes
// on with the next channel.
ChannelPaste AddTransferredChannels(TSatelliteStore& store, const std::vector<common::channels::Channel>& channels);

}  // namespace settings
