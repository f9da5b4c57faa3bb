// Satellite operations and the satellite display order.
#include <algorithm>
#include <cstring>
#include <vector>

#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "db_engine/vrx_tables.h"

namespace vrx {

namespace {

// Values of settings field satSortMode; any other value means plain slot order, as VRX_SatelliteAt
// shows.
[[maybe_unused]] constexpr uint8_t kSortBySlot = 0, kSortByOrbit = 1, kSortByName = 2;

const char* textOrEmpty(const char* text) { return text ? text : ""; }

// The slot a satellite is appended at, or -1 when the table is full.
int appendSatelliteRecord(int32_t orbit, const char* name) {
  EngineState& s = state();
  // Satellites are only ever appended at satelliteCount, and adding stops at 98 even though the
  // table has more slots.
  if (s.satelliteCount >= kMaxSatellites) return -1;
  const int slot = s.satelliteCount;
  uint8_t* rec = s.satellite(slot);
  // Zeroing first leaves every LNB setting, flag and default transponder clear on a new satellite.
  std::memset(rec, 0, kSatRecSize);
  setText(rec, sat_rec::name, textOrEmpty(name), size_t(kSatelliteNameChars));
  setField(rec, sat_rec::orbit, uint32_t(orbit));
  setField(rec, sat_rec::valid, 1);
  ++s.satelliteCount;
  return slot;
}

// Names compare over the shorter one, a..z as A..Z, as unsigned bytes.
int compareNames(const uint8_t* a, const uint8_t* b) {
  // Comparing only the shorter length makes "ASTRA" equal to "ASTRA 2", so such pairs keep slot
  // order in the stable sort.
  const size_t length = std::min(strnlen(reinterpret_cast<const char*>(a), sat_rec::name.size),
                                 strnlen(reinterpret_cast<const char*>(b), sat_rec::name.size));
  auto upper = [](uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 'a' + 'A') : c; };
  for (size_t i = 0; i < length; ++i) {
    const uint8_t x = upper(a[i]), y = upper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// 180.0 E first, eastern positions down to 0.0, then 0.1 W onwards.
int orbitKey(uint32_t orbit) { return orbit <= 1800 ? 1800 - int(orbit) : 5400 - int(orbit); }

// Bubble sort that swaps neighbours only when strictly out of order, so equal
// keys keep slot order.
template <typename Greater>
void bubbleSort(uint8_t* order, int count, Greater greater) {
  // A pass without swaps ends the sort early; a count of 0 or 1 runs no pass at all.
  for (int pass = 0; pass + 1 < count; ++pass) {
    bool swapped = false;
    for (int i = 0; i + 1 < count - pass; ++i) {
      if (greater(order[i], order[i + 1])) {
        std::swap(order[i], order[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

bool anyChannelOfCurrentModeOn(int sat) {
  EngineState& s = state();
  if (!s.hasChannelTable()) return false;
  for (int ch = 0; ch < s.channelCount; ++ch) {
    const uint8_t* rec = s.channel(ch);
    // A channel counts only when it is in use, on this satellite, and its mode bits overlap the
    // current mode.
    if (getField(rec, ch_rec::inUse) && int(getField(rec, ch_rec::satellite)) == sat &&
        (getField(rec, ch_rec::modeMask) & s.mode))
      return true;
  }
  return false;
}

void deleteChannelsOn(int sat) {
  EngineState& s = state();
  if (!s.hasChannelTable()) return;
  // Every matching slot is gathered first, then all of them are deleted in one call, so the scan
  // runs over an unchanged table.
  std::vector<uint16_t> slots;
  for (int ch = 0; ch < s.channelCount; ++ch)
    if (int(getField(s.channel(ch), ch_rec::satellite)) == sat) slots.push_back(uint16_t(ch));
  deleteChannelRecords(slots);
}

void removeSatelliteRecord(int sat) {
  EngineState& s = state();
  // The SMATV slot and slots at or past the count are only cleared in place; the count is not
  // changed and nothing shifts.
  if (sat == kSmatvSlot || sat >= s.satelliteCount) {
    std::memset(s.satellite(sat), 0, kSatRecSize);
    return;
  }
  const int last = s.satelliteCount - 1;
  // Records after the deleted one move down one slot, keeping their order; the last used slot is
  // then cleared.
  std::memmove(s.satellite(sat), s.satellite(sat + 1), size_t(last - sat) * kSatRecSize);
  std::memset(s.satellite(last), 0, kSatRecSize);
  --s.satelliteCount;
}

// Removes every transponder of the satellite and closes the gap. Returns the
// old-to-new slot map (kNoChannel for removed slots) for renumbering channels.
std::vector<uint16_t> removeTranspondersOf(int sat) {
  EngineState& s = state();
  const int oldCount = s.transponderCount;
  std::vector<uint16_t> newSlot(size_t(oldCount), kNoChannel);
  int kept = 0;
  for (int tp = 0; tp < oldCount; ++tp) {
    if (int(getField(s.transponder(tp), tp_rec::satellite)) == sat) continue;
    // Kept transponders are compacted forward in their original order; newSlot records where each
    // one moved.
    if (kept != tp) std::memcpy(s.transponder(kept), s.transponder(tp), kTpRecSize);
    newSlot[size_t(tp)] = uint16_t(kept++);
  }
  const int removed = oldCount - kept;
  if (removed > 0) {
    // The vacated slots and the one after them read as empty again.
    for (int tp = kept; tp <= oldCount && tp < kTransponderSlots; ++tp) {
      uint8_t* rec = s.transponder(tp);
      setField(rec, tp_rec::valid, 0);
      setField(rec, tp_rec::frequency, 0);
      setField(rec, tp_rec::symbolRate, 0);
    }
  }
  s.transponderCount = uint16_t(kept);
  return newSlot;
}

// Satellite slots above the deleted one move down by one; slot 99 stays.
uint32_t renumberedSatellite(uint32_t slot, int deleted) {
  // E.g. after deleting slot 3, slot 5 becomes 4 and slot 2 stays. References to slot 3 itself
  // were removed before this runs.
  return (int(slot) > deleted && int(slot) != kSmatvSlot) ? slot - 1 : slot;
}

void renumberAfterSatelliteDelete(int sat, const std::vector<uint16_t>& newTpSlot) {
  EngineState& s = state();
  for (int tp = 0; tp < s.transponderCount; ++tp) {
    uint8_t* rec = s.transponder(tp);
    setField(rec, tp_rec::satellite, renumberedSatellite(getField(rec, tp_rec::satellite), sat));
  }
  // Transponder satellite numbers are renumbered even when there is no channel table.
  if (!s.hasChannelTable()) return;
  for (int ch = 0; ch < s.channelCount; ++ch) {
    uint8_t* rec = s.channel(ch);
    setField(rec, ch_rec::satellite, renumberedSatellite(getField(rec, ch_rec::satellite), sat));
    const uint32_t tp = getField(rec, ch_rec::transponder);
    // Indices outside the map, or mapped to a removed slot, keep their old value.
    if (tp < newTpSlot.size() && newTpSlot[tp] != kNoChannel) setField(rec, ch_rec::transponder, newTpSlot[tp]);
  }
}

bool currentChannelIsOn(int sat) {
  EngineState& s = state();
  return s.hasChannelTable() && s.currentChannel < s.channelCount &&
         int(getField(s.channel(s.currentChannel), ch_rec::satellite)) == sat;
}

}  // namespace

int32_t VRX_AddSatellite(int32_t orbit, const char* name) {
  const int slot = appendSatelliteRecord(orbit, name);
  if (slot < 0) return -1;
  // Seeds the new satellite with one transponder built from fixed values; the result of that call
  // is ignored.
  VRX_AddTransponder(VRX_TransponderArgs{slot, 4000000, 1, 20000, 0});
  VRX_SortSatellites();
  return 0;
}

int32_t VRX_AppendSatellite(int32_t orbit, const char* name) {
  if (appendSatelliteRecord(orbit, name) < 0) return -1;
  VRX_SortSatellites();
  return 0;
}

int32_t VRX_FindOrAddSatellite(int32_t orbit, const char* name) {
  EngineState& s = state();
  for (int sat = 0; sat < s.satelliteCount; ++sat)
    if (getField(s.satellite(sat), sat_rec::orbit) == (uint32_t(orbit) & 0xFFFF)) return sat;
  // The new satellite is appended at the old count, and sorting only rewrites the order arrays, so
  // this slot stays correct.
  const int slot = s.satelliteCount;
  return VRX_AddSatellite(orbit, name) == 0 ? slot : -1;
}

int32_t VRX_EditSatellite(int32_t sat, int32_t orbit, const char* name) {
  const int slot = satelliteSlot(sat);
  if (!isValidSatelliteSlot(slot)) return -1;
  uint8_t* rec = state().satellite(slot);
  setField(rec, sat_rec::orbit, uint32_t(orbit));
  setText(rec, sat_rec::name, textOrEmpty(name), size_t(kSatelliteNameChars));
  VRX_SortSatellites();
  return 0;
}

int32_t VRX_SetSatelliteLnb(int32_t sat, int32_t lowFrequency, int32_t highFrequency, int32_t lowFlag,
                            int32_t highFlag, int32_t settingB, int32_t settingC, int32_t settingD,
                            int32_t settingE, int32_t settingF, int32_t settingA, int32_t flagG,
                            int32_t selector) {
  const int slot = satelliteSlot(sat);
  // This accepts slots up to 100, one more than the delete and default-transponder calls allow.
  if (slot > 100) return -1;
  uint8_t* rec = state().satellite(slot);
  // Selector 2 picks the second LNB set; any other value writes the first.
  const LnbSetFields& set = selector == 2 ? sat_rec::lnbSet2 : sat_rec::lnbSet1;
  setField(rec, set.lowFrequency, uint32_t(lowFrequency));
  setField(rec, set.lowFlag, uint32_t(lowFlag));
  setField(rec, set.highFrequency, uint32_t(highFrequency));
  setField(rec, set.highFlag, uint32_t(highFlag));
  setField(rec, set.settingA, uint32_t(settingA));
  setField(rec, set.settingB, uint32_t(settingB));
  setField(rec, set.settingC, uint32_t(settingC));
  setField(rec, set.settingD, uint32_t(settingD));
  setField(rec, set.settingE, uint32_t(settingE));
  setField(rec, set.settingF, uint32_t(settingF));
  setField(rec, sat_rec::flagG, uint32_t(flagG));
  return 0;
}

int32_t VRX_DeleteSatellite(int32_t sat, int32_t whole) {
  const int slot = satelliteSlot(sat);
  if (slot > kSmatvSlot || !isValidSatelliteSlot(slot)) return -1;
  EngineState& s = state();
  // A partial delete keeps the satellite record and its transponders and only drops its channels
  // and the services flag.
  if (!whole) {
    setField(s.satellite(slot), sat_rec::hasServices, 0);
    deleteChannelsOn(slot);
    return 0;
  }
  // This must be read before deleteChannelsOn removes the current channel's record.
  const bool wasCurrent = currentChannelIsOn(slot);
  setField(s.satellite(slot), sat_rec::hasServices, 0);
  deleteChannelsOn(slot);
  removeSatelliteRecord(slot);
  // The order matters: the satellite record shrinks the table first, then transponders are
  // compacted, then transponders and channels are renumbered with the map.
  const std::vector<uint16_t> newTpSlot = removeTranspondersOf(slot);
  renumberAfterSatelliteDelete(slot, newTpSlot);
  if (wasCurrent) chooseFirstChannelAsCurrent();
  VRX_SortSatellites();
  return 0;
}

int32_t VRX_SetDefaultTransponder(int32_t tp, int32_t sat) {
  const int slot = satelliteSlot(sat);
  if (slot > kSmatvSlot) return -1;
  setField(state().satellite(slot), sat_rec::defaultTp, uint32_t(tp) & 0xFF);
  return 0;
}

std::string VRX_GetSatelliteName(int32_t sat) {
  const int slot = satelliteSlot(sat);
  if (slot > state().satelliteCount) return "?";
  return getText(state().satellite(slot), sat_rec::name);
}

int32_t VRX_GetSatelliteOrbit(int32_t sat) {
  const int slot = satelliteSlot(sat);
  if (slot >= kSatelliteSlots) return 0;
  return int32_t(getField(state().satellite(slot), sat_rec::orbit));
}

int32_t VRX_GetSatelliteTuner(int32_t sat) { return tunerOf(satelliteSlot(sat)); }

void VRX_SortSatellites() {
  EngineState& s = state();
  // The mode is read from the settings record on every call, so changing it takes effect at the
  // next sort.
  const uint8_t mode = uint8_t(settingsField(settings_rec::satSortMode));
  const int count = std::min<int>(s.satelliteCount, int(s.orderByName.size()));
  if (mode == kSortByName) {
    // Only the array for the active mode is rebuilt from slot order and sorted; the other array
    // keeps whatever it held.
    for (int i = 0; i < count; ++i) s.orderByName[size_t(i)] = uint8_t(i);
    bubbleSort(s.orderByName.data(), count,
               [&](uint8_t a, uint8_t b) { return compareNames(s.satellite(a), s.satellite(b)) > 0; });
  } else if (mode == kSortByOrbit) {
    for (int i = 0; i < count; ++i) s.orderByOrbit[size_t(i)] = uint8_t(i);
    bubbleSort(s.orderByOrbit.data(), count, [&](uint8_t a, uint8_t b) {
      // E.g. orbit 192 gives key 1608, orbit 1800 gives 0, and orbit 3599 gives 1801, just after
      // orbit 0 with key 1800.
      return orbitKey(getField(s.satellite(a), sat_rec::orbit)) > orbitKey(getField(s.satellite(b), sat_rec::orbit));
    });
  }
}

int32_t VRX_SatelliteAt(int32_t position) {
  EngineState& s = state();
  // Positions are bounded by the order array size, not by the satellite count; in slot mode the
  // position is the slot itself.
  if (position < 0 || position >= int(s.orderByName.size())) return -1;
  switch (settingsField(settings_rec::satSortMode)) {
    case kSortByName: return s.orderByName[size_t(position)];
    case kSortByOrbit: return s.orderByOrbit[size_t(position)];
    default: return position;
  }
}

std::string VRX_SatelliteNameAt(int32_t position) {
  const int32_t slot = VRX_SatelliteAt(position);
  return slot < 0 ? std::string("?") : getText(state().satellite(slot), sat_rec::name);
}

int32_t VRX_SatelliteOrbitAt(int32_t position) {
  const int32_t slot = VRX_SatelliteAt(position);
  return slot < 0 ? 0 : VRX_GetSatelliteOrbit(slot);
}

bool VRX_SatelliteHasServices(int32_t sat) {
  const int slot = satelliteSlot(sat);
  if (slot >= kSatelliteSlots) return false;
  // Any nonzero tuner value counts as having services without looking at the channel table.
  if (tunerOf(slot) != 0) return true;
  return getField(state().satellite(slot), sat_rec::hasServices) && anyChannelOfCurrentModeOn(slot);
}

}  // namespace vrx
