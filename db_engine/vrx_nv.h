// The receiver's non-volatile memory as the engine sees it: a 2 MB flash
// image and a 2048-byte EEPROM image, cut into regions addressed by id.
#pragma once

#include <cstdint>

namespace vrx {

// Bytes of the database part of flash (0x50000..0x8FFFF) and of the EEPROM.
inline constexpr uint32_t VRX_DATABASE_SIZE = 0x40000;
inline constexpr uint32_t VRX_EEPROM_SIZE = 2048;

inline constexpr uint32_t kFlashSize = 2 * 1024 * 1024;
inline constexpr uint32_t kDatabaseFlashOffset = 0x50000;

// Region ids. EEPROM regions first, then flash regions, in registration order.
inline constexpr uint32_t kRegionEepromSpare = 0xe0001000;     // carried through files only
inline constexpr uint32_t kRegionBlockA = 0xe0002000;          // 128-byte receiver block
inline constexpr uint32_t kRegionSettings = 0xe0003000;        // SYS_SETTING_REC
inline constexpr uint32_t kRegionBlockB = 0xe0004000;          // 128-byte receiver block
inline constexpr uint32_t kRegionReceiverRecords = 0xe0005000; // 16 x 32 bytes
inline constexpr uint32_t kRegionListView = 0xe0006000;        // 8 list-view records
inline constexpr uint32_t kRegionShortRecords = 0xe0007000;    // 4 x 12 bytes
inline constexpr uint32_t kRegionTuning = 0xe0007010;          // one 36-byte tuning record
inline constexpr uint32_t kRegionBlockC = 0xe0008000;          // 128-byte receiver block
inline constexpr uint32_t kRegionCounter = 0xe000f000;         // 32-bit counter at its start
inline constexpr uint32_t kRegionBackup1 = 0xf0001000;
inline constexpr uint32_t kRegionBackup2 = 0xf0002000;
inline constexpr uint32_t kRegionFlashSpare = 0xf0003000;
inline constexpr uint32_t kRegionTables = 0xf0004000;          // database tables
inline constexpr uint32_t kRegionChannels = 0xf0005000;        // channel table

enum class RegionType : uint32_t { Eeprom = 0, Flash = 1 };

struct RegionInfo {
  uint32_t id;
  uint32_t size;
  RegionType type;
  uint32_t offset;  // inside its image, valid once registered
};

// The region with that id, or nullptr when it is not registered.
const RegionInfo* findRegion(uint32_t id);

// Forgets the registrations and zeroes both images (a fresh process).
void resetNvMemory();

// Registers the fifteen regions; later calls leave the table as it is.
void VRX_RegisterNvRegions();
// True once VRX_RegisterNvRegions has run.
bool VRX_NvRegionsRegistered();

// Copy size bytes between the region at offset and the caller's buffer.
// 1 when the region exists and the range lies inside its image, else 0
// (nothing copied).
int32_t VRX_NvRead(uint32_t regionId, uint32_t offset, uint32_t size, void* destination);
int32_t VRX_NvWrite(uint32_t regionId, uint32_t offset, uint32_t size, const void* source);

uint8_t* VRX_GetFlashImage();
uint8_t* VRX_GetEepromImage();

}  // namespace vrx
