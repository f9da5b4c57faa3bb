// Table helpers shared by the editing operations: slot checks, favourite
// lists and the channel deletion without the current-channel choice.
#pragma once

#include <cstdint>
#include <vector>

namespace vrx {

// Slot numbers as the receiver passes them: only the low bits count.
inline int satelliteSlot(int32_t sat) { return sat & 0xFF; }
inline int wideSlot(int32_t slot) { return slot & 0xFFFF; }

inline constexpr uint16_t kNoChannel = 0xFFFF;

// Adds ch to favourite list (kind, group): the first entry that is empty or
// already holds ch. false when the list is full.
bool addToFavouriteList(int kind, int group, uint16_t ch);
// Removes the first entry holding ch; later entries move up one place.
void removeFromFavouriteList(int kind, int group, uint16_t ch);

// Clears `in_use` and the channel's membership in the favourite lists of its
// kind. The slot must be inside the channel table.
void deleteChannelRecord(int ch);
// deleteChannelRecord for each of the slots (inside the channel table), with
// one pass over the favourite lists for all of them.
void deleteChannelRecords(const std::vector<uint16_t>& slots);

// Chooses the current channel after the one on a deleted satellite went away:
// the first TV channel in use, else the first channel in use, else none.
void chooseFirstChannelAsCurrent();

}  // namespace vrx
