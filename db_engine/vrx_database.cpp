/*
 * Moves the engine's working tables between RAM and the non-volatile images, counts the filled
 * slots of each table, and keeps the current channel and the settings fields in step with EEPROM.
 * A load reads the tables region, the channel region and each EEPROM copy into the shared
 * EngineState. It then recounts, takes the current satellite and channel from the settings and
 * sorts satellites. If the settings lack both marks, it rebuilds the database from factory
 * defaults. A commit first clears records that fail the range checks, then rewrites the whole
 * tables region and the channel region. Counting stops at the first empty or end-marked slot, so
 * each count covers only the filled run from slot 0.
 */
#include "db_engine/vrx_database.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/bytes.h"
#include "db_engine/vrx_defaults.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

[[maybe_unused]] constexpr uint32_t kNoChannel = 0xFFFF;

// EEPROM regions the engine keeps RAM copies of, in the order a load reads them.
struct EepromCopy {
  uint32_t region;
  uint8_t* (*ram)(EngineState&);
  uint32_t size;
};

// readEepromCopies walks this table in order. Each size is the byte count read into the buffer its
// accessor returns.
const EepromCopy kEepromCopies[] = {
    {kRegionBlockA, [](EngineState& s) { return s.blockA.data(); }, 128},
    {kRegionSettings, [](EngineState& s) { return s.settings.data(); }, uint32_t(kSysSettingRecSize)},
    {kRegionShortRecords, [](EngineState& s) { return s.shortRecords.data(); }, 48},
    {kRegionTuning, [](EngineState& s) { return s.tuning.data(); }, 36},
    {kRegionBlockB, [](EngineState& s) { return s.blockB.data(); }, 128},
    {kRegionReceiverRecords, [](EngineState& s) { return s.receiverRecords.data(); }, 512},
    {kRegionListView, [](EngineState& s) { return s.listView.data(); }, uint32_t(kListViewRecords * kListViewRecSize)},
    {kRegionBlockC, [](EngineState& s) { return s.blockC.data(); }, 128},
};

// Each table sits at its own offset inside the one tables region, the same layout
// writeTablesRegion writes back. The channel region is read only when ensureChannelTable returns
// true; otherwise s.channels is left as it was.
void readTables(EngineState& s) {
  VRX_NvRead(kRegionTables, kTpTableOffset, kTpTableBytes, s.transponders.data());
  VRX_NvRead(kRegionTables, kSatTableOffset, kSatTableBytes, s.satellites.data());
  VRX_NvRead(kRegionTables, kNetTableOffset, kNetTableBytes, s.networks.data());
  VRX_NvRead(kRegionTables, kFavTableOffset, kFavTableBytes, s.favourites.data());
  VRX_NvRead(kRegionTables, kEepromMirrorOffset, kEepromMirrorBytes, s.eepromMirror.data());
  if (ensureChannelTable()) VRX_NvRead(kRegionChannels, 0, kChannelRegionBytes, s.channels.get());
}

void readEepromCopies(EngineState& s) {
  for (const EepromCopy& copy : kEepromCopies) VRX_NvRead(copy.region, 0, copy.size, copy.ram(s));
  // The counter is stored as 4 little-endian bytes. An all-ones value is taken as 0.
  uint8_t counter[4];
  VRX_NvRead(kRegionCounter, 0, 4, counter);
  s.counter = common::bytes::loadLe32(counter);
  if (s.counter == 0xFFFFFFFF) s.counter = 0;
}

// Chooses the TV or radio pair of settings fields by the current mode. A stored slot at or beyond
// the recounted count falls back to 0, so this must run after recount. For example, a stored
// channel 250 with channelCount 200 becomes 0.
void takeCurrentFromSettings(EngineState& s) {
  const bool tv = s.mode == kModeTv;
  s.currentSatellite = uint8_t(getField(s.settings.data(), tv ? settings_rec::currentTvSatellite
                                                              : settings_rec::currentRadioSatellite));
  if (s.currentSatellite >= s.satelliteCount) s.currentSatellite = 0;
  s.currentChannel = uint16_t(getField(s.settings.data(), tv ? settings_rec::currentTvChannel
                                                             : settings_rec::currentRadioChannel));
  if (s.currentChannel >= s.channelCount) s.currentChannel = 0;
}

// True only when the field holds exactly the initialised mark value.
bool settingsMarked(const EngineState& s, Field mark) {
  return getField(s.settings.data(), mark) == settings_rec::kInitialisedMark;
}

