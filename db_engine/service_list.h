// The receiver's service list: the ordered channel slots the receiver offers in
// the current mode, built from a list-view settings record (filters, sort and
// grouping). It is working state, never stored; the editor reads it only to
// pick a new current channel when the current one is deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrx {

// Rebuilds the list for the kind (TV or radio) of channel slot ch. May restore
// the list-view settings region (and with it the EEPROM image) from the
// factory defaults when its record is unusable.
void VRX_BuildServiceList(int32_t ch);

// The channel slots of the last build, in list order.
std::span<const uint16_t> VRX_ServiceList();

inline constexpr uint16_t kNoService = 0xFFFF;

// One group of a grouped list: the number of list entries it took.
struct ServiceGroup {
  uint16_t count = 0;
  uint16_t reserved = 0;
};

// The groups of the last build (none unless its sort type groups).
std::span<const ServiceGroup> serviceListGroups();
// The sort type of the record the last build used.
int serviceListSortType();
// The number the receiver shows for channel slot ch (from 1), -1 when the
// last build did not number it.
int serviceChannelNumber(int32_t ch);

// The gaps of the list's Shell sort for a list of `length` entries.
std::vector<std::size_t> shellSortGaps(std::size_t length);

// A fresh process: empty list, and the next build is again the first one.
void resetServiceList();

// The list's working state as bytes of a fixed size, for the engine's
// snapshots: a rebuild after an undo could differ (a first build clears
// filters), so the state is kept as it was.
size_t serviceListStateSize();
void appendServiceListState(std::vector<uint8_t>& out);
// `bytes` holds serviceListStateSize() bytes from appendServiceListState.
void restoreServiceListState(std::span<const uint8_t> bytes);

}  // namespace vrx
