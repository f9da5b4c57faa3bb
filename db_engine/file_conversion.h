// Conversion between the database file form and the engine's memory form.
//
// The file keeps every record as the receiver stores it: 16- and 32-bit
// integers big-endian, bit-fields packed from the most significant bit. The
// engine keeps them little-endian with bit-fields packed from the least
// significant bit. Each record kind has a conversion map: a table of the
// items that differ between the two forms (byte swaps and bit-field width
// lists); every byte the map does not name is copied. Converting twice gives
// back the original bytes, so one routine serves both directions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace vrx {

namespace dbfile {

enum class Direction { FileToMemory, MemoryToFile };

// One converted item of a record.
struct ConversionItem {
  enum class Kind : uint8_t {
    Swap16,      // reverse the two bytes at offset
    Swap32,      // reverse the four bytes at offset
    ByteFields,  // move the bit-fields of the byte at offset
    WordFields,  // move the bit-fields of the 16-bit word at offset
  };

  Kind kind = Kind::Swap16;
  uint16_t offset = 0;
  uint8_t widthCount = 0;
  std::array<uint8_t, 16> widths{};  // from the lowest memory bits on

  constexpr ConversionItem() = default;
  constexpr ConversionItem(Kind k, uint16_t off) : kind(k), offset(off) {}
  constexpr ConversionItem(Kind k, uint16_t off, std::initializer_list<uint8_t> fieldWidths)
      : kind(k), offset(off) {
    for (uint8_t w : fieldWidths) {
      if (widthCount < widths.size()) widths[widthCount++] = w;
    }
  }
};

// The items of one record kind.
struct ConversionMap {
  const char* name;
  size_t recordSize;
  std::span<const ConversionItem> items;
};

// The record maps of the database file.
extern const ConversionMap kTransponderMap;  // TP_REC, 24 bytes
extern const ConversionMap kSatelliteMap;    // SAT_REC, 32 bytes
extern const ConversionMap kFavouriteMap;    // FAV_GROUP_REC, 512 bytes
extern const ConversionMap kChannelMap;      // CH_REC, 40 bytes
extern const ConversionMap kBlockAMap;       // EEPROM block A, 128 bytes
extern const ConversionMap kSettingsMap;     // SYS_SETTING_REC, 256 bytes
extern const ConversionMap kRecord32Map1;    // EEPROM 32-byte records at 640
extern const ConversionMap kRecord32Map2;    // list-view settings records
extern const ConversionMap kRecord12Map;     // EEPROM 12-byte records
extern const ConversionMap kTuningMap;       // EEPROM tuning record, 36 bytes

// Converts `size` bytes of consecutive records from `src` into `dst` (which
// may be the same buffer). Whole records are converted with the map; bytes
// after the last whole record (table padding) are copied. A width list that
// does not fill its byte or word is reported on standard output as
// "bit_length error <sum>" and converted as far as it goes.
void convertRecords(const ConversionMap& map, const uint8_t* src, uint8_t* dst, size_t size, Direction direction);

// Where an area of the file lives in the engine's images.
enum class Store { Flash, Eeprom };

struct FileArea {
  uint32_t fileOffset;
  uint32_t size;
  Store store;
  uint32_t storeOffset;      // offset in the flash image or the EEPROM image
  const ConversionMap* map;  // nullptr: copied unchanged
};

constexpr size_t kFileSize = 0x40000;         // database part of the flash, 262144 bytes
constexpr uint32_t kFlashDatabaseStart = 0x50000;
constexpr uint32_t kFileEepromOffset = 0xE000;  // where the file keeps the EEPROM image
constexpr size_t kEepromSize = 2048;

// Every area of the file, in file order (which is also the order a save
// writes them in). Together they cover the whole file.
std::span<const FileArea> fileLayout();

// Fills the images from a whole file: the raw copy of the file into the
// flash image's database part and of its EEPROM part into the EEPROM image,
// then every mapped area converted into memory form. `flash` is the whole
// flash image (at least 0x90000 bytes), `eeprom` the 2048-byte EEPROM image.
void fileToImages(std::span<const uint8_t, kFileSize> file, uint8_t* flash, uint8_t* eeprom);

// Converts one area of the images into file form (size bytes into `out`).
void areaToFile(const FileArea& area, const uint8_t* flash, const uint8_t* eeprom, uint8_t* out);

}  // namespace dbfile

}  // namespace vrx