// ---- validation -------------------------------------------------------------

void validateSatellites(EngineState& s) {
  // Only slots marked valid are checked. A slot whose LNB set 1 low frequency is below 4000 or
  // whose high frequency is above 15000 loses valid and has its first byte zeroed. For example,
  // low 3500 clears the slot, while low 9750 with high 10600 keeps it.
  for (int sat = 0; sat < kScannedSatelliteSlots; ++sat) {
    uint8_t* rec = s.satellite(sat);
    if (!getField(rec, sat_rec::valid)) continue;
    const uint32_t low = getField(rec, sat_rec::lnbSet1.lowFrequency);
    const uint32_t high = getField(rec, sat_rec::lnbSet1.highFrequency);
    if (low < 4000 || high > 15000) {
      setField(rec, sat_rec::valid, 0);
      rec[0] = 0;
    }
  }
}

// The range rules depend on the tuner of the satellite the transponder names. Tuner 0 needs a
// satellite slot of at most 100, a frequency of 2000000..20000000 and a symbol rate of
// 1000..60000. Tuner 1 accepts anything. Tuner 2 needs a frequency of at most 860000 and a symbol
// rate of 1000..7000. Any other tuner rejects. tunerOf gives 0 for a slot outside the satellite
// count, so such a transponder is judged by the tuner-0 rules.
bool transponderUsable(const uint8_t* rec) {
  const int sat = int(getField(rec, tp_rec::satellite));
  const uint32_t frequency = getField(rec, tp_rec::frequency);
  const uint32_t symbolRate = getField(rec, tp_rec::symbolRate);
  switch (tunerOf(sat)) {
    case 0:
      return sat <= 100 && frequency >= 2000000 && frequency <= 20000000 && symbolRate >= 1000 &&
             symbolRate <= 60000;
    case 1:
      return true;
    case 2:
      return frequency <= 860000 && symbolRate >= 1000 && symbolRate <= 7000;
    default:
      return false;
  }
}

// Clears only the valid flag of a rejected transponder; the rest of the record stays.
void validateTransponders(EngineState& s) {
  for (int tp = 0; tp < kTransponderSlots; ++tp) {
    uint8_t* rec = s.transponder(tp);
    if (getField(rec, tp_rec::valid) && !transponderUsable(rec)) setField(rec, tp_rec::valid, 0);
  }
}

// Nothing is checked without a channel table. An in-use channel whose satellite slot is not valid,
// or whose transponder is at or beyond the transponder count from the last recount, is marked
// unused and has its first byte zeroed.
void validateChannels(EngineState& s) {
  if (!s.hasChannelTable()) return;
  for (int ch = 0; ch < kChannelSlots; ++ch) {
    uint8_t* rec = s.channel(ch);
    if (!getField(rec, ch_rec::inUse)) continue;
    const int sat = int(getField(rec, ch_rec::satellite));
    const int tp = int(getField(rec, ch_rec::transponder));
    if (!isValidSatelliteSlot(sat) || tp >= s.transponderCount) {
      setField(rec, ch_rec::inUse, 0);
      rec[0] = 0;
    }
  }
}

void writeTablesRegion(EngineState& s) {
  // The buffer starts zeroed, so the gaps between the table offsets reach flash as zeros, and the
  // region is written in a single call.
  std::vector<uint8_t> buffer(kTablesRegionBytes, 0);
  std::copy(s.transponders.begin(), s.transponders.end(), buffer.begin() + kTpTableOffset);
  std::copy(s.satellites.begin(), s.satellites.end(), buffer.begin() + kSatTableOffset);
  std::copy(s.networks.begin(), s.networks.end(), buffer.begin() + kNetTableOffset);
  std::copy(s.favourites.begin(), s.favourites.end(), buffer.begin() + kFavTableOffset);
  std::copy(s.eepromMirror.begin(), s.eepromMirror.end(), buffer.begin() + kEepromMirrorOffset);
  VRX_NvWrite(kRegionTables, 0, kTablesRegionBytes, buffer.data());
}

void writeChannelRegion(EngineState& s) {
  // Skipped when no channel table exists.
  if (s.hasChannelTable()) VRX_NvWrite(kRegionChannels, 0, kChannelRegionBytes, s.channels.get());
}

// Recursion depth of VRX_LoadDatabase. It is nonzero while a repair reloads, so the nested load
// neither clears repairedOnLoad nor starts another repair.
int loadDepth = 0;

}  // namespace

