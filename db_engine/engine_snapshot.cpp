#include "db_engine/engine_snapshot.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "db_engine/service_list.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

// Differences closer than this are kept as one range: a range's own entry
// costs about as much as the bytes between two near ones.
constexpr size_t kJoinGap = 8;

// Visits every part of the snapshot in its fixed order, with the bytes it
// stands for. The channel table is visited whole even when absent (as zeros),
// so that every snapshot has one size.
template <typename Visit>
void forEachPart(EngineState& s, Visit visit) {
  visit(VRX_GetFlashImage() + kDatabaseFlashOffset, size_t(VRX_DATABASE_SIZE));
  visit(VRX_GetEepromImage(), size_t(VRX_EEPROM_SIZE));
  const auto array = [&](auto& a) { visit(a.data(), sizeof a); };
  const auto scalar = [&](auto& v) { visit(&v, sizeof v); };
  array(s.transponders);
  array(s.satellites);
  array(s.networks);
  array(s.favourites);
  array(s.eepromMirror);
  array(s.blockA);
  array(s.settings);
  array(s.blockB);
  array(s.receiverRecords);
  array(s.listView);
  array(s.shortRecords);
  array(s.tuning);
  array(s.blockC);
  scalar(s.counter);
  scalar(s.satelliteCount);
  scalar(s.transponderCount);
  scalar(s.channelCount);
  scalar(s.networkCount);
  scalar(s.mode);
  scalar(s.currentChannel);
  scalar(s.currentSatellite);
  scalar(s.lastChannel);
  scalar(s.repairedOnLoad);
  scalar(s.lastAddUpdated);
  array(s.orderByName);
  array(s.orderByOrbit);
}

size_t partsSize() {
  size_t size = 0;
  forEachPart(state(), [&](const void*, size_t bytes) { size += bytes; });
  return size;
}

// The parts, then a byte telling whether the channel table exists, the
// table, and the service list.
size_t snapshotSize() { return partsSize() + 1 + kChannelTableBytes + serviceListStateSize(); }

}  // namespace

EngineSnapshot takeSnapshot() {
  EngineState& s = state();
  EngineSnapshot out;
  out.reserve(snapshotSize());
  forEachPart(s, [&](const void* part, size_t bytes) {
    const auto* from = static_cast<const uint8_t*>(part);
    out.insert(out.end(), from, from + bytes);
  });
  out.push_back(s.hasChannelTable() ? 1 : 0);
  if (s.hasChannelTable())
    out.insert(out.end(), s.channels.get(), s.channels.get() + kChannelTableBytes);
  else
    out.resize(out.size() + kChannelTableBytes, 0);
  appendServiceListState(out);
  return out;
}

bool restoreSnapshot(std::span<const uint8_t> snapshot) {
  if (snapshot.size() != snapshotSize()) return false;
  EngineState& s = state();
  size_t at = 0;
  forEachPart(s, [&](void* part, size_t bytes) {
    std::memcpy(part, snapshot.data() + at, bytes);
    at += bytes;
  });
  const bool hasTable = snapshot[at++] != 0;
  if (!hasTable) {
    s.channels.reset();
  } else {
    // The table was there when the snapshot was taken; the test hook that
    // fails allocations is not part of the state to go back to.
    if (!s.channels) s.channels.reset(new uint8_t[kChannelTableBytes]);
    std::memcpy(s.channels.get(), snapshot.data() + at, kChannelTableBytes);
  }
  at += kChannelTableBytes;
  restoreServiceListState(snapshot.subspan(at));
  return true;
}

SnapshotDelta SnapshotDelta::between(std::span<const uint8_t> from, std::span<const uint8_t> to) {
  SnapshotDelta delta;
  const size_t size = std::min(from.size(), to.size());
  size_t i = 0;
  while (i < size) {
    // Whole words first: most of a snapshot is unchanged.
    while (i + 8 <= size && std::memcmp(from.data() + i, to.data() + i, 8) == 0) i += 8;
    while (i < size && from[i] == to[i]) ++i;
    if (i >= size) break;
    const size_t start = i;
    size_t end = i + 1;  // one past the last differing byte
    // The bound moves with `end`: the range grows while differences follow
    // within the gap.
    for (size_t j = end; j < size && j < end + kJoinGap; ++j) {
      if (from[j] != to[j]) end = j + 1;
    }
    delta.ranges_.push_back({uint32_t(start), uint32_t(end - start)});
    delta.bytes_.insert(delta.bytes_.end(), from.begin() + ptrdiff_t(start), from.begin() + ptrdiff_t(end));
    i = end;
  }
  delta.ranges_.shrink_to_fit();
  delta.bytes_.shrink_to_fit();
  return delta;
}

void SnapshotDelta::swapWith(std::span<uint8_t> snapshot) {
  size_t at = 0;
  for (const Range& range : ranges_) {
    if (size_t(range.offset) + range.length <= snapshot.size())
      std::swap_ranges(bytes_.begin() + ptrdiff_t(at), bytes_.begin() + ptrdiff_t(at + range.length),
                       snapshot.begin() + range.offset);
    at += range.length;
  }
}

size_t SnapshotDelta::memoryBytes() const {
  return sizeof(*this) + ranges_.capacity() * sizeof(Range) + bytes_.capacity();
}

}  // namespace vrx
