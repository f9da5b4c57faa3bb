/*
 * Drives the engine through its public calls to show how the default tables reach a database. A
 * new database holds the 81 factory satellites and 985 transponders but no channels. Loading an
 * image whose two settings marks are both erased adds the default services: their satellites,
 * transponders and network are appended after the factory entries. Raw record reads through
 * vrx::state() expose bytes the API calls hide, such as slots above the satellite count and
 * transponder flag bits.
 */
#include <gtest/gtest.h>

#include "db_engine/default_tables.h"
#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using vrx::test::EngineTest;

struct Census {
  int tv = 0, radio = 0;
};

// Skips unused slots, so only live channels are counted as TV or radio.
Census countKinds() {
  Census c;
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch) {
    if (!VRX_IsChannelUsed(ch)) continue;
    (VRX_IsTvChannel(ch) ? c.tv : c.radio)++;
  }
  return c;
}

TEST_F(EngineTest, NewDatabaseHoldsTheFactoryTablesAndNoChannels) {
  EXPECT_EQ(VRX_GetSatelliteCount(0), 81);
  EXPECT_EQ(VRX_GetSatelliteName(0), "A.Bird1");
  EXPECT_EQ(VRX_GetSatelliteName(80), "EutelW6");
  // Reads the raw record, which bypasses the count check that makes the next call return "?".
  EXPECT_EQ(vrx::getText(vrx::state().satellite(99), vrx::sat_rec::name), "SMATV");
  EXPECT_EQ(VRX_GetSatelliteName(99), "?");  // slot 99 lies above the count
  EXPECT_EQ(VRX_GetTransponderCount(), 985);
  EXPECT_EQ(VRX_GetChannelCount(), 0);
  EXPECT_EQ(VRX_GetNetworkCount(), 1);
  EXPECT_EQ(VRX_GetNetworkName(0), "None");
  EXPECT_EQ(vrx::getText(VRX_GetFavouriteGroup(1, 5), vrx::TextField{0, 15}), "News ");
  EXPECT_EQ(VRX_GetFavouriteGroup(1, 5)[15], 1);
  // The settings reached the EEPROM image with both marks.
  EXPECT_EQ(VRX_GetEepromImage()[256 + 0], 5);
  EXPECT_EQ(VRX_GetEepromImage()[256 + 16], 5);
  EXPECT_EQ(VRX_GetEepromImage()[256 + 3], 19);
}

TEST_F(EngineTest, ErasedImageLoadsTheDefaultServices) {
  vrx::test::eraseImages();
  VRX_LoadDatabase();
  // 84 is 81 factory slots plus three service satellites, so 81 is the first appended slot.
  // Transponders grow the same way: 985 + 5 = 990.
  EXPECT_EQ(VRX_GetSatelliteCount(0), 84);
  EXPECT_EQ(VRX_GetSatelliteName(81), "ASIASAT2");
  EXPECT_EQ(VRX_GetSatelliteOrbit(81), 0);
  // Factory slot 10 keeps its own name beside the appended "ASIASAT2", which differs only in case.
  EXPECT_EQ(VRX_GetSatelliteName(10), "Asiasat2");
  EXPECT_EQ(VRX_GetTransponderCount(), 990);
  EXPECT_EQ(VRX_GetChannelCount(), 33);
  const Census census = countKinds();
  EXPECT_EQ(census.tv, 11);
  EXPECT_EQ(census.radio, 22);
  EXPECT_EQ(VRX_GetNetworkCount(), 2);
  EXPECT_EQ(VRX_GetNetworkName(1), "European Bouque");
  EXPECT_EQ(VRX_GetChannelNetwork(0), 1);
  EXPECT_EQ(VRX_GetCurrentChannel(), 0);
  EXPECT_EQ(VRX_GetCurrentSatellite(), 81);
  EXPECT_EQ(VRX_GetEepromImage()[256 + 2], 0);
  // The default transponders went after the last factory one, in order.
  EXPECT_EQ(VRX_GetTransponderFreq(985), 3880000u);
  EXPECT_EQ(VRX_GetTransponderSatellite(989), 83);
  EXPECT_EQ(VRX_GetChannelTransponder(32), 989);
}

TEST_F(EngineTest, RepairRunsOnlyWhenBothMarksAreMissing) {
  struct Case {
    uint8_t mark0, mark16;
    bool repaired;
  } cases[] = {{0xFF, 0xFF, true}, {0xFF, 5, false}, {5, 0xFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.mark0) << "/" << int(c.mark16));
    // Each case starts from a new database, so the 33 channels from the repaired case do not carry
    // over into the next.
    vrx::test::newDatabase();
    ASSERT_EQ(VRX_GetChannelCount(), 0);
    VRX_GetEepromImage()[256] = c.mark0;
    VRX_GetEepromImage()[256 + 16] = c.mark16;
    VRX_LoadDatabase();
    EXPECT_EQ(VRX_GetChannelCount(), c.repaired ? 33 : 0);
  }
}

TEST_F(EngineTest, FactoryTransponderFlagsBecomeRecordBits) {
  // Entry 0 of the built-in list is vertical; byte 7 carries valid and the
  // built-in origin 5 in bits 5..7.
  const uint8_t* first = vrx::state().transponder(0);
  EXPECT_EQ(VRX_GetTransponderFreq(0), 11042000u);
  // 0xA1 = (5 << 5) | 1: origin 5 in bits 5..7, the valid bit in bit 0, and the polarity bit
  // clear.
  EXPECT_EQ(first[7], 0xA1);
  // Entry 1 has flags 1 in the built-in list, and this shows up as polarity 1.
  EXPECT_EQ(VRX_GetTransponderPolar(1), 1);
  // Entry 666 is one of the out-of-run entries, stored on satellite 29.
  EXPECT_EQ(VRX_GetTransponderSatellite(666), 29);
  // Slots after the list are erased and read as empty.
  EXPECT_TRUE(vrx::isEmptyTransponder(vrx::state().transponder(985)));
}

}  // namespace

}  // namespace vrx
