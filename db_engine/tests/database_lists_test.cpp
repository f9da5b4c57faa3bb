/*
 * Tests dblists, which turns the engine's tables into display rows (slot, text, picture) and works
 * out which rows relate to a clicked item. The text formatters are checked on their own. The other
 * tests build a small database on BlankEngineTest with two satellites, three transponders, three
 * TV channels and one radio channel. Rows follow slot order, except satelliteRowsInDisplayOrder,
 * which follows the engine's satellite sort. related returns per-row flags for the transponder, TV
 * and radio lists, plus the colour key and filter the view should use.
 */
#include "db_engine/database_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using vrx::dblists::Click;
using vrx::dblists::FilterKind;
using vrx::dblists::LinkKind;
using vrx::dblists::ListKind;
using vrx::test::BlankEngineTest;

// Orbits are in tenths of a degree. Up to 1800 reads as east; from 1801 to 3600 the western
// position is 3600 - orbit, so 3300 gives 30.0 W. Anything above 3600 is shown as invalid with its
// raw value.
TEST(DatabaseListTexts, SatelliteAndTransponderRows) {
  const struct {
    uint32_t orbit;
    const char* text;
  } satellites[] = {
      {0, "Sat [0.0 E]"},
      {192, "Sat [19.2 E]"},
      {1800, "Sat [180.0 E]"},
      {1801, "Sat [179.9 W]"},
      {3300, "Sat [30.0 W]"},
      {3599, "Sat [0.1 W]"},
      {3600, "Sat [0.0 W]"},
      // A damaged orbit is not turned into a negative western position.
      {3601, "Sat [invalid orbit 3601]"},
      {9999, "Sat [invalid orbit 9999]"},
  };
  for (const auto& c : satellites) EXPECT_EQ(vrx::dblists::satelliteText("Sat", c.orbit), c.text) << c.orbit;
  // The frequency in kHz is shown as whole MHz, right-aligned to five places, so 999 kHz shows as
  // 0. false reads as V and true as H, and the symbol rate is padded to five places.
  EXPECT_EQ(vrx::dblists::transponderText(11862000, 21300, false, "Koreasat3"), "11862 V 21300 [Koreasat3]");
  EXPECT_EQ(vrx::dblists::transponderText(999, 6900, true, "X"), "    0 H  6900 [X]");
}

class DatabaseListsTest : public BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    // Satellites are in slot order 0 and 1, while by orbit the east one comes first; the sort test
    // depends on that.
    west = addSatellite(3300, "West");  // slot 0, 30.0 W
    east = addSatellite(192, "East");   // slot 1, 19.2 E
    westTp = addTransponder(west, 11000000);
    eastTp = addTransponder(east, 12000000);
    eastTp2 = addTransponder(east, 12100000);
    // Channel slots 0..2 are TV, slot 3 radio.
    ASSERT_EQ(addTv(west, westTp, "TvWest", 1), 1);
    ASSERT_EQ(addTv(east, eastTp, "TvEast", 2), 1);
    ASSERT_EQ(addTv(east, eastTp2, "TvEast2", 3), 1);
    ASSERT_EQ(addRadio(east, eastTp, "RadioEast", 4), 0);
  }

  // Reduces rows to their slots, so the order of a list can be compared as a plain vector.
  static std::vector<int32_t> slots(const std::vector<vrx::dblists::Row>& rows) {
    std::vector<int32_t> out;
    for (const auto& row : rows) out.push_back(row.slot);
    return out;
  }

  int west = 0, east = 0, westTp = 0, eastTp = 0, eastTp2 = 0;
};

