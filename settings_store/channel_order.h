// The settings file's side of "keep my order on a fresh list": its channels
// as order entries (as a document, and as a reference read from another
// settings file), and the reference's order applied to the channel
// positions.
#pragma once

#include <vector>

#include "common/channel_order.h"

namespace settings {

class TSatelliteStore;

// The store's channels in their order, with their favourite groups (the
// user's own: not the fixed All, TV and Radio groups nor the satellite
// groups) and lock flags.
std::vector<common::order::Entry> OrderEntries(const TSatelliteStore& store);

// Puts the channels into the reference's order: the channels it has first,
// in its order, then the others in theirs. With `favourites` (a reference
// that keeps them), each matched channel also takes its entry's lock flag
// and favourite groups, the user's own groups; a group the store lacks is
// made, and one the store refuses (a full table, a name a fixed or
// satellite group has) is counted. The fixed and satellite groups stay as
// they are.
common::order::ApplyOutcome ApplyOrder(TSatelliteStore& store, const common::order::Reference& reference,
                                       bool favourites);

}  // namespace settings
