#include <gtest/gtest.h>

#include <vector>

#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

class NvMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vrx::resetEngineState();
    VRX_RegisterNvRegions();
  }
};

struct RegionPlacement {
  uint32_t id;
  bool flash;
  uint32_t offset;
  uint32_t size;
};

// Writing the first and last byte of each region must land at its place in
// the right image, which pins both the registration order and the sizes.
TEST_F(NvMemoryTest, RegionsLandAtTheirImageOffsets) {
  const RegionPlacement table[] = {
      {0xe0001000, false, 0, 128},       {0xe0002000, false, 128, 128},   {0xe0003000, false, 256, 256},
      {0xe0004000, false, 512, 128},     {0xe0005000, false, 640, 512},   {0xe0006000, false, 1152, 256},
      {0xe0007000, false, 1408, 48},     {0xe0007010, false, 1456, 36},   {0xe0008000, false, 1492, 128},
      {0xe000f000, false, 1620, 64},     {0xf0001000, true, 0x00000, 0x20000},
      {0xf0002000, true, 0x20000, 0x20000}, {0xf0003000, true, 0x40000, 0x10000},
      {0xf0004000, true, 0x50000, 0x10000}, {0xf0005000, true, 0x60000, 0x30000},
  };
  for (const RegionPlacement& r : table) {
    SCOPED_TRACE(::testing::Message() << std::hex << r.id);
    uint8_t* image = r.flash ? VRX_GetFlashImage() : VRX_GetEepromImage();
    const uint8_t first = 0xA5, last = 0x5A;
    ASSERT_EQ(VRX_NvWrite(r.id, 0, 1, &first), 1);
    ASSERT_EQ(VRX_NvWrite(r.id, r.size - 1, 1, &last), 1);
    EXPECT_EQ(image[r.offset], first);
    EXPECT_EQ(image[r.offset + r.size - 1], last);
    uint8_t back[2] = {};
    ASSERT_EQ(VRX_NvRead(r.id, r.size - 1, 1, back), 1);
    EXPECT_EQ(back[0], last);
  }
}

TEST_F(NvMemoryTest, UnknownRegionAndRangesOutsideTheImageCopyNothing) {
  uint8_t buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(VRX_NvRead(0xe0009000, 0, 4, buffer), 0);
  EXPECT_EQ(VRX_NvWrite(0xe0009000, 0, 4, buffer), 0);
  EXPECT_EQ(buffer[0], 1);

  // The counter region ends 364 bytes before the EEPROM image does; a range
  // running past the image is refused instead of writing beyond it.
  std::vector<uint8_t> big(512, 0xEE);
  EXPECT_EQ(VRX_NvWrite(0xe000f000, 0, 512, big.data()), 0);
  EXPECT_EQ(VRX_NvWrite(0xe000f000, 0xFFFFFFF0u, 32, big.data()), 0);
  EXPECT_EQ(VRX_NvRead(0xf0005000, 0x30000 + 0x1A0000, 1, buffer), 0);
  // Inside the image but past the region is still the image (bytes 1684.. ride along).
  EXPECT_EQ(VRX_NvWrite(0xe000f000, 64, 4, big.data()), 1);
  EXPECT_EQ(VRX_GetEepromImage()[1684], 0xEE);
}

TEST_F(NvMemoryTest, RegisteringAgainKeepsTheLayout) {
  EXPECT_TRUE(VRX_NvRegionsRegistered());
  VRX_RegisterNvRegions();
  const uint8_t mark = 0x42;
  ASSERT_EQ(VRX_NvWrite(0xf0005000, 0, 1, &mark), 1);
  EXPECT_EQ(VRX_GetFlashImage()[0x60000], mark);
}

TEST(NvMemoryFresh, NothingIsRegisteredBeforeRegistration) {
  vrx::resetEngineState();
  EXPECT_FALSE(VRX_NvRegionsRegistered());
  uint8_t byte = 0;
  EXPECT_EQ(VRX_NvRead(0xe0003000, 0, 1, &byte), 0);
  EXPECT_EQ(VRX_GetEepromImage()[0], 0);
  EXPECT_EQ(VRX_GetFlashImage()[0x50000], 0);
}

}  // namespace

}  // namespace vrx