// ---- record predicates --------------------------------------------------------

bool isEmptySatellite(const uint8_t* rec) {
  // A slot is empty when orbit and both LNB set 1 frequencies are all zero, or are 0xFFFF, 0x7FFF
  // and 0x7FFF. A slot that mixes the two patterns counts as filled.
  const uint32_t orbit = getField(rec, sat_rec::orbit);
  const uint32_t low = getField(rec, sat_rec::lnbSet1.lowFrequency);
  const uint32_t high = getField(rec, sat_rec::lnbSet1.highFrequency);
  return (orbit == 0 && low == 0 && high == 0) || (orbit == 0xFFFF && low == 0x7FFF && high == 0x7FFF);
}

bool isEmptyTransponder(const uint8_t* rec) {
  const uint32_t frequency = getField(rec, tp_rec::frequency);
  const uint32_t symbolRate = getField(rec, tp_rec::symbolRate);
  // Empty when frequency and symbol rate are both zero, or are 0xFFFFFFFF and 0xFFFF.
  return (frequency == 0 && symbolRate == 0) || (frequency == 0xFFFFFFFF && symbolRate == 0xFFFF);
}

// The end mark is video and audio PID both kNoPid with service id 0xFFFF; the inUse flag is not
// consulted.
bool isChannelEndMark(const uint8_t* rec) {
  return getField(rec, ch_rec::videoPid) == uint32_t(kNoPid) && getField(rec, ch_rec::audioPid) == uint32_t(kNoPid) &&
         getField(rec, ch_rec::serviceId) == 0xFFFF;
}

// Empty when the first name byte is 0 or 0xFF.
bool isEmptyNetwork(const uint8_t* rec) { return rec[0] == 0 || rec[0] == 0xFF; }

// The SMATV slot is accepted even when it lies at or beyond the satellite count.
bool isValidSatelliteSlot(int sat) { return (sat >= 0 && sat < state().satelliteCount) || sat == kSmatvSlot; }

uint8_t tunerOf(int sat) {
  EngineState& s = state();
  // Any slot outside the count gives 0, including kSmatvSlot when it is at or beyond the count.
  if (sat < 0 || sat >= s.satelliteCount) return 0;
  return uint8_t(getField(s.satellite(sat), sat_rec::tuner));
}

// ---- counting -----------------------------------------------------------------

void recountSatellites() {
  EngineState& s = state();
  // Counts only the leading run of filled slots; a filled slot after the first empty one is not
  // counted.
  int count = 0;
  while (count < kScannedSatelliteSlots && !isEmptySatellite(s.satellite(count))) ++count;
  s.satelliteCount = uint8_t(count);
}

void recountTransponders() {
  EngineState& s = state();
  int count = 0;
  while (count < kTransponderSlots && !isEmptyTransponder(s.transponder(count))) ++count;
  s.transponderCount = uint16_t(count);
}

void recountChannels() {
  EngineState& s = state();
  // The count is reset first, so it reads 0 without a channel table.
  s.channelCount = 0;
  if (!s.hasChannelTable()) return;
  int count = 0;
  bool anyInUse = false;
  // Slots are counted up to the first end mark, but if none of them is in use the count is 0. For
  // example, three records before the end mark, all with inUse 0, give channelCount 0.
  for (; count < kChannelSlots && !isChannelEndMark(s.channel(count)); ++count)
    anyInUse = anyInUse || getField(s.channel(count), ch_rec::inUse);
  s.channelCount = anyInUse ? uint16_t(count) : 0;
}

void recountNetworks() {
  EngineState& s = state();
  int count = 0;
  while (count < kNetworkSlots && !isEmptyNetwork(s.network(count))) ++count;
  s.networkCount = uint16_t(count);
}

void recount() {
  recountSatellites();
  recountTransponders();
  recountChannels();
  recountNetworks();
}

// ---- settings -------------------------------------------------------------------

uint32_t settingsField(Field field) { return getField(state().settings.data(), field); }

// Writes only the field's unitBytes at its offset, not the whole record, so other RAM-only changes
// to settings do not reach EEPROM.
void writeSettingsField(Field field, uint32_t value) {
  uint8_t* settings = state().settings.data();
  setField(settings, field, value);
  VRX_NvWrite(kRegionSettings, field.offset, field.unitBytes, settings + field.offset);
}

