// Channel operations: add with update in place, delete with the choice of a
// new current channel, move with the favourite lists following, the field
// getters and setters, and the favourite membership.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "db_engine/service_list.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "db_engine/vrx_tables.h"

namespace vrx {

namespace {

// Keeps the channel table in the engine state, together with the favourite lists that refer to
// channels by slot. VRX_AddChannel updates the in-use channel with the same transponder and
// service id, or writes a new record at the count or at a free slot. Either way it marks the
// satellite and transponder as having services and records the slot and outcome in lastChannel and
// lastAddUpdated. Deleting clears a record's flags and removes its slot from the favourite groups
// of its kind; moving shifts whole records and then renumbers every favourite entry so each list
// still names the same channels. Getters go through storedChannel (slots below the count) or
// tableChannel (any slot) and give a fixed fallback when the slot is refused.
constexpr uint16_t kMoveMarker = 0x6912;  // outside the slot range
// Written as tpNibble on every created record; updates leave the nibble alone.
constexpr uint32_t kNewChannelNibble = 7;
// A VRX_DeleteChannel flag value that skips choosing a new current channel.
constexpr int kSkipCurrentChoice = 0xFF;

// Gives setText and VRX_FindOrAddNetwork a string even for a null pointer.
const char* textOrEmpty(const char* text) { return text ? text : ""; }

// A stored channel slot (below the count) with a channel table present.
uint8_t* storedChannel(int32_t ch) {
  EngineState& s = state();
  const int slot = wideSlot(ch);
  if (!s.hasChannelTable() || slot >= s.channelCount) return nullptr;
  return s.channel(slot);
}

// Any slot of the channel table.
uint8_t* tableChannel(int32_t ch) {
  EngineState& s = state();
  const int slot = wideSlot(ch);
  if (!s.hasChannelTable() || slot >= kChannelSlots) return nullptr;
  return s.channel(slot);
}

// The tv flag indexes the favourite kinds and the doomed arrays below, so it is expected to be 0
// or 1.
int kindOf(const uint8_t* rec) { return int(getField(rec, ch_rec::tv)); }

bool isVideoService(uint32_t serviceType) { return serviceType == 1 || serviceType == 4 || serviceType == 5; }

// Returns 1 for a video service type that has a real video PID (neither 0 nor kNoPid), or whose
// audio PID is kNoPid; any other type needs the video PID. For example, type 1 with video PID 0
// and audio kNoPid gives 1, and type 2 with video PID 0 gives 0.
uint32_t videoTest(uint32_t serviceType, uint32_t videoPid, uint32_t audioPid) {
  const bool hasVideo = videoPid != 0 && videoPid != uint32_t(kNoPid);
  if (isVideoService(serviceType)) return hasVideo || audioPid == uint32_t(kNoPid);
  return hasVideo;
}

// The slot a new channel takes: the count while the table has room, else the
// first slot not in use; -1 when there is none.
int newChannelSlot() {
  EngineState& s = state();
  // Free slots below the count are reused only once the table has grown to kChannelSlots.
  if (s.channelCount < kChannelSlots) return s.channelCount;
  for (int ch = 0; ch < kChannelSlots; ++ch)
    if (!getField(s.channel(ch), ch_rec::inUse)) return ch;
  return -1;
}

// Only in-use records below the count are searched, and the first hit wins. kUnmatchedServiceId
// never matches, so each add with it creates a new record.
int findExistingChannel(int tp, uint32_t serviceId) {
  if (serviceId == uint32_t(kUnmatchedServiceId)) return -1;
  EngineState& s = state();
  for (int ch = 0; ch < s.channelCount; ++ch) {
    const uint8_t* rec = s.channel(ch);
    if (getField(rec, ch_rec::inUse) && int(getField(rec, ch_rec::transponder)) == tp &&
        getField(rec, ch_rec::serviceId) == serviceId)
      return ch;
  }
  return -1;
}

// A name the receiver gave a channel it could not name: "CH n".
bool hasPlaceholderName(const uint8_t* rec, uint32_t serviceId) {
  // The name is read from the start of the record. Only 7 bytes are compared: for service 12, the
  // nul after "CH 12" is compared too, so "CH 123" is not a placeholder; for 65535 only "CH 6553"
  // is compared.
  const std::string placeholder = "CH " + std::to_string(serviceId);
  return std::strncmp(reinterpret_cast<const char*>(rec), placeholder.c_str(), 7) == 0;
}

// The add arguments after conversion: slots widened, the service id cut to 16 bits, and scrambled
// derived from the flag and the CAS mask.
struct ChannelArgs {
  int sat, tp;
  const char* name;
  uint32_t videoPid, audioPid, pcrPid, serviceType, serviceId;
  bool scrambled;
  uint32_t casMask;
  const char* networkName;
  uint32_t modeMask;
};

void markOwnersHaveServices(const ChannelArgs& a) {
  EngineState& s = state();
  setField(s.satellite(a.sat), sat_rec::hasServices, 1);
  setField(s.transponder(a.tp), tp_rec::hasServices, 1);
}

// Refreshes a found channel while keeping user choices. The name is replaced only while it is
// still the placeholder, the audio PID only while audioFixed is clear, and the network only when a
// non-empty name is given. Mode bits accumulate. added, tpNibble, locked, favourites and tv are
// left alone, so VRX_AddChannel reports the stored tv flag.
void updateChannel(uint8_t* rec, const ChannelArgs& a) {
  if (hasPlaceholderName(rec, a.serviceId)) setText(rec, ch_rec::name, textOrEmpty(a.name), size_t(kChannelNameChars));
  setField(rec, ch_rec::satellite, uint32_t(a.sat));
  setField(rec, ch_rec::transponder, uint32_t(a.tp));
  setField(rec, ch_rec::videoPid, a.videoPid);
  setField(rec, ch_rec::pcrPid, a.pcrPid);
  if (!getField(rec, ch_rec::audioFixed)) setField(rec, ch_rec::audioPid, a.audioPid);
  if (a.networkName && a.networkName[0]) setField(rec, ch_rec::network, uint32_t(VRX_FindOrAddNetwork(a.networkName)));
  setField(rec, ch_rec::serviceId, a.serviceId);
  setField(rec, ch_rec::scrambled, a.scrambled);
  setField(rec, ch_rec::casMask, a.casMask);
  setField(rec, ch_rec::serviceType, a.serviceType);
  setField(rec, ch_rec::modeMask, getField(rec, ch_rec::modeMask) | a.modeMask);
  setField(rec, ch_rec::inUse, 1);
  setField(rec, ch_rec::skipped, 0);
  setField(rec, ch_rec::extraPid, 0);
  markOwnersHaveServices(a);
  setField(rec, ch_rec::refreshed, 1);
}

void writeNewChannel(uint8_t* rec, const ChannelArgs& a) {
  // Zeroing first means every field not written below, such as locked, skipped, audioFixed and
  // favourites, starts at 0.
  std::memset(rec, 0, kChRecSize);
  setText(rec, ch_rec::name, textOrEmpty(a.name), size_t(kChannelNameChars));
  setField(rec, ch_rec::satellite, uint32_t(a.sat));
  setField(rec, ch_rec::transponder, uint32_t(a.tp));
  setField(rec, ch_rec::videoPid, a.videoPid);
  setField(rec, ch_rec::audioPid, a.audioPid);
  setField(rec, ch_rec::pcrPid, a.pcrPid);
  setField(rec, ch_rec::added, 1);
  setField(rec, ch_rec::inUse, 1);
  setField(rec, ch_rec::tpNibble, kNewChannelNibble);
  // The network is looked up even when no name is given, using the empty string.
  setField(rec, ch_rec::network, uint32_t(VRX_FindOrAddNetwork(textOrEmpty(a.networkName))));
  setField(rec, ch_rec::serviceId, a.serviceId);
  setField(rec, ch_rec::scrambled, a.scrambled);
  setField(rec, ch_rec::casMask, a.casMask);
  setField(rec, ch_rec::modeMask, a.modeMask);
  setField(rec, ch_rec::serviceType, a.serviceType);
  // The PIDs are read back from the record, so the test uses the values as stored.
  setField(rec, ch_rec::tv,
           videoTest(a.serviceType, getField(rec, ch_rec::videoPid), getField(rec, ch_rec::audioPid)));
  markOwnersHaveServices(a);
}

// The new current channel after the current one was deleted: from the
// service list, the first entry in use on the same satellite, else its first
// entry, else none.
uint16_t currentChoiceFromServiceList(int satellite) {
  EngineState& s = state();
  const std::span<const uint16_t> list = VRX_ServiceList();
  for (uint16_t entry : list) {
    if (entry >= s.channelCount) continue;
    const uint8_t* rec = s.channel(entry);
    if (getField(rec, ch_rec::inUse) && int(getField(rec, ch_rec::satellite)) == satellite) return entry;
  }
  for (uint16_t entry : list)
    if (entry != kNoChannel) return entry;
  return kNoChannel;
}

// Slot k after moving the record at `from` to `placed`, for every other slot
// between them.
uint16_t slotAfterMove(uint16_t k, int from, int placed) {
  if (placed < from && k >= placed && k < from) return uint16_t(k + 1);
  if (placed > from && k > from && k <= placed) return uint16_t(k - 1);
  return k;
}

// Runs after the records have moved and covers every group of both kinds; empty entries are left
// as they are.
void renumberFavouritesForMove(int from, int placed) {
  EngineState& s = state();
  for (int kind = 0; kind < 2; ++kind) {
    for (int group = 0; group < kGroupsPerKind; ++group) {
      uint8_t* rec = s.favouriteGroup(kind, group);
      for (int i = 0; i < kFavouriteEntries; ++i) {
        const uint32_t entry = getField(rec, fav_rec::entry(i));
        if (entry == fav_rec::kEmptyEntry) continue;
        // Every entry of the moved slot takes the marker first, then the
        // marker becomes the new slot.
        const uint16_t moved = entry == uint32_t(from) ? kMoveMarker : slotAfterMove(uint16_t(entry), from, placed);
        setField(rec, fav_rec::entry(i), moved == kMoveMarker ? uint32_t(placed) : moved);
      }
    }
  }
}

bool validFavouriteKind(int kind, int group) { return kind >= 0 && kind < kFavouriteKinds && group >= 0 && group < kGroupsPerKind; }

}  // namespace

// Removals keep each list packed, so an existing entry for ch comes before the first empty one and
// adding a member again changes nothing. Returns false for a kind or group out of range, or for a
// full list.
bool addToFavouriteList(int kind, int group, uint16_t ch) {
  if (!validFavouriteKind(kind, group)) return false;
  uint8_t* rec = state().favouriteGroup(kind, group);
  for (int i = 0; i < kFavouriteEntries; ++i) {
    const uint32_t entry = getField(rec, fav_rec::entry(i));
    if (entry == fav_rec::kEmptyEntry || entry == ch) {
      setField(rec, fav_rec::entry(i), ch);
      return true;
    }
  }
  return false;
}

// Removes only the first entry equal to ch by sliding the 2-byte entries after it down one place
// and emptying the last one: removing 7 from [4, 7, 9, empty] gives [4, 9, empty, empty].
void removeFromFavouriteList(int kind, int group, uint16_t ch) {
  if (!validFavouriteKind(kind, group)) return;
  uint8_t* rec = state().favouriteGroup(kind, group);
  for (int i = 0; i < kFavouriteEntries; ++i) {
    if (getField(rec, fav_rec::entry(i)) != ch) continue;
    uint8_t* entries = rec + fav_rec::kEntriesOffset;
    std::memmove(entries + 2 * i, entries + 2 * (i + 1), size_t(kFavouriteEntries - 1 - i) * 2);
    setField(rec, fav_rec::entry(kFavouriteEntries - 1), fav_rec::kEmptyEntry);
    return;
  }
}

// The record keeps its name and PIDs and the count is unchanged; only the groups of the channel's
// own kind are searched.
void deleteChannelRecord(int ch) {
  uint8_t* rec = state().channel(ch);
  setField(rec, ch_rec::inUse, 0);
  setField(rec, ch_rec::favourites, 0);
  const int kind = kindOf(rec);
  for (int group = 0; group < kGroupsPerKind; ++group) removeFromFavouriteList(kind, group, uint16_t(ch));
}

void deleteChannelRecords(const std::vector<uint16_t>& slots) {
  // Removing each slot's first entry from a list one slot at a time leaves
  // the list without those entries, in order, padded with empty entries; one
  // pass per list gives the same lists.
  std::vector<bool> doomed[2] = {std::vector<bool>(kChannelSlots), std::vector<bool>(kChannelSlots)};
  for (uint16_t ch : slots) {
    uint8_t* rec = state().channel(ch);
    setField(rec, ch_rec::inUse, 0);
    setField(rec, ch_rec::favourites, 0);
    doomed[kindOf(rec)][ch] = true;
  }
  // removed marks slots whose first entry in the current group has already been dropped, so later
  // copies stay: with 3 doomed, [3, 5, 3, 8] becomes [5, 3, 8, empty]. The marks are cleared after
  // each group.
  std::vector<bool> removed(kChannelSlots);
  for (int kind = 0; kind < 2; ++kind) {
    for (int group = 0; group < kGroupsPerKind; ++group) {
      uint8_t* rec = state().favouriteGroup(kind, group);
      std::vector<uint16_t> removedHere;
      int kept = 0;
      for (int i = 0; i < kFavouriteEntries; ++i) {
        const uint16_t entry = uint16_t(getField(rec, fav_rec::entry(i)));
        // The bound test also keeps the empty-entry value out of the arrays.
        if (entry < kChannelSlots && doomed[kind][entry] && !removed[entry]) {
          removed[entry] = true;
          removedHere.push_back(entry);
          continue;
        }
        setField(rec, fav_rec::entry(kept++), entry);
      }
      for (int i = kept; i < kFavouriteEntries; ++i) setField(rec, fav_rec::entry(i), fav_rec::kEmptyEntry);
      for (uint16_t entry : removedHere) removed[entry] = false;
    }
  }
}

// Chooses the first in-use TV channel, or else the first in-use channel, or else kNoChannel.
void chooseFirstChannelAsCurrent() {
  EngineState& s = state();
  uint16_t firstInUse = kNoChannel;
  for (int ch = 0; s.hasChannelTable() && ch < s.channelCount; ++ch) {
    const uint8_t* rec = s.channel(ch);
    if (!getField(rec, ch_rec::inUse)) continue;
    if (getField(rec, ch_rec::tv)) {
      setCurrentChannel(uint16_t(ch));
      return;
    }
    if (firstInUse == kNoChannel) firstInUse = uint16_t(ch);
  }
  setCurrentChannel(firstInUse);
}

int32_t VRX_AddChannel(int32_t sat, int32_t tp, const char* name, int32_t videoPid, int32_t audioPid,
                       int32_t pcrPid, int32_t serviceType, int32_t serviceId, int32_t scrambled,
                       int32_t casMask, const char* networkName, int32_t modeMask) {
  EngineState& s = state();
  // The free-slot check runs before the search, so a full table refuses even an add that would
  // have updated an existing channel.
  if (!s.hasChannelTable()) return -1;
  const int slot = newChannelSlot();
  if (slot < 0) return VRX_CHANNEL_TABLE_FULL;
  const ChannelArgs a{satelliteSlot(sat),
                      wideSlot(tp),
                      name,
                      uint32_t(videoPid),
                      uint32_t(audioPid),
                      uint32_t(pcrPid),
                      uint32_t(serviceType),
                      uint32_t(serviceId) & 0xFFFF,
                      scrambled == 1 || (casMask & 0xFFFF) != 0,
                      uint32_t(casMask),
                      networkName,
                      uint32_t(modeMask)};
  // The transponder is checked before the satellite, so a call with both wrong gets
  // VRX_TRANSPONDER_OUT_OF_RANGE.
  if (a.tp >= s.transponderCount) return VRX_TRANSPONDER_OUT_OF_RANGE;
  if (!isValidSatelliteSlot(a.sat)) return -1;

  const int existing = findExistingChannel(a.tp, a.serviceId);
  if (existing >= 0) {
    uint8_t* rec = s.channel(existing);
    updateChannel(rec, a);
    // VRX_GetLastChannel and lastAddUpdatedChannel report these after each successful add.
    s.lastChannel = uint16_t(existing);
    s.lastAddUpdated = true;
    return int32_t(getField(rec, ch_rec::tv));
  }
  uint8_t* rec = s.channel(slot);
  writeNewChannel(rec, a);
  // Only a slot at the count grows the table; reusing a free slot leaves the count alone.
  if (slot == s.channelCount) ++s.channelCount;
  s.lastChannel = uint16_t(slot);
  s.lastAddUpdated = false;
  return int32_t(getField(rec, ch_rec::tv));
}

int32_t VRX_GetLastChannel() { return state().lastChannel; }

bool lastAddUpdatedChannel() { return state().lastAddUpdated; }

// Accepts any table slot, even past the count. The satellite is read before the record is cleared.
// A new current channel is chosen only when the deleted slot was current and flag is not
// kSkipCurrentChoice. Always returns 0 after the slot check.
int32_t VRX_DeleteChannel(int32_t ch, int32_t flag) {
  const int slot = wideSlot(ch);
  EngineState& s = state();
  if (!s.hasChannelTable() || slot >= kChannelSlots) return -1;
  const int satellite = int(getField(s.channel(slot), ch_rec::satellite));
  deleteChannelRecord(slot);
  if (flag != kSkipCurrentChoice && slot == s.currentChannel) setCurrentChannel(currentChoiceFromServiceList(satellite));
  return 0;
}

int32_t VRX_MoveChannel(int32_t from, int32_t to) {
  EngineState& s = state();
  const int source = wideSlot(from), target = wideSlot(to);
  // The record at the count is the end of the table, not a channel: moving
  // it into the table would cut the stored channels short at the next load.
  if (!s.hasChannelTable() || source >= s.channelCount || target > s.channelCount) return -1;
  // A channel moved onto its own slot or onto the slot after it stays where
  // it is; taking `to - 1` literally for to == from would copy it over its
  // neighbour (or, for slot 0, before the table).
  if (target == source || target == source + 1) return 0;
  // The target is counted before the source is removed: from 2 to 6 places the record at 5, and
  // from 3 to 0 places it at 0.
  const int placed = target < source ? target : target - 1;

  // The record is copied out first because the shift overwrites the source slot.
  uint8_t kept[kChRecSize];
  std::memcpy(kept, s.channel(source), kChRecSize);
  // The ranges overlap, which memmove handles and memcpy does not.
  if (placed < source)
    std::memmove(s.channel(placed + 1), s.channel(placed), size_t(source - placed) * kChRecSize);
  else
    std::memmove(s.channel(source), s.channel(source + 1), size_t(placed - source) * kChRecSize);
  std::memcpy(s.channel(placed), kept, kChRecSize);
  renumberFavouritesForMove(source, placed);
  return 0;
}

// Null output pointers are skipped; only slots below the count are read.
int32_t VRX_GetChannelPids(int32_t ch, int32_t* videoPid, int32_t* audioPid, int32_t* pcrPid) {
  const uint8_t* rec = storedChannel(ch);
  if (!rec) return -1;
  if (videoPid) *videoPid = int32_t(getField(rec, ch_rec::videoPid));
  if (audioPid) *audioPid = int32_t(getField(rec, ch_rec::audioPid));
  if (pcrPid) *pcrPid = int32_t(getField(rec, ch_rec::pcrPid));
  return 0;
}

int32_t VRX_SetChannelNamePids(int32_t ch, const char* name, int32_t videoPid, int32_t audioPid, int32_t pcrPid) {
  uint8_t* rec = storedChannel(ch);
  if (!rec) return -1;
  setText(rec, ch_rec::name, textOrEmpty(name), size_t(kChannelNameChars));
  setField(rec, ch_rec::videoPid, uint32_t(videoPid));
  setField(rec, ch_rec::audioPid, uint32_t(audioPid));
  setField(rec, ch_rec::pcrPid, uint32_t(pcrPid));
  return 0;
}

int32_t VRX_GetChannelInfo(int32_t ch, int32_t* transponder, int32_t* serviceId, int32_t* videoPid,
                           int32_t* audioPid, int32_t* pcrPid, int32_t* added, int32_t* tv,
                           int32_t* audioFixed, int32_t* byte23High, int32_t* byte23Low, int32_t* byte37Bit7,
                           int32_t* byte37Low, int32_t* pcrTopBits, int32_t* audioTopBits,
                           int32_t* serviceType, int32_t* tpNibble) {
  const int slot = wideSlot(ch);
  // The slot at the count, the end-of-table record, is readable here too.
  if (slot > state().channelCount) return -1;
  const uint8_t* rec = tableChannel(slot);
  if (!rec) return -1;
  const std::pair<int32_t*, Field> outputs[] = {
      {transponder, ch_rec::transponder}, {serviceId, ch_rec::serviceId},   {videoPid, ch_rec::videoPid},
      {audioPid, ch_rec::audioPid},       {pcrPid, ch_rec::pcrPid},         {added, ch_rec::added},
      {tv, ch_rec::tv},                   {audioFixed, ch_rec::audioFixed}, {byte23High, ch_rec::byte23High},
      {byte23Low, ch_rec::byte23Low},     {byte37Bit7, ch_rec::byte37Bit7}, {byte37Low, ch_rec::byte37Low},
      {pcrTopBits, ch_rec::pcrTopBits},   {audioTopBits, ch_rec::audioTopBits},
      {serviceType, ch_rec::serviceType}, {tpNibble, ch_rec::tpNibble},
  };
  for (const auto& [out, field] : outputs)
    if (out) *out = int32_t(getField(rec, field));
  return 0;
}

std::string VRX_GetChannelName(int32_t ch) {
  const int slot = wideSlot(ch);
  const uint8_t* rec = slot <= state().channelCount ? tableChannel(slot) : nullptr;
  // Gives "?" past the count or without a channel table.
  return rec ? getText(rec, ch_rec::name) : std::string("?");
}

// Like the other tableChannel getters, this reads any table slot, in use or not, and gives -1 when
// the slot is refused.
int32_t VRX_GetChannelTransponder(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  return rec ? int32_t(getField(rec, ch_rec::transponder)) : -1;
}

int32_t VRX_GetChannelSatellite(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  return rec ? int32_t(getField(rec, ch_rec::satellite)) : 0;
}

int32_t VRX_GetChannelServiceId(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  // An unused slot also gives -1, so a deleted channel has no service id.
  if (!rec || !getField(rec, ch_rec::inUse)) return -1;
  return int32_t(getField(rec, ch_rec::serviceId));
}

int32_t VRX_IsTvChannel(int32_t ch) {
  const uint8_t* rec = storedChannel(ch);
  // Refused slots count as TV.
  return rec ? int32_t(getField(rec, ch_rec::tv)) : 1;
}

int32_t VRX_IsChannelUsed(int32_t ch) {
  // The slot wraps into the table before the count check.
  const uint8_t* rec = storedChannel(wideSlot(ch) % kChannelSlots);
  return rec ? int32_t(getField(rec, ch_rec::inUse)) : 0;
}

int32_t VRX_IsChannelLocked(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  return rec ? int32_t(getField(rec, ch_rec::locked)) : 0;
}

int32_t VRX_IsChannelSkipped(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  return rec ? int32_t(getField(rec, ch_rec::skipped)) : 0;
}

int32_t VRX_IsChannelScrambled(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  // Either the flag or any CAS bit makes a channel count as scrambled.
  return rec ? int32_t(getField(rec, ch_rec::scrambled) || getField(rec, ch_rec::casMask)) : 0;
}

void VRX_SetChannelLock(int32_t ch, int32_t on) {
  if (uint8_t* rec = tableChannel(ch)) setField(rec, ch_rec::locked, on ? 1 : 0);
}

void VRX_SetChannelSkip(int32_t ch, int32_t on) {
  if (uint8_t* rec = tableChannel(ch)) setField(rec, ch_rec::skipped, on ? 1 : 0);
}

void VRX_SetChannelScrambled(int32_t ch, int32_t on) {
  uint8_t* rec = tableChannel(ch);
  if (!rec) return;
  setField(rec, ch_rec::scrambled, on ? 1 : 0);
  // The CAS mask is cleared as well; otherwise VRX_IsChannelScrambled would still report 1 for a
  // channel with CAS bits.
  if (!on) setField(rec, ch_rec::casMask, 0);
}

int32_t VRX_GetChannelCas(int32_t ch) {
  const uint8_t* rec = storedChannel(ch);
  return rec ? int32_t(getField(rec, ch_rec::casMask)) : 0;
}

void VRX_SetChannelCas(int32_t ch, int32_t mask) {
  // Only the mask changes; the scrambled flag is left as it is.
  if (uint8_t* rec = storedChannel(ch)) setField(rec, ch_rec::casMask, uint32_t(mask));
}

int32_t VRX_GetChannelNetwork(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  return rec ? int32_t(getField(rec, ch_rec::network)) : 0;
}

void VRX_SetChannelNetwork(int32_t ch, int32_t net) {
  if (uint8_t* rec = storedChannel(ch)) setField(rec, ch_rec::network, uint32_t(net));
}

int32_t VRX_GetChannelFavourites(int32_t ch) {
  const uint8_t* rec = tableChannel(ch);
  return rec ? int32_t(getField(rec, ch_rec::favourites)) : 0;
}

// Walks the groups in order: a bit that is set and not wanted removes the slot from that group's
// list, and a wanted bit that is clear adds it. A full list returns -1 at once and leaves the
// earlier groups changed. Mask bits at or above kGroupsPerKind are ignored.
int32_t VRX_SetChannelFavourites(int32_t ch, int32_t mask) {
  uint8_t* rec = storedChannel(ch);
  if (!rec) return -1;
  const uint16_t slot = uint16_t(wideSlot(ch));
  const int kind = kindOf(rec);
  for (int group = 0; group < kGroupsPerKind; ++group) {
    const uint32_t bit = 1u << group;
    // The field is read again for each group because earlier groups may have changed it.
    uint32_t member = getField(rec, ch_rec::favourites);
    const bool wanted = (uint32_t(mask) & bit) != 0;
    if ((member & bit) && !wanted) {
      removeFromFavouriteList(kind, group, slot);
      setField(rec, ch_rec::favourites, member & ~bit);
    } else if (!(member & bit) && wanted) {
      if (!addToFavouriteList(kind, group, slot)) return -1;
      setField(rec, ch_rec::favourites, member | bit);
    }
  }
  return 0;
}

}  // namespace vrx
