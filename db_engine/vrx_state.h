// The engine's one state for the whole process: working tables, counts, the
// current mode and the RAM copies of the EEPROM regions. Every VRX_ operation
// works on vrx::state(); nothing else owns database content.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "db_engine/vrx_records.h"

namespace vrx {

inline constexpr uint8_t kModeTv = 1;
inline constexpr uint8_t kModeRadio = 2;

struct EngineState {
  // Working tables in their stored layout.
  std::array<uint8_t, kTpTableBytes> transponders{};
  std::array<uint8_t, kSatTableBytes> satellites{};
  std::array<uint8_t, kNetTableBytes> networks{};
  std::array<uint8_t, kFavTableBytes> favourites{};
  std::array<uint8_t, kEepromMirrorBytes> eepromMirror{};
  // Heap channel table (kChannelTableBytes); empty when allocation failed or
  // after VRX_FreeChannelTable.
  std::unique_ptr<uint8_t[]> channels;

  // RAM copies of the EEPROM regions.
  std::array<uint8_t, 128> blockA{};
  std::array<uint8_t, kSysSettingRecSize> settings{};
  std::array<uint8_t, 128> blockB{};
  std::array<uint8_t, 512> receiverRecords{};
  std::array<uint8_t, kListViewRecords * kListViewRecSize> listView{};
  std::array<uint8_t, 48> shortRecords{};
  std::array<uint8_t, 36> tuning{};
  std::array<uint8_t, 128> blockC{};
  uint32_t counter = 0;

  uint8_t satelliteCount = 0;
  uint16_t transponderCount = 0;
  uint16_t channelCount = 0;
  uint16_t networkCount = 0;

  uint8_t mode = kModeTv;
  uint16_t currentChannel = 0;   // of the current mode; 0xFFFF = none
  uint8_t currentSatellite = 0;  // of the current mode
  uint16_t lastChannel = 0xFFFF;  // slot of the last successful channel add
  // The last VRX_LoadDatabase found no database marks and installed the
  // factory database with the default services.
  bool repairedOnLoad = false;
  // The last successful channel add updated an existing channel.
  bool lastAddUpdated = false;
  // Satellite display orders (slots), valid for the first satelliteCount entries.
  std::array<uint8_t, 100> orderByName{};
  std::array<uint8_t, 100> orderByOrbit{};

  // Test hook: the next channel-table allocation fails.
  bool failChannelAllocation = false;

  // Record accessors; the slot must be inside the table (callers check).
  uint8_t* satellite(int slot) { return satellites.data() + slot * kSatRecSize; }
  uint8_t* transponder(int slot) { return transponders.data() + slot * kTpRecSize; }
  uint8_t* channel(int slot) { return channels.get() + slot * kChRecSize; }
  uint8_t* network(int slot) { return networks.data() + slot * kNetNameRecSize; }
  uint8_t* favouriteGroup(int kind, int group) {
    return favourites.data() + (kind * kGroupsPerKind + group) * kFavGroupRecSize;
  }
  uint8_t* listViewRecord(int index) { return listView.data() + index * kListViewRecSize; }
  bool hasChannelTable() const { return channels != nullptr; }
};

EngineState& state();

// Starts from a clean process: fresh engine state, zeroed images, no
// registered regions and a service list that has never been built.
void resetEngineState();

// Allocates the channel table when absent; false (with a diagnostic, see
// diagnostics.h) when that fails.
bool ensureChannelTable();

}  // namespace vrx