void setCurrentChannel(uint16_t ch) {
  EngineState& s = state();
  s.currentChannel = ch;
  // The current satellite follows the channel only for a slot below the count. For 0xFFFF or any
  // slot beyond the count, the previous current satellite is written unchanged.
  if (s.hasChannelTable() && ch < s.channelCount)
    s.currentSatellite = uint8_t(getField(s.channel(ch), ch_rec::satellite));
  const bool tv = s.mode == kModeTv;
  writeSettingsField(tv ? settings_rec::currentTvChannel : settings_rec::currentRadioChannel, ch);
  writeSettingsField(tv ? settings_rec::currentTvSatellite : settings_rec::currentRadioSatellite,
                     s.currentSatellite);
}

int32_t VRX_LoadDatabase() {
  EngineState& s = state();
  // Only the outermost call clears repairedOnLoad, so a repair's nested reload leaves it set for
  // lastLoadRepaired.
  if (loadDepth == 0) s.repairedOnLoad = false;
  readTables(s);
  readEepromCopies(s);
  // The mode is forced to TV before the current slots are taken, so the TV pair of settings fields
  // is used.
  s.mode = kModeTv;
  recount();
  takeCurrentFromSettings(s);
  // A restore from a backup image is not available here: the editor never
  // fills the backup regions, so an absent database stays as loaded.
  VRX_SortSatellites();

  if (!settingsMarked(s, settings_rec::databaseMark)) {
    // Without the first mark, the settings copy is read from EEPROM again before the second mark
    // is tested.
    VRX_NvRead(kRegionSettings, 0, kSysSettingRecSize, s.settings.data());
    // The defaults carry both marks, so the repair runs at most once; the
    // depth guard keeps a template without marks from recursing forever.
    if (!settingsMarked(s, settings_rec::secondDatabaseMark) && loadDepth == 0) {
      ++loadDepth;
      s.repairedOnLoad = true;
      // Factory defaults, then default services, then a full reload, so the counts and current
      // slots reflect the rewritten images.
      VRX_FactoryDefaults();
      VRX_AddDefaultServices();
      VRX_LoadDatabase();
      --loadDepth;
    }
  }
  return 0;
}

bool lastLoadRepaired() { return state().repairedOnLoad; }

// Validation runs before writing, so the cleared flags are what reach flash. The counts are left
// as they were, so a slot cleared here still counts until the next recount or load.
int32_t VRX_CommitDatabase() {
  EngineState& s = state();
  validateSatellites(s);
  validateTransponders(s);
  validateChannels(s);
  writeTablesRegion(s);
  writeChannelRegion(s);
  return 0;
}

// Writes the four tables at their offsets without validation. Unlike writeTablesRegion, it leaves
// the EEPROM mirror and the gaps between tables in flash as they are.
void VRX_CopyTablesToFlash() {
  EngineState& s = state();
  VRX_NvWrite(kRegionTables, kTpTableOffset, kTpTableBytes, s.transponders.data());
  VRX_NvWrite(kRegionTables, kSatTableOffset, kSatTableBytes, s.satellites.data());
  VRX_NvWrite(kRegionTables, kNetTableOffset, kNetTableBytes, s.networks.data());
  VRX_NvWrite(kRegionTables, kFavTableOffset, kFavTableBytes, s.favourites.data());
  writeChannelRegion(s);
}

void VRX_FreeChannelTable() {
  EngineState& s = state();
  s.channels.reset();
  // The count drops to 0 together with the table, so no count refers to released memory.
  s.channelCount = 0;
}

// Any argument but 0 gives 0.
int32_t VRX_GetSatelliteCount(int32_t zero) { return zero == 0 ? state().satelliteCount : 0; }
int32_t VRX_GetTransponderCount() { return state().transponderCount; }
int32_t VRX_GetChannelCount() { return state().channelCount; }
int32_t VRX_GetNetworkCount() { return state().networkCount; }
int32_t VRX_GetCurrentChannel() { return state().currentChannel; }
int32_t VRX_GetCurrentSatellite() { return state().currentSatellite; }

int32_t VRX_GetSatSortMode() { return int32_t(settingsField(settings_rec::satSortMode)); }

// Only the low 8 bits are stored; for example, 0x103 stores 3.
void VRX_SetSatSortMode(int32_t mode) { writeSettingsField(settings_rec::satSortMode, uint32_t(mode) & 0xFF); }

}  // namespace vrx
