// The database's channels in the form the editors exchange through the
// clipboard (common/channel_transfer.h): reading a channel with its
// transponder and satellite, and adding channels with the satellite and
// transponder they need, as the SatCoDx import finds or makes them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/channel_transfer.h"

namespace vrx::transfer {

// Where a channel goes: its satellite's and transponder's slots.
struct Place {
  int32_t satellite = -1;
  int32_t transponder = -1;
};

// The satellite with that orbit (none: the first with that name), else a new
// one; the satellite's transponder of that frequency and polarisation
// (within the engine's tolerance), else a new one. Nothing when a table is
// full.
std::optional<Place> findOrAddPlace(std::optional<int32_t> orbit, const char* satelliteName, uint32_t frequency,
                                    int32_t polarisation, int32_t symbolRate);

// The channel in slot `ch` with its satellite, transponder, CA systems and
// network.
common::channels::Channel channelOfSlot(int32_t ch);

struct AddOutcome {
  common::channels::PasteCount count;
  std::vector<int32_t> addedSlots;  // the new channels' slots, in their order
};

// Adds each channel unless its transponder already has a channel with that
// service id. The new channels stand together from slot `before` on (at the
// end for -1 or a slot past the table). A channel without a network goes to
// the default network.
AddOutcome addChannels(const std::vector<common::channels::Channel>& channels, int32_t before = -1);

}  // namespace vrx::transfer
