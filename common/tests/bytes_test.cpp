/*
 * Checks the 16- and 32-bit little- and big-endian loads and stores of common::bytes against
 * hand-written byte sequences, and the in-place swaps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/bytes.h"

namespace {

struct Case {
  const char* name;
  int bits;
  bool bigEndian;
  uint32_t value;
  std::vector<uint8_t> stored;
};

const Case kCases[] = {
    {"le16", 16, false, 0x1234, {0x34, 0x12}},
    {"be16", 16, true, 0x1234, {0x12, 0x34}},
    {"le16 top bit", 16, false, 0x8001, {0x01, 0x80}},
    {"le32", 32, false, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
    {"be32", 32, true, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
    {"be32 top bit", 32, true, 0xFF000001, {0xFF, 0x00, 0x00, 0x01}},
};

TEST(Bytes, LoadsAndStoresMatchHandWrittenBytes) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The buffer is prefilled with 0xAA, so a store that leaves any byte unwritten fails the
    // comparison at the end.
    std::vector<uint8_t> buf(c.stored.size(), 0xAA);
    if (c.bits == 16) {
      c.bigEndian ? common::bytes::storeBe16(buf.data(), uint16_t(c.value)) : common::bytes::storeLe16(buf.data(), uint16_t(c.value));
      // The load reads the hand-written bytes, not buf, so a load and a store that are wrong in
      // the same way cannot hide each other.
      EXPECT_EQ(c.bigEndian ? common::bytes::loadBe16(c.stored.data()) : common::bytes::loadLe16(c.stored.data()), c.value);
    } else {
      c.bigEndian ? common::bytes::storeBe32(buf.data(), c.value) : common::bytes::storeLe32(buf.data(), c.value);
      EXPECT_EQ(c.bigEndian ? common::bytes::loadBe32(c.stored.data()) : common::bytes::loadLe32(c.stored.data()), c.value);
    }
    EXPECT_EQ(buf, c.stored);
  }
}

TEST(Bytes, SwapReversesInPlace) {
  uint8_t b[4] = {1, 2, 3, 4};
  common::bytes::swap32(b);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{4, 3, 2, 1}));
  // After swap32 the array is {4,3,2,1}; swap16 at b + 1 reverses only its middle two bytes,
  // giving {4,2,3,1}.
  common::bytes::swap16(b + 1);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{4, 2, 3, 1}));
}

}  // namespace