// Pictures add up: slot 0 is skipped (1), slot 1 is locked and skipped (3), slot 2 has a CAS set
// (4), and the radio channel is locked (2).
TEST_F(DatabaseListsTest, RowsCarryTheirPictures) {
  // Channel icon: 1 skipped + 2 locked + 4 scrambled.
  VRX_SetChannelSkip(0, 1);
  VRX_SetChannelLock(1, 1);
  VRX_SetChannelSkip(1, 1);
  // Setting a CAS value alone is enough for the scrambled bit in the picture.
  VRX_SetChannelCas(2, 0x0004);
  VRX_SetChannelLock(3, 1);
  const auto tv = vrx::dblists::rows(ListKind::Tv);
  ASSERT_EQ(slots(tv), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(tv[0].picture, 1);
  EXPECT_EQ(tv[1].picture, 3);
  EXPECT_EQ(tv[2].picture, 4);
  EXPECT_EQ(vrx::dblists::rows(ListKind::Radio)[0].picture, 2);

  // The ball marks records with services; a transponder without stays blank.
  const int emptyTp = addTransponder(east, 12500000);
  for (const auto& row : vrx::dblists::rows(ListKind::Transponders)) {
    EXPECT_EQ(row.picture, row.slot == emptyTp ? vrx::dblists::kBlank : vrx::dblists::kServicesBall) << row.slot;
  }
  // The new satellite in slot 2 has no transponders. The east satellite in slot 1 carries
  // channels, so they get different pictures.
  addSatellite(130, "Empty");
  const auto satellites = vrx::dblists::rows(ListKind::Satellites);
  ASSERT_EQ(satellites.size(), 3u);
  EXPECT_EQ(satellites[1].picture, vrx::dblists::kServicesBall);
  EXPECT_EQ(satellites[2].picture, vrx::dblists::kBlank);
  // Network rows never carry a picture, whether or not channels use them.
  for (const auto& row : vrx::dblists::rows(ListKind::Networks)) EXPECT_EQ(row.picture, vrx::dblists::kNoPicture);
}

TEST_F(DatabaseListsTest, SatellitesInDisplayOrder) {
  addSatellite(130, "Middle");  // slot 2, 13.0 E
  EXPECT_EQ(slots(vrx::dblists::satelliteRowsInDisplayOrder()), (std::vector<int32_t>{0, 1, 2}));
  // Mode 1 sorts by orbit. Only the display order changes; slots, and so the records, stay where
  // they are.
  VRX_SetSatSortMode(1);  // by orbit
  VRX_SortSatellites();
  const auto rows = vrx::dblists::satelliteRowsInDisplayOrder();
  // From the east down to 0.0, then the west.
  EXPECT_EQ(slots(rows), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(rows[0].text, "East [19.2 E]");
  EXPECT_EQ(rows[2].text, "West [30.0 W]");
  // The western satellite keeps its services ball after sorting, so the picture follows the slot.
  EXPECT_EQ(rows[2].picture, vrx::dblists::kServicesBall);
  // The slot-order list stays in slot order.
  EXPECT_EQ(slots(vrx::dblists::rows(ListKind::Satellites)), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(DatabaseListsTest, FavouriteGroupNameUsesAllFifteenBytes) {
  ASSERT_EQ(VRX_RenameFavouriteGroup(1, 2, "ABCDEFGHIJKLMNOPQ"), 0);
  // A 17-character name is cut to the 15 bytes of the group name field.
  EXPECT_EQ(favouriteGroupName(1, 2), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(vrx::dblists::rows(ListKind::TvFavourites)[2].text, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(favouriteGroupName(4, 0), "");
}

// Each click kind marks the rows the view colours, per row of the lists'
// own order (TV slots 0, 1, 2; radio slot 3; transponders 0, 1, 2).
TEST_F(DatabaseListsTest, RelatedRowsOfAClickedItem) {
  VRX_SetChannelCas(2, 0x0004);  // Irdeto, the second CAS entry
  VRX_SetChannelNetwork(3, VRX_FindOrAddNetwork("Net"));
  // Mask 0x04 is bit 2: TV favourite group 2.
  ASSERT_EQ(VRX_SetChannelFavourites(1, 0x04), 0);  // TV group 2
  ASSERT_EQ(VRX_RenameFavouriteGroup(1, 2, "Films"), 0);
  ASSERT_EQ(VRX_SetChannelFavourites(3, 0x01), 0);  // radio group 0
  ASSERT_EQ(VRX_RenameFavouriteGroup(0, 0, "Music"), 0);

  // One expected relation per click. An empty transponders vector goes with transpondersProcessed
  // false.
  struct Case {
    const char* name;
    Click click;
    bool transpondersProcessed;
    std::vector<bool> transponders, tv, radio;
    const char* colourKey;
    FilterKind filter;
    const char* suffix;
  };
  const Case cases[] = {
      {"satellite at position 1",
       {LinkKind::Satellite, 1},
       true,
       {false, true, true},
       {false, true, true},
       {true},
       "Color Sat",
       FilterKind::None,
       ""},
      {"transponder",
       {LinkKind::Transponder, eastTp},
       false,
       {},
       {false, true, false},
       {true},
       "Color TP",
       FilterKind::None,
       ""},
      {"CAS Irdeto",
       {LinkKind::Cas, 1},
       false,
       {},
       {false, false, true},
       {false},
       "Color CAS",
       FilterKind::Cas,
       " [Irdeto]"},
      {"network",
       {LinkKind::Network, 1},
       false,
       {},
       {false, false, false},
       {true},
       "Color Network",
       FilterKind::Network,
       " [Net]"},
      {"TV favourite: nothing in the radio list",
       {LinkKind::TvFavourite, 2},
       false,
       {},
       {false, true, false},
       {false},
       "Color Favorate",
       FilterKind::TvFavourite,
       " [Films]"},
      {"radio favourite: nothing in the TV list",
       {LinkKind::RadioFavourite, 0},
       false,
       {},
       {false, false, false},
       {true},
       "Color Favorate",
       FilterKind::RadioFavourite,
       " [Music]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each flag vector is indexed by row position in its own list, not by slot.
    const auto relation = vrx::dblists::related(c.click);
    EXPECT_EQ(relation.transpondersProcessed, c.transpondersProcessed);
    EXPECT_EQ(relation.transponders, c.transponders);
    EXPECT_TRUE(relation.channelsProcessed);
    EXPECT_EQ(relation.tv, c.tv);
    EXPECT_EQ(relation.radio, c.radio);
    EXPECT_EQ(relation.colourKey, c.colourKey);
    EXPECT_EQ(relation.filterKind, c.filter);
    EXPECT_EQ(relation.filterSuffix, c.suffix);
  }
  // A None click marks nothing in either list.
  const auto none = vrx::dblists::related({LinkKind::None, 0});
  EXPECT_FALSE(none.transpondersProcessed);
  EXPECT_FALSE(none.channelsProcessed);
}

}  // namespace

}  // namespace vrx
