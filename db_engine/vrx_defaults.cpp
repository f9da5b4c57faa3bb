/*
 * Builds the factory database in the shared EngineState and writes it to the non-volatile images.
 * VRX_FactoryDefaults clears the channel table and refills transponders, networks, favourite
 * groups and satellites from the built-in lists. It then writes the EEPROM regions and the
 * settings template and commits. VRX_AddDefaultServices then appends the default satellites,
 * transponders and channels through the editing operations. Default entries name each other by
 * index in the default lists, and these indices are mapped to the slots the operations return.
 * VRX_LoadDatabase calls the two in that order during a repair and reloads afterwards.
 */
#include "db_engine/vrx_defaults.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "db_engine/default_tables.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

namespace d = vrx::defaults;

constexpr uint8_t kBuiltInTransponderOrigin = 5;
// Written into byte 15 of each favourite group header.
constexpr uint8_t kGroupFlagByte = 1;
// 16 records of 32 bytes make the 512 bytes the load reads from the receiver records region.
constexpr int kReceiverRecordCount = 16;
constexpr size_t kReceiverRecordSize = 32;

void loadDefaultTransponder(uint8_t* rec, const d::DefaultTransponder& entry) {
  // Starts from a zeroed record.
  std::memset(rec, 0, kTpRecSize);
  setField(rec, tp_rec::frequency, entry.frequency);
  setField(rec, tp_rec::symbolRate, entry.symbolRate);
  setField(rec, tp_rec::satellite, entry.satellite);
  const uint8_t f = entry.flags;
  // Bits 4..6 of the flags choose what is kept. 0x00 stores bit 0 as polarisation. 0x10 stores the
  // low nibble as modulation and bit 7 as hasServices. Any other value stores only the modulation.
  // For example, flags 0x93 gives 0x10, so modulation 3 and hasServices 1.
  switch (f & 0x70) {
    case 0x00:
      setField(rec, tp_rec::polarisation, f & 1);
      break;
    case 0x10:
      setField(rec, tp_rec::modulation, f & 0x0F);
      setField(rec, tp_rec::hasServices, f >> 7);
      break;
    default:
      setField(rec, tp_rec::modulation, f & 0x0F);
      break;
  }
  // Byte 7 keeps bits 1..3; bit 4 is cleared, the slot is valid and marked
  // as coming from the built-in list.
  rec[7] &= 0x0E;
  setField(rec, tp_rec::valid, 1);
  setField(rec, tp_rec::origin, kBuiltInTransponderOrigin);
}

void loadTransponders(EngineState& s) {
  // Every slot is first set to 0xFF, then the defaults fill slots from 0 in list order.
  s.transponders.fill(0xFF);
  for (size_t i = 0; i < d::kDefaultTransponders.size(); ++i)
    loadDefaultTransponder(s.transponder(int(i)), d::kDefaultTransponders[i]);
}

void loadNetworks(EngineState& s) {
  // Only slot 0 is filled; the other slots keep a first byte of 0xFF, which isEmptyNetwork treats
  // as empty.
  s.networks.fill(0xFF);
  uint8_t* none = s.network(0);
  std::memset(none, 0, kNetNameRecSize);
  setText(none, net_rec::name, d::kDefaultNetworkName, net_rec::kMaxNameChars);
}

void loadFavouriteGroups(EngineState& s) {
  s.favourites.fill(0xFF);
  for (int number = 0; number < d::kFavouriteGroupCount; ++number) {
    // Group number n goes to kind n / kGroupsPerKind and group n % kGroupsPerKind, filling each
    // kind in turn.
    uint8_t* rec = s.favouriteGroup(number / kGroupsPerKind, number % kGroupsPerKind);
    std::memset(rec, 0, fav_rec::kNameBytes);
    const char* name = d::favouriteGroupName(number);
    std::memcpy(rec, name, strnlen(name, fav_rec::kNameBytes));
    rec[15] = kGroupFlagByte;
  }
}

// Copies the whole template, then zeroes the name field, writes the name leaving one byte for its
// NUL, and sets the orbit.
void loadSatellite(uint8_t* rec, const std::array<uint8_t, 32>& tmpl, const char* name, uint16_t orbit) {
  std::memcpy(rec, tmpl.data(), kSatRecSize);
  std::memset(rec, 0, sat_rec::name.size);
  setText(rec, sat_rec::name, name, sat_rec::name.size - 1);
  setField(rec, sat_rec::orbit, orbit);
}

void loadSatellites(EngineState& s) {
  s.satellites.fill(0xFF);
  for (size_t i = 0; i < d::kDefaultSatellites.size(); ++i) {
    const d::DefaultSatellite& sat = d::kDefaultSatellites[i];
    loadSatellite(s.satellite(int(i)), sat.cBand ? d::kCBandSatelliteTemplate : d::kKuSatelliteTemplate, sat.name,
                  sat.orbit);
  }
  // The SMATV slot is written last with the Ku template and orbit 0.
  loadSatellite(s.satellite(kSmatvSlot), d::kKuSatelliteTemplate, d::kSmatvName, 0);
}

template <size_t N>
void writeRegion(uint32_t region, std::array<uint8_t, N>& ram, const std::array<uint8_t, N>& factory) {
  // The factory contents go into the RAM copy first and are written from it, so RAM and EEPROM
  // match afterwards.
  ram = factory;
  VRX_NvWrite(region, 0, uint32_t(N), ram.data());
}

