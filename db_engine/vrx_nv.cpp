/*
 * Models the receiver's non-volatile memory as two process-wide byte images, flash and EEPROM,
 * held in one static built on first use, and maps region ids onto offsets inside them.
 * VRX_RegisterNvRegions walks the fixed region table once, giving each region the next free offset
 * within its own image type. findRegion then resolves ids by a linear search over the registered
 * list. Reads and writes go through locate, which checks the range against the end of the region's
 * image before copying. resetNvMemory zeroes both images and drops the registrations, so regions
 * must be registered again before any access can succeed.
 */
#include "db_engine/vrx_nv.h"

#include <array>
#include <cstring>
#include <vector>

namespace vrx {

namespace {

// Static description of one region; its offset is not stored here but assigned when the table is
// registered.
struct RegionEntry {
  uint32_t id;
  uint32_t size;
  RegionType type;
};

// Registration order fixes every offset: a region starts where the regions
// of the same type registered before it end.
constexpr std::array<RegionEntry, 15> kRegionTable{{
    {kRegionEepromSpare, 128, RegionType::Eeprom},
    {kRegionBlockA, 128, RegionType::Eeprom},
    {kRegionSettings, 256, RegionType::Eeprom},
    {kRegionBlockB, 128, RegionType::Eeprom},
    {kRegionReceiverRecords, 512, RegionType::Eeprom},
    {kRegionListView, 256, RegionType::Eeprom},
    {kRegionShortRecords, 48, RegionType::Eeprom},
    {kRegionTuning, 36, RegionType::Eeprom},
    {kRegionBlockC, 128, RegionType::Eeprom},
    {kRegionCounter, 64, RegionType::Eeprom},
    {kRegionBackup1, 0x20000, RegionType::Flash},
    {kRegionBackup2, 0x20000, RegionType::Flash},
    {kRegionFlashSpare, 0x10000, RegionType::Flash},
    {kRegionTables, 0x10000, RegionType::Flash},
    {kRegionChannels, 0x30000, RegionType::Flash},
}};

// Both images start zeroed, and regions stays empty until VRX_RegisterNvRegions fills it.
struct NvMemory {
  std::vector<uint8_t> flash = std::vector<uint8_t>(kFlashSize, 0);
  std::array<uint8_t, VRX_EEPROM_SIZE> eeprom{};
  std::vector<RegionInfo> regions;
};

NvMemory& nv() {
  static NvMemory memory;
  return memory;
}

uint32_t imageSize(RegionType type) { return type == RegionType::Flash ? kFlashSize : VRX_EEPROM_SIZE; }

uint8_t* imageOf(RegionType type) {
  return type == RegionType::Flash ? nv().flash.data() : nv().eeprom.data();
}

// The image address of [offset, offset + size) inside the region, or nullptr
// when the region is unknown or the range would leave its image.
uint8_t* locate(uint32_t id, uint32_t offset, uint32_t size) {
  const RegionInfo* region = findRegion(id);
  if (!region) return nullptr;
  // The sum is done in 64 bits so a huge offset cannot wrap past zero and slip under the image
  // size; e.g. EEPROM start 0x700 with size 0x200 ends at 0x900 > 2048 and is refused.
  const uint64_t start = uint64_t(region->offset) + offset;
  if (start + size > imageSize(region->type)) return nullptr;
  return imageOf(region->type) + start;
}

}  // namespace

const RegionInfo* findRegion(uint32_t id) {
  for (const RegionInfo& region : nv().regions)
    if (region.id == id) return &region;
  return nullptr;
}

void resetNvMemory() {
  NvMemory& memory = nv();
  std::fill(memory.flash.begin(), memory.flash.end(), 0);
  memory.eeprom.fill(0);
  memory.regions.clear();
}

void VRX_RegisterNvRegions() {
  auto& regions = nv().regions;
  // A non-empty list means registration already ran, so repeat calls are no-ops; after
  // resetNvMemory the list is empty and registration happens afresh.
  if (!regions.empty()) return;
  // One running offset per image, indexed by the RegionType value. EEPROM regions land at 0, 128,
  // 256, 512, 640, 1152, 1408, 1456, 1492, 1620; flash regions at 0, 0x20000, 0x40000, 0x50000,
  // 0x60000, ending at 0x90000.
  uint32_t next[2] = {0, 0};
  for (const RegionEntry& entry : kRegionTable) {
    uint32_t& offset = next[uint32_t(entry.type)];
    regions.push_back(RegionInfo{entry.id, entry.size, entry.type, offset});
    offset += entry.size;
  }
}

bool VRX_NvRegionsRegistered() { return !vrx::nv().regions.empty(); }

int32_t VRX_NvRead(uint32_t regionId, uint32_t offset, uint32_t size, void* destination) {
  const uint8_t* from = vrx::locate(regionId, offset, size);
  if (!from) return 0;
  // A zero-length request succeeds whenever locate accepts the region and never touches the
  // caller's buffer.
  if (size) std::memcpy(destination, from, size);
  return 1;
}

int32_t VRX_NvWrite(uint32_t regionId, uint32_t offset, uint32_t size, const void* source) {
  uint8_t* to = vrx::locate(regionId, offset, size);
  if (!to) return 0;
  if (size) std::memcpy(to, source, size);
  return 1;
}

// The flash vector is only filled, never resized, in this code, so the returned pointer stays the
// same across resetNvMemory.
uint8_t* VRX_GetFlashImage() { return vrx::nv().flash.data(); }
uint8_t* VRX_GetEepromImage() { return vrx::nv().eeprom.data(); }

}  // namespace vrx
