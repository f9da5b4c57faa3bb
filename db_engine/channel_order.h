// The database's side of "keep my order on a fresh list": its channels as
// order entries (as a document, and as a reference read from another
// database or a SatCoDx list), and the reference's order applied to the TV
// and radio lists.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/channel_order.h"

namespace vrx::channel_order {

// The engine's channels, the TV list then the radio list, each in the
// receiver's order, with their favourite groups and flags.
std::vector<common::order::Entry> entries();

// The usable records of a SatCoDx list in the list's order. Radio records of
// the stream kind current lists give them are taken too: the order of the
// radio list is what is wanted, whatever the import made of them.
std::vector<common::order::Entry> sdxEntries(std::span<const uint8_t> file);

// Puts the TV list and the radio list each into the reference's order: the
// channels it has first, in its order, then the others in theirs; every
// channel keeps its list. With `favourites` (a reference that keeps them),
// each matched channel also takes its entry's lock and skip flags and
// favourite groups, found by name among the groups of its kind; a group the
// database lacks is counted, as a database has a fixed set of groups.
common::order::ApplyOutcome apply(const common::order::Reference& reference, bool favourites);

// Moves channels so that slot i holds the channel now in target[i]
// (`target` a permutation of the slots), through the engine's own move,
// which keeps the favourite groups pointing at their channels.
void moveChannelsTo(const std::vector<int32_t>& target);

}  // namespace vrx::channel_order