// Each receiver record: five 16-bit words of 0xFFFF, six zero bytes, the
// rest as the RAM copy held it.
void resetReceiverRecords(EngineState& s) {
  for (int i = 0; i < kReceiverRecordCount; ++i) {
    uint8_t* rec = s.receiverRecords.data() + i * kReceiverRecordSize;
    std::memset(rec, 0xFF, 10);
    std::memset(rec + 10, 0, 6);
  }
}

// Covers every region the load reads except settings, which writeSettingsTemplate writes. blockB
// is filled with 0xFF rather than taken from a factory array, and the counter restarts at 0,
// stored little-endian.
void writeEepromDefaults(EngineState& s) {
  writeRegion(kRegionBlockA, s.blockA, d::kReceiverBlockA);
  writeRegion(kRegionShortRecords, s.shortRecords, d::kShortRecords);
  writeRegion(kRegionTuning, s.tuning, d::kTuningRecord);
  s.blockB.fill(0xFF);
  VRX_NvWrite(kRegionBlockB, 0, uint32_t(s.blockB.size()), s.blockB.data());
  resetReceiverRecords(s);
  VRX_NvWrite(kRegionReceiverRecords, 0, uint32_t(s.receiverRecords.size()), s.receiverRecords.data());
  writeRegion(kRegionListView, s.listView, d::kListViewDefaults);
  writeRegion(kRegionBlockC, s.blockC, d::kReceiverBlockC);
  s.counter = 0;
  uint8_t counter[4];
  common::bytes::storeLe32(counter, s.counter);
  VRX_NvWrite(kRegionCounter, 0, 4, counter);
}

}  // namespace

// Unlike writeEepromDefaults, this leaves blockC, the counter and EEPROM untouched.
void restoreEepromDefaults() {
  EngineState& s = state();
  s.blockA = d::kReceiverBlockA;
  s.shortRecords = d::kShortRecords;
  s.tuning = d::kTuningRecord;
  s.listView = d::kListViewDefaults;
  s.blockB.fill(0xFF);
  resetReceiverRecords(s);
}

void writeSettingsTemplate() {
  EngineState& s = state();
  s.settings = d::kSettingsTemplate;
  const int english = d::languageCodeIndex("ENG");
  // Every language slot gets the index that languageCodeIndex returns for "ENG".
  for (int i = 0; i < settings_rec::kLanguages; ++i) setField(s.settings.data(), settings_rec::language(i), uint32_t(english));
  setField(s.settings.data(), settings_rec::byte42, 48);
  VRX_NvWrite(kRegionSettings, 0, uint32_t(s.settings.size()), s.settings.data());
}

int32_t VRX_FactoryDefaults() {
  EngineState& s = state();
  // The channel table is cleared to 0xFF only when one exists.
  if (s.hasChannelTable()) std::memset(s.channels.get(), 0xFF, kChannelRegionBytes);
  loadTransponders(s);
  loadNetworks(s);
  loadFavouriteGroups(s);
  loadSatellites(s);
  writeEepromDefaults(s);
  writeSettingsTemplate();
  // The counts are not recomputed first, so this commit validates channels against the transponder
  // count held before the call.
  VRX_CommitDatabase();
  return 0;
}

int32_t VRX_AddDefaultServices() {
  namespace d = vrx::defaults;
  EngineState& s = state();
  // Clears channelCount and recounts satellites and transponders from the factory tables before
  // anything is appended.
  s.channelCount = 0;
  recountSatellites();
  recountTransponders();
  VRX_SortSatellites();

  int satelliteSlots[d::kDefaultServiceSatellites.size()];
  for (size_t i = 0; i < d::kDefaultServiceSatellites.size(); ++i) {
    const d::DefaultServiceSatellite& sat = d::kDefaultServiceSatellites[i];
    // A satellite's slot is taken as the count before its append; the LNB call and the
    // transponders referring to this list entry both use it.
    satelliteSlots[i] = s.satelliteCount;
    VRX_AppendSatellite(0, sat.name);
    VRX_SetSatelliteLnb(satelliteSlots[i], sat.lowFrequency, sat.highFrequency, sat.lowFlag, sat.highFlag, sat.b,
                        sat.c, sat.d, sat.e, sat.f, sat.a, sat.g, 1);
  }

  int transponderSlots[d::kDefaultServiceTransponders.size()];
  for (size_t i = 0; i < d::kDefaultServiceTransponders.size(); ++i) {
    const d::DefaultServiceTransponder& tp = d::kDefaultServiceTransponders[i];
    // The returned slot, or -1, is kept so that channels can refer to this transponder by its list
    // index.
    transponderSlots[i] = VRX_AddTransponder(
        VRX_TransponderArgs{satelliteSlots[tp.satellite], tp.frequency, tp.polarisation, tp.symbolRate, 0});
  }

  for (const d::DefaultServiceChannel& ch : d::kDefaultServiceChannels)
    VRX_AddChannel(satelliteSlots[ch.satellite], transponderSlots[ch.transponder], ch.name, ch.videoPid,
                   ch.audioPid, ch.pcrPid, ch.serviceType, ch.serviceId, 0, 0, d::kDefaultServiceNetworkName, 1);

  // Channel 0 becomes current and is written to the settings before the commit; byte2 is then
  // cleared in EEPROM.
  setCurrentChannel(0);
  VRX_CommitDatabase();
  writeSettingsField(settings_rec::byte2, 0);
  return 0;
}

}  // namespace vrx
