#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "db_engine/diagnostics.h"
#include "db_engine/file_conversion.h"

namespace vrx {

namespace {

using vrx::dbfile::Direction;

struct FieldCase {
  const char* name;
  const vrx::dbfile::ConversionMap* map;
  size_t offset;                // where the bytes below sit in the record
  std::vector<uint8_t> memory;  // memory form
  std::vector<uint8_t> file;    // file form
};

// Known file bytes for known field values, checked in both directions.
const FieldCase kFieldCases[] = {
    // tv, in_use and locked set: file bit 6, 5 and 4.
    {"channel flags", &vrx::dbfile::kChannelMap, 20, {0x0E}, {0x70}},
    {"channel added and mode mask", &vrx::dbfile::kChannelMap, 20, {0x41}, {0x81}},
    // video PID 0x1FFF with service type 1: file word 8 x PID + type.
    {"channel video PID", &vrx::dbfile::kChannelMap, 26, {0xFF, 0x3F}, {0xFF, 0xF9}},
    // transponder word: 4096 x (4-bit field 7) + slot 300.
    {"channel transponder", &vrx::dbfile::kChannelMap, 24, {0xC7, 0x12}, {0x71, 0x2C}},
    {"channel satellite and scrambled", &vrx::dbfile::kChannelMap, 21, {0x85}, {0x0B}},
    {"channel service id", &vrx::dbfile::kChannelMap, 34, {0x34, 0x12}, {0x12, 0x34}},
    {"satellite orbit 192", &vrx::dbfile::kSatelliteMap, 12, {0xC0, 0x00}, {0x00, 0xC0}},
    // frequency word = 2 x frequency + flag.
    {"satellite low LO 9750", &vrx::dbfile::kSatelliteMap, 22, {0x16, 0x26}, {0x4C, 0x2C}},
    {"satellite high LO 10600", &vrx::dbfile::kSatelliteMap, 24, {0x68, 0x29}, {0x52, 0xD0}},
    {"satellite LO flag", &vrx::dbfile::kSatelliteMap, 28, {0x00, 0x80}, {0x00, 0x01}},
    {"satellite tuner 2", &vrx::dbfile::kSatelliteMap, 16, {0x02}, {0x40}},
    {"transponder frequency", &vrx::dbfile::kTransponderMap, 0, {0x30, 0x00, 0xB5, 0x00}, {0x00, 0xB5, 0x00, 0x30}},
    // valid is file bit 7, polarisation file bit 4, the 3-bit field the low bits.
    {"transponder flags", &vrx::dbfile::kTransponderMap, 7, {0xA9}, {0x95}},
    {"favourite last entry", &vrx::dbfile::kFavouriteMap, 510, {0x33, 0x13}, {0x13, 0x33}},
    {"settings current TV channel", &vrx::dbfile::kSettingsMap, 40, {0x01, 0x02}, {0x02, 0x01}},
    {"settings 32-bit value", &vrx::dbfile::kSettingsMap, 156, {1, 2, 3, 4}, {4, 3, 2, 1}},
    {"block A group 1 fields", &vrx::dbfile::kBlockAMap, 103, {0x35}, {0x56}},
    {"block A last value", &vrx::dbfile::kBlockAMap, 124, {1, 2, 3, 4}, {4, 3, 2, 1}},
    {"12-byte record nibbles", &vrx::dbfile::kRecord12Map, 1, {0x2A}, {0xA2}},
    {"tuning flags", &vrx::dbfile::kTuningMap, 16, {0x01}, {0x80}},
};

TEST(FileConversion, MovesKnownFieldsBothWays) {
  for (const auto& c : kFieldCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> memory(c.map->recordSize, 0);
    std::copy(c.memory.begin(), c.memory.end(), memory.begin() + c.offset);
    std::vector<uint8_t> file(memory.size());
    vrx::dbfile::convertRecords(*c.map, memory.data(), file.data(), memory.size(), Direction::MemoryToFile);
    EXPECT_THAT(std::vector<uint8_t>(file.begin() + c.offset, file.begin() + c.offset + c.file.size()),
                testing::ElementsAreArray(c.file));

    std::vector<uint8_t> back(file.size());
    vrx::dbfile::convertRecords(*c.map, file.data(), back.data(), file.size(), Direction::FileToMemory);
    EXPECT_EQ(back, memory);
  }
}

TEST(FileConversion, ConvertsEveryRecordAndCopiesTablePadding) {
  // Three channel records plus padding: the last whole record is converted,
  // the padding is copied.
  std::vector<uint8_t> memory(3 * 40 + 8, 0x11);
  memory[2 * 40 + 20] = 0x0E;
  std::vector<uint8_t> file(memory.size());
  vrx::dbfile::convertRecords(vrx::dbfile::kChannelMap, memory.data(), file.data(), memory.size(), Direction::MemoryToFile);
  EXPECT_EQ(file[2 * 40 + 20], 0x70);
  EXPECT_EQ(std::vector<uint8_t>(file.end() - 8, file.end()), std::vector<uint8_t>(8, 0x11));
}

TEST(FileConversion, ReportsAWidthListThatDoesNotFillItsByte) {
  constexpr vrx::dbfile::ConversionItem items[] = {{vrx::dbfile::ConversionItem::Kind::ByteFields, 0, {3, 3}}};
  const vrx::dbfile::ConversionMap bad{"bad", 1, items};
  uint8_t value = 0b00'101'011;  // fields 3 and 5 in memory
  std::string shown;
  const auto previous = vrx::setDiagnosticSink([&shown](std::string_view text) { shown += text; });
  vrx::dbfile::convertRecords(bad, &value, &value, 1, Direction::MemoryToFile);
  vrx::setDiagnosticSink(previous);
  EXPECT_EQ(shown, "bit_length error 6\n");
  // The two fields that fit are still moved to the top of the byte.
  EXPECT_EQ(value, 0b011'101'00);
}

std::vector<uint8_t> randomBytes(std::mt19937& rng, size_t size) {
  std::vector<uint8_t> out(size);
  for (auto& b : out) b = uint8_t(rng());
  return out;
}

// Writes a whole file from the images the way a save does, area by area.
std::vector<uint8_t> imagesToFile(const std::vector<uint8_t>& flash, const std::vector<uint8_t>& eeprom) {
  std::vector<uint8_t> file(vrx::dbfile::kFileSize, 0);
  for (const auto& area : vrx::dbfile::fileLayout()) {
    vrx::dbfile::areaToFile(area, flash.data(), eeprom.data(), file.data() + area.fileOffset);
  }
  return file;
}

TEST(FileConversion, FileToMemoryToFileGivesTheSameBytesForRandomImages) {
  std::mt19937 rng(20261211);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const auto file = randomBytes(rng, vrx::dbfile::kFileSize);
    std::vector<uint8_t> flash(0x200000, 0xFF);
    std::vector<uint8_t> eeprom(vrx::dbfile::kEepromSize, 0xFF);
    vrx::dbfile::fileToImages(std::span<const uint8_t, vrx::dbfile::kFileSize>(file.data(), vrx::dbfile::kFileSize), flash.data(),
                         eeprom.data());
    // The file's EEPROM part goes into both images: the mirror keeps it raw.
    EXPECT_TRUE(std::equal(file.begin() + 0xE000, file.begin() + 0xE800, flash.begin() + 0x5E000));
    EXPECT_NE(std::vector<uint8_t>(eeprom.begin() + 256, eeprom.begin() + 512),
              std::vector<uint8_t>(file.begin() + 0xE100, file.begin() + 0xE200));
    EXPECT_TRUE(imagesToFile(flash, eeprom) == file);
  }
}

}  // namespace

}  // namespace vrx
