#include <gtest/gtest.h>

#include <vector>

#include "common/bitfields.h"

namespace {

struct Case {
  const char* name;
  std::vector<uint8_t> widths;
  int unitBits;
  uint32_t memory;
  uint32_t file;
};

// Each row is checked in both directions.
const Case kCases[] = {
    // Flag byte of a channel: first field lowest in memory, highest in the file.
    // tv (bit 1), in_use (bit 2), locked (bit 3) -> file bits 6, 5, 4.
    {"seven flags", {1, 1, 1, 1, 1, 1, 2}, 8, 0x0E, 0x70},
    {"two-bit field last", {1, 1, 1, 1, 1, 1, 2}, 8, 0xC0, 0x03},
    {"3,5", {3, 5}, 8, 0b11111'101, 0b101'11111},
    {"4,4 swaps nibbles", {4, 4}, 8, 0x2A, 0xA2},
    {"whole byte", {8}, 8, 0x5C, 0x5C},
    // Video PID word: 13-bit PID first, 3-bit service type.
    {"13,3", {13, 3}, 16, 0x1FFF | (1u << 13), 0xFFF9},
    {"15,1 frequency and flag", {15, 1}, 16, 9750, 19500},
    {"4,12", {4, 12}, 16, 0x0123, (0x3u << 12) | 0x012},
};

TEST(BitFields, MovesFieldsBetweenFormsBothWays) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const common::bitfields::Layout layout{c.widths, c.unitBits};
    const auto toFile = common::bitfields::memoryToFile(c.memory, layout);
    EXPECT_TRUE(toFile.layoutValid);
    EXPECT_EQ(toFile.value, c.file);
    EXPECT_EQ(common::bitfields::fileToMemory(c.file, layout).value, c.memory);
  }
}

TEST(BitFields, EveryByteSurvivesARoundTrip) {
  const std::vector<uint8_t> widths{3, 3, 1, 1};
  const common::bitfields::Layout layout{widths, 8};
  for (uint32_t v = 0; v < 256; ++v)
    EXPECT_EQ(common::bitfields::fileToMemory(common::bitfields::memoryToFile(v, layout).value, layout).value, v);
}

TEST(BitFields, ReportsWidthListsThatDoNotFillTheUnit) {
  struct Bad {
    std::vector<uint8_t> widths;
    int unitBits;
    int sum;
    uint32_t memory;
    uint32_t file;  // what can be moved
  };
  const Bad bad[] = {
      {{}, 8, 0, 0xFF, 0x00},
      {{3, 4}, 8, 7, 0x7F, 0b111'1111'0},  // fields fit: both moved, lowest file bit stays clear
      {{4, 4, 4}, 8, 12, 0xFF, 0xFF},      // third field lies outside the byte: dropped
      {{15}, 16, 15, 0x7FFF, 0xFFFE},
  };
  for (const auto& b : bad) {
    const common::bitfields::Layout layout{b.widths, b.unitBits};
    const auto moved = common::bitfields::memoryToFile(b.memory, layout);
    EXPECT_FALSE(moved.layoutValid);
    EXPECT_EQ(moved.widthSum, b.sum);
    EXPECT_EQ(moved.value, b.file);
  }
}

TEST(BitFields, ReadsOneFieldOfAMemoryValue) {
  const std::vector<uint8_t> widths{7, 1};
  const common::bitfields::Layout layout{widths, 8};
  EXPECT_EQ(common::bitfields::fieldOfMemory(0x85, layout, 0), 0x05u);
  EXPECT_EQ(common::bitfields::fieldOfMemory(0x85, layout, 1), 1u);
  EXPECT_EQ(common::bitfields::fieldOfMemory(0x85, layout, 2), 0u);
}

}  // namespace
