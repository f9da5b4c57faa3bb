// Memory form of the engine's records: little-endian integers, bit-fields
// packed from the least significant bit. Each record's fields are listed once
// below as {byte offset, unit bytes, first bit, width}; getField and setField
// are the only code that interprets them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"

namespace vrx {

// One field: `width` bits from bit `bit` of the little-endian unit of
// `unitBytes` bytes (1, 2 or 4) starting at byte `offset` of the record.
struct Field {
  uint16_t offset;
  uint8_t unitBytes;
  uint8_t bit;
  uint8_t width;
};

// Inline: every table scan of the engine reads its records through these.
inline uint32_t loadFieldUnit(const uint8_t* p, uint8_t unitBytes) {
  switch (unitBytes) {
    case 1: return p[0];
    case 2: return common::bytes::loadLe16(p);
    default: return common::bytes::loadLe32(p);
  }
}

inline void storeFieldUnit(uint8_t* p, uint8_t unitBytes, uint32_t value) {
  switch (unitBytes) {
    case 1: p[0] = uint8_t(value); break;
    case 2: common::bytes::storeLe16(p, uint16_t(value)); break;
    default: common::bytes::storeLe32(p, value); break;
  }
}

inline uint32_t fieldMask(uint8_t width) { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u); }

inline uint32_t getField(const uint8_t* record, Field field) {
  return (loadFieldUnit(record + field.offset, field.unitBytes) >> field.bit) & fieldMask(field.width);
}

// Stores the low `width` bits of value; the other bits of the unit are kept.
inline void setField(uint8_t* record, Field field, uint32_t value) {
  uint8_t* unit = record + field.offset;
  const uint32_t mask = fieldMask(field.width) << field.bit;
  const uint32_t merged = (loadFieldUnit(unit, field.unitBytes) & ~mask) | ((value << field.bit) & mask);
  storeFieldUnit(unit, field.unitBytes, merged);
}

// A NUL-terminated text of at most size - 1 characters at the start of a
// record (or at offset); reading never runs past size bytes.
struct TextField {
  uint16_t offset;
  uint16_t size;
};
std::string getText(const uint8_t* record, TextField field);
// Copies at most maxChars characters of text and terminates them with NUL;
// the rest of the field is left as it was.
void setText(uint8_t* record, TextField field, std::string_view text, size_t maxChars);

// ---- table geometry -------------------------------------------------------

inline constexpr int kMaxSatellites = 98;       // limit for additions
inline constexpr int kSatelliteSlots = 128;     // slots of the stored table
inline constexpr int kScannedSatelliteSlots = 100;
inline constexpr int kSmatvSlot = 99;
inline constexpr int kTransponderSlots = 1365;
inline constexpr int kChannelSlots = 4915;
inline constexpr int kNetworkSlots = 255;
inline constexpr int kFavouriteGroups = 32;      // kind x 8 + group
inline constexpr int kFavouriteKinds = 4;
inline constexpr int kGroupsPerKind = 8;
inline constexpr int kFavouriteEntries = 248;
inline constexpr int kListViewRecords = 8;

inline constexpr size_t kSatRecSize = 32;
inline constexpr size_t kTpRecSize = 24;
inline constexpr size_t kChRecSize = 40;
inline constexpr size_t kNetNameRecSize = 16;
inline constexpr size_t kFavGroupRecSize = 512;
inline constexpr size_t kSysSettingRecSize = 256;
inline constexpr size_t kListViewRecSize = 32;

// Offsets inside flash region 0xf0004000 and sizes of the stored tables.
inline constexpr uint32_t kTpTableOffset = 0x0000, kTpTableBytes = 0x8000;
inline constexpr uint32_t kSatTableOffset = 0x8000, kSatTableBytes = 0x1000;
inline constexpr uint32_t kNetTableOffset = 0x9000, kNetTableBytes = 0x1000;
inline constexpr uint32_t kFavTableOffset = 0xA000, kFavTableBytes = 0x4000;
inline constexpr uint32_t kEepromMirrorOffset = 0xE000, kEepromMirrorBytes = 0x800;
inline constexpr uint32_t kTablesRegionBytes = 0x10000;
inline constexpr uint32_t kChannelRegionBytes = 0x30000;
// The heap channel table: the region plus 32 spare bytes.
inline constexpr size_t kChannelTableBytes = kChannelRegionBytes + 32;

