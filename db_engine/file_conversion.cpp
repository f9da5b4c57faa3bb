/*
 * Converts the database file's big-endian form to and from the engine's little-endian memory
 * images. Each ConversionMap describes one fixed-size record: the offsets to byte-swap, and the
 * bytes or words whose bit-fields must be moved. convertRecords applies a map to every whole
 * record of an area. kFileLayout ties each range of the file to a place in the flash or EEPROM
 * image and to its map, or to none for bytes copied unchanged. fileToImages walks that layout on
 * load, and areaToFile produces one area's file bytes at a time.
 */
#include "db_engine/file_conversion.h"

#include <cstring>
#include <string>

#include "common/bitfields.h"
#include "common/bytes.h"
#include "db_engine/diagnostics.h"

namespace vrx {

namespace dbfile {

namespace {

using Kind = ConversionItem::Kind;

constexpr ConversionItem swap16(uint16_t offset) { return {Kind::Swap16, offset}; }
constexpr ConversionItem swap32(uint16_t offset) { return {Kind::Swap32, offset}; }
// The widths of one item must add up to the unit: 8 for ByteFields, as in {3, 5}, and 16 for
// WordFields, as in {15, 1}.
constexpr ConversionItem byteFields(uint16_t offset, std::initializer_list<uint8_t> widths) {
  return {Kind::ByteFields, offset, widths};
}
constexpr ConversionItem wordFields(uint16_t offset, std::initializer_list<uint8_t> widths) {
  return {Kind::WordFields, offset, widths};
}

// Field widths are listed from the lowest memory bits, in the order the
// memory form declares the fields.

constexpr ConversionItem kTransponderItems[] = {
    swap32(0),  swap16(4),  byteFields(7, {1, 1, 1, 1, 1, 3}),
    swap16(10), swap16(14), swap16(16),
    swap16(18), swap16(20), swap16(22),
};

// Bytes 0..11 hold the name and are copied unchanged. The orbit word at 12 is swapped, and bytes
// 15..31 carry packed fields.
constexpr ConversionItem kSatelliteItems[] = {
    swap16(12),
    byteFields(15, {1, 1, 1, 1, 1, 1, 1, 1}),
    byteFields(16, {3, 5}),
    byteFields(17, {4, 4}),
    byteFields(18, {3, 3, 1, 1}),
    byteFields(19, {3, 5}),
    byteFields(20, {4, 4}),
    byteFields(21, {3, 3, 1, 1}),
    wordFields(22, {15, 1}),
    wordFields(24, {15, 1}),
    wordFields(26, {15, 1}),
    wordFields(28, {15, 1}),
    byteFields(30, {2, 2, 4}),
    byteFields(31, {2, 2, 4}),
};

// The 248 channel entries of a favourite group follow its 16-byte header.
constexpr auto kFavouriteItems = [] {
  // The header's flag byte at 15 comes first, then one swap per entry at 16 + 2 × i. The last
  // entry, i = 247, covers bytes 510..511, so the items fill the 512-byte record exactly.
  std::array<ConversionItem, 1 + 248> items{byteFields(15, {1, 1, 1, 5})};
  for (uint16_t i = 0; i < 248; ++i) items[1 + i] = swap16(uint16_t(16 + 2 * i));
  return items;
}();

// Offsets not listed here, including the first 20 bytes, are copied without any change of byte
// order.
constexpr ConversionItem kChannelItems[] = {
    byteFields(20, {1, 1, 1, 1, 1, 1, 2}),
    byteFields(21, {7, 1}),
    byteFields(23, {3, 1, 4}),
    wordFields(24, {4, 12}),
    wordFields(26, {13, 3}),
    wordFields(28, {13, 1, 2}),
    wordFields(30, {13, 3}),
    swap16(32),
    swap16(34),
    byteFields(37, {7, 1}),
    wordFields(38, {13, 3}),
};

// Block A holds two full 28-byte groups from offset 64; of a third group
// only the two 32-bit values fit in the block.
constexpr ConversionItem kBlockAItems[] = {
    swap16(0),  swap16(2),  swap16(4),  swap16(6),  swap32(8), swap16(16),
    // group 0
    swap32(64), swap32(68), swap16(72),
    byteFields(74, {7, 1}), byteFields(75, {4, 3, 1}), byteFields(77, {1, 1, 1, 1, 4}),
    // group 1
    swap32(92), swap32(96), swap16(100),
    byteFields(102, {7, 1}), byteFields(103, {4, 3, 1}), byteFields(105, {1, 1, 1, 1, 4}),
    // group 2, cut off by the end of the block
    swap32(120), swap32(124),
};

// Among these are the 16-bit TV channel at 40 and radio channel at 116 that the engine reads. No
// two items overlap, so their order does not matter.
constexpr ConversionItem kSettingsItems[] = {
    swap16(8),   swap16(28),  swap16(32),  swap16(34),  swap16(36),  swap16(40),  swap16(44),  swap16(58),
    swap16(60),  swap16(62),  swap16(74),  swap16(76),  swap16(82),  swap16(84),  swap16(86),  swap16(88),
    swap16(98),  swap16(100), swap16(102), swap16(104), swap16(112), swap16(114), swap16(116), swap16(142),
    swap16(160), swap16(162), swap16(164), swap16(192), swap16(194), swap32(156),
};

// The 0x200-byte area at 0xE280 holds 16 of these records, and the 0x100-byte area at 0xE480 holds
// 8 records of the second map.
constexpr ConversionItem kRecord32Items1[] = {swap16(0), swap16(2), swap16(4), swap16(6), swap16(8)};

constexpr ConversionItem kRecord32Items2[] = {swap16(2), swap16(4), swap16(6)};

// The 0x30-byte area holds 4 of these records. The tuning area is exactly one 36-byte record.
constexpr ConversionItem kRecord12Items[] = {byteFields(1, {4, 4}), swap16(8)};

constexpr ConversionItem kTuningItems[] = {
    swap32(0),  swap16(4),  swap16(10), swap16(12), swap16(14), byteFields(16, {1, 1, 1, 1, 1, 3}),
    swap16(24), swap16(26), swap16(28),
};

// Moves the bit-fields of one byte or word value; reports a width list that
// does not fill the unit.
uint32_t moveFields(uint32_t value, const ConversionItem& item, int unitBits, Direction direction) {
  const common::bitfields::Layout layout{std::span<const uint8_t>(item.widths.data(), item.widthCount), unitBits};
  const auto moved = direction == Direction::MemoryToFile ? common::bitfields::memoryToFile(value, layout)
                                                          : common::bitfields::fileToMemory(value, layout);
  // The report gives the sum reached, for example "bit_length error 9" for widths {4, 5} in a
  // byte. The moved value is still returned, so conversion goes on.
  if (!moved.layoutValid) diagnostic("bit_length error " + std::to_string(moved.widthSum) + "\n");
  return moved.value;
}

// On load, the word is read big-endian, its fields are moved, and it is stored little-endian; on
// save, the reverse happens. Both sides therefore handle the same 16-bit value.
void convertWord(const ConversionItem& item, uint8_t* p, Direction direction) {
  if (direction == Direction::FileToMemory) {
    common::bytes::storeLe16(p, uint16_t(moveFields(common::bytes::loadBe16(p), item, 16, direction)));
  } else {
    common::bytes::storeBe16(p, uint16_t(moveFields(common::bytes::loadLe16(p), item, 16, direction)));
  }
}

void convertItem(const ConversionItem& item, uint8_t* record, Direction direction) {
  uint8_t* p = record + item.offset;
  switch (item.kind) {
    // A byte swap undoes itself, so the swap kinds ignore `direction`; only the field kinds depend
    // on it.
    case Kind::Swap16:
      common::bytes::swap16(p);
      break;
    case Kind::Swap32:
      common::bytes::swap32(p);
      break;
    case Kind::ByteFields:
      *p = uint8_t(moveFields(*p, item, 8, direction));
      break;
    case Kind::WordFields:
      convertWord(item, p, direction);
      break;
  }
}

// Areas of the file in file order; the EEPROM image sits at 0xE000.
constexpr FileArea kFileLayout[] = {
    {0x00000, 0x8000, Store::Flash, 0x50000, &kTransponderMap},
    {0x08000, 0x1000, Store::Flash, 0x58000, &kSatelliteMap},
    {0x09000, 0x1000, Store::Flash, 0x59000, nullptr},  // network names are characters
    {0x0A000, 0x4000, Store::Flash, 0x5A000, &kFavouriteMap},
    {0x0E000, 0x0080, Store::Eeprom, 0, nullptr},
    {0x0E080, 0x0080, Store::Eeprom, 128, &kBlockAMap},
    {0x0E100, 0x0100, Store::Eeprom, 256, &kSettingsMap},
    {0x0E200, 0x0080, Store::Eeprom, 512, nullptr},
    {0x0E280, 0x0200, Store::Eeprom, 640, &kRecord32Map1},
    {0x0E480, 0x0100, Store::Eeprom, 1152, &kRecord32Map2},
    {0x0E580, 0x0030, Store::Eeprom, 1408, &kRecord12Map},
    {0x0E5B0, 0x0024, Store::Eeprom, 1456, &kTuningMap},
    {0x0E5D4, 0x022C, Store::Eeprom, 1492, nullptr},
    {0x0E800, 0x1800, Store::Flash, 0x5E800, nullptr},
    {0x10000, 0x30000, Store::Flash, 0x60000, &kChannelMap},
};

}  // namespace

const ConversionMap kTransponderMap{"transponder", 24, kTransponderItems};
const ConversionMap kSatelliteMap{"satellite", 32, kSatelliteItems};
const ConversionMap kFavouriteMap{"favourite", 512, kFavouriteItems};
// The 0x30000-byte channel area gives 196608 / 40 = 4915 whole records.
const ConversionMap kChannelMap{"channel", 40, kChannelItems};
const ConversionMap kBlockAMap{"block A", 128, kBlockAItems};
const ConversionMap kSettingsMap{"settings", 256, kSettingsItems};
const ConversionMap kRecord32Map1{"32-byte record 1", 32, kRecord32Items1};
const ConversionMap kRecord32Map2{"32-byte record 2", 32, kRecord32Items2};
const ConversionMap kRecord12Map{"12-byte record", 12, kRecord12Items};
const ConversionMap kTuningMap{"tuning record", 36, kTuningItems};

void convertRecords(const ConversionMap& map, const uint8_t* src, uint8_t* dst, size_t size, Direction direction) {
  // memmove is used because it stays correct even if the two ranges overlap; when src equals dst,
  // no copy is needed.
  if (src != dst) std::memmove(dst, src, size);
  // A tail shorter than one record, or a map with record size 0, is left as copied. For example,
  // the 0x8000-byte transponder area holds 1365 records of 24 bytes, and its last 8 bytes stay
  // raw.
  const size_t records = map.recordSize == 0 ? 0 : size / map.recordSize;
  for (size_t r = 0; r < records; ++r) {
    uint8_t* record = dst + r * map.recordSize;
    for (const auto& item : map.items) convertItem(item, record, direction);
  }
}

// Exposes the table that fileToImages walks, so loading and saving use one layout.
std::span<const FileArea> fileLayout() { return kFileLayout; }

// The function copies the whole file and its EEPROM part as raw bytes, then copies and converts
// each mapped area from the file into its store.
void fileToImages(std::span<const uint8_t, kFileSize> file, uint8_t* flash, uint8_t* eeprom) {
  // The raw copy leaves the file's EEPROM bytes in the flash image's mirror
  // place as well.
  std::memcpy(flash + kFlashDatabaseStart, file.data(), kFileSize);
  std::memcpy(eeprom, file.data() + kFileEepromOffset, kEepromSize);
  for (const auto& area : kFileLayout) {
    // Unmapped areas get no further work; their bytes are those of the raw copies above.
    if (area.map == nullptr) continue;
    uint8_t* base = area.store == Store::Flash ? flash : eeprom;
    convertRecords(*area.map, file.data() + area.fileOffset, base + area.storeOffset, area.size,
                   Direction::FileToMemory);
  }
}

// `out` must hold area.size bytes. Mapped areas are copied into it and converted there, so the
// images keep their memory form.
void areaToFile(const FileArea& area, const uint8_t* flash, const uint8_t* eeprom, uint8_t* out) {
  const uint8_t* base = area.store == Store::Flash ? flash : eeprom;
  if (area.map == nullptr) {
    std::memcpy(out, base + area.storeOffset, area.size);
  } else {
    convertRecords(*area.map, base + area.storeOffset, out, area.size, Direction::MemoryToFile);
  }
}

}  // namespace dbfile

}  // namespace vrx