// ---- SAT_REC (32 bytes) ---------------------------------------------------

struct LnbSetFields {
  Field settingA, settingB, settingC, settingD, settingE, settingF;
  Field lowFrequency, lowFlag, highFrequency, highFlag;
};

namespace sat_rec {
inline constexpr TextField name{0, 12};
inline constexpr Field orbit{12, 2, 0, 16};
inline constexpr Field defaultTp{14, 1, 0, 8};
inline constexpr Field valid{15, 1, 0, 1};
inline constexpr Field hasServices{15, 1, 3, 1};
inline constexpr Field tuner{16, 1, 0, 3};
inline constexpr Field set2Tuner{19, 1, 0, 3};  // not read by the engine
inline constexpr Field flagG{21, 1, 7, 1};
inline constexpr LnbSetFields lnbSet1{
    {16, 1, 3, 5}, {17, 1, 0, 4}, {17, 1, 4, 4}, {18, 1, 0, 3}, {18, 1, 3, 3}, {18, 1, 6, 1},
    {22, 2, 0, 15}, {22, 2, 15, 1}, {24, 2, 0, 15}, {24, 2, 15, 1}};
inline constexpr LnbSetFields lnbSet2{
    {19, 1, 3, 5}, {20, 1, 0, 4}, {20, 1, 4, 4}, {21, 1, 0, 3}, {21, 1, 3, 3}, {21, 1, 6, 1},
    {26, 2, 0, 15}, {26, 2, 15, 1}, {28, 2, 0, 15}, {28, 2, 15, 1}};
}  // namespace sat_rec

// ---- TP_REC (24 bytes) ----------------------------------------------------

namespace tp_rec {
inline constexpr Field frequency{0, 4, 0, 32};  // kHz
inline constexpr Field symbolRate{4, 2, 0, 16};  // kS/s
inline constexpr Field satellite{6, 1, 0, 8};
inline constexpr Field valid{7, 1, 0, 1};
inline constexpr Field hasServices{7, 1, 2, 1};
inline constexpr Field polarisation{7, 1, 3, 1};  // 1 horizontal
inline constexpr Field origin{7, 1, 5, 3};        // 5 for the built-in list
inline constexpr Field modulation{8, 1, 0, 8};
inline constexpr Field extraWord[4] = {{16, 2, 0, 16}, {18, 2, 0, 16}, {20, 2, 0, 16}, {22, 2, 0, 16}};
}  // namespace tp_rec

// ---- CH_REC (40 bytes) ----------------------------------------------------

namespace ch_rec {
inline constexpr TextField name{0, 20};
inline constexpr Field added{20, 1, 0, 1};
inline constexpr Field tv{20, 1, 1, 1};
inline constexpr Field inUse{20, 1, 2, 1};
inline constexpr Field locked{20, 1, 3, 1};
inline constexpr Field skipped{20, 1, 4, 1};
inline constexpr Field refreshed{20, 1, 5, 1};
inline constexpr Field modeMask{20, 1, 6, 2};
inline constexpr Field satellite{21, 1, 0, 7};
inline constexpr Field scrambled{21, 1, 7, 1};
inline constexpr Field favourites{22, 1, 0, 8};
inline constexpr Field byte23Low{23, 1, 0, 3};
inline constexpr Field audioFixed{23, 1, 3, 1};
inline constexpr Field byte23High{23, 1, 4, 4};
inline constexpr Field tpNibble{24, 2, 0, 4};  // 7 on creation
inline constexpr Field transponder{24, 2, 4, 12};
inline constexpr Field videoPid{26, 2, 0, 13};
inline constexpr Field serviceType{26, 2, 13, 3};
inline constexpr Field audioPid{28, 2, 0, 13};
inline constexpr Field audioBit13{28, 2, 13, 1};
inline constexpr Field audioTopBits{28, 2, 14, 2};
inline constexpr Field pcrPid{30, 2, 0, 13};
inline constexpr Field pcrTopBits{30, 2, 13, 3};
inline constexpr Field casMask{32, 2, 0, 16};
inline constexpr Field serviceId{34, 2, 0, 16};
inline constexpr Field network{36, 1, 0, 8};
inline constexpr Field byte37Low{37, 1, 0, 7};
inline constexpr Field byte37Bit7{37, 1, 7, 1};
inline constexpr Field extraPid{38, 2, 0, 13};
inline constexpr Field extraPidTopBits{38, 2, 13, 3};
}  // namespace ch_rec

// ---- NET_NAME_REC (16 bytes) ----------------------------------------------

namespace net_rec {
inline constexpr TextField name{0, 16};
inline constexpr size_t kMaxNameChars = 15;
}  // namespace net_rec

// ---- FAV_GROUP_REC (512 bytes) --------------------------------------------

namespace fav_rec {
inline constexpr size_t kNameBytes = 15;
inline constexpr Field groupFlag{15, 1, 0, 1};
inline constexpr uint16_t kEntriesOffset = 16;
inline constexpr uint16_t kEmptyEntry = 0xFFFF;
inline constexpr Field entry(int index) { return Field{uint16_t(kEntriesOffset + 2 * index), 2, 0, 16}; }
}  // namespace fav_rec

// ---- SYS_SETTING_REC (256 bytes, EEPROM region 0xe0003000) ------------------

namespace settings_rec {
inline constexpr Field databaseMark{0, 1, 0, 8};  // 5 = initialised
inline constexpr Field byte2{2, 1, 0, 8};
inline constexpr Field language(int index) { return Field{uint16_t(3 + index), 1, 0, 8}; }  // 0..4
inline constexpr int kLanguages = 5;
inline constexpr Field secondDatabaseMark{16, 1, 0, 8};
inline constexpr Field currentTvSatellite{39, 1, 0, 8};
inline constexpr Field currentTvChannel{40, 2, 0, 16};
inline constexpr Field byte42{42, 1, 0, 8};
inline constexpr Field currentRadioChannel{116, 2, 0, 16};
inline constexpr Field currentRadioSatellite{118, 1, 0, 8};
inline constexpr Field numberBySatellite{196, 1, 0, 8};
inline constexpr Field wideTolerance{197, 1, 0, 8};
inline constexpr Field satSortMode{254, 1, 0, 8};
inline constexpr uint8_t kInitialisedMark = 5;
}  // namespace settings_rec

// ---- list-view settings record (32 bytes, EEPROM region 0xe0006000) --------

namespace listview_rec {
inline constexpr Field kind{0, 1, 0, 8};
inline constexpr Field favouriteMask{1, 1, 0, 8};
inline constexpr Field casFilter{2, 2, 0, 16};
inline constexpr Field networkFilter{4, 2, 0, 16};
inline constexpr Field transponderFilter{6, 2, 0, 16};
inline constexpr Field satelliteFilter{8, 1, 0, 8};
inline constexpr Field sortType{9, 1, 0, 8};
inline constexpr Field modeFilter{10, 1, 0, 8};
inline constexpr Field addedFilter{11, 1, 0, 8};
inline constexpr Field lockFilter{12, 1, 0, 8};
inline constexpr Field skipFilter{14, 1, 0, 8};
inline constexpr TextField namePattern{16, 16};
inline constexpr Field namePatternFirstByte{16, 1, 0, 8};
inline constexpr uint8_t kMaxSortType = 19;
// A record the service list can use: sort type at most 19 and a pattern.
bool isValid(const uint8_t* record);
}  // namespace listview_rec

}  // namespace vrx
