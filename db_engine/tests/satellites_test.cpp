// Satellite operations: the table limit, deleting with the transponder run and
// the renumbering of transponders and channels, the display order.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using vrx::test::BlankEngineTest;
using vrx::getField;
using vrx::setField;
namespace sat_rec = vrx::sat_rec;

TEST_F(BlankEngineTest, NinetyEighthSatelliteIsTheLast) {
  // Orbits run from 10 upward, so slot i gets orbit 10 + i and slot 97, checked below, gets orbit
  // 107.
  for (int i = 0; i < vrx::kMaxSatellites; ++i) ASSERT_EQ(VRX_AddSatellite(10 + i, "Sat"), 0) << i;
  // With the table full, both the adding and the appending call refuse with -1 rather than taking
  // a slot.
  EXPECT_EQ(VRX_AddSatellite(5, "One more"), -1);
  EXPECT_EQ(VRX_AppendSatellite(5, "One more"), -1);
  EXPECT_EQ(VRX_GetSatelliteCount(0), vrx::kMaxSatellites);
  EXPECT_EQ(VRX_GetSatelliteCount(1), 0);
  // Each addition brought its transponder {4000000 kHz, horizontal, 20000}.
  EXPECT_EQ(VRX_GetTransponderCount(), vrx::kMaxSatellites);
  // Each addition appended one transponder and nothing else added any, so transponder 97 belongs
  // to satellite slot 97.
  EXPECT_EQ(VRX_GetTransponderSatellite(97), 97);
  EXPECT_EQ(VRX_GetTransponderFreq(97), 4000000u);
  EXPECT_EQ(VRX_GetTransponderPolar(97), 1);
  EXPECT_EQ(VRX_GetTransponderSymbolRate(97), 20000);
  // A new satellite is zero apart from name, orbit and valid.
  const uint8_t* rec = vrx::state().satellite(97);
  EXPECT_EQ(VRX_GetSatelliteOrbit(97), 107);
  // The valid flag is byte 15; the loop then checks only bytes 16 to 31 for zero.
  EXPECT_EQ(rec[15], 0x01);
  for (int i = 16; i < 32; ++i) EXPECT_EQ(rec[i], 0) << i;

  // The special satellite lies outside the count and still takes services.
  EXPECT_EQ(VRX_GetSatelliteName(vrx::kSmatvSlot), "?");
  // Even with every regular slot taken, the special slot accepts a transponder and a TV channel.
  const int tp = addTransponder(vrx::kSmatvSlot, 11000000);
  EXPECT_GE(tp, 0);
  EXPECT_EQ(addTv(vrx::kSmatvSlot, tp, "Local", 1), 1);
  // Orbit 9999 matches no satellite and no slot is free, so nothing is found or added.
  EXPECT_EQ(VRX_FindOrAddSatellite(9999, "Full"), -1);
}

TEST_F(BlankEngineTest, FindOrAddSatelliteMatchesTheOrbit) {
  addSatellite(130, "Hotbird");
  addSatellite(192, "Astra");
  // Orbit 192 is already slot 1, so that slot is returned whatever name is passed.
  EXPECT_EQ(VRX_FindOrAddSatellite(192, "Other name"), 1);
  // 0x10000 + 130 still finds orbit 130: the 0x10000 bit plays no part in the match.
  EXPECT_EQ(VRX_FindOrAddSatellite(0x10000 + 130, "Hotbird"), 0);
  // An unknown orbit appends slot 2, and its own transponder is the first in the table, index 0.
  EXPECT_EQ(VRX_FindOrAddSatellite(282, "Astra 2"), 2);
  EXPECT_EQ(VRX_GetSatelliteName(2), "Astra 2");
  EXPECT_EQ(VRX_GetTransponderSatellite(0), 2);  // added with its transponder
}

TEST_F(BlankEngineTest, EditAndNamesAndNeutralValues) {
  addSatellite(130, "Hotbird");
  // The name is cut to 11 characters, "A name that", and the call still succeeds.
  EXPECT_EQ(VRX_EditSatellite(0, 3592, "A name that is too long"), 0);
  EXPECT_EQ(VRX_GetSatelliteName(0), "A name that");
  EXPECT_EQ(VRX_GetSatelliteOrbit(0), 3592);
  // Slot 1 is not below the count of 1, so editing it is refused.
  EXPECT_EQ(VRX_EditSatellite(1, 100, "Nothing"), -1);
  // The special slot can be edited although it lies outside the count.
  EXPECT_EQ(VRX_EditSatellite(vrx::kSmatvSlot, 0, "Local"), 0);
  EXPECT_EQ(vrx::getText(vrx::state().satellite(vrx::kSmatvSlot), sat_rec::name), "Local");
  // Slots outside the table read as the neutral values "?" and orbit 0.
  EXPECT_EQ(VRX_GetSatelliteName(2), "?");
  EXPECT_EQ(VRX_GetSatelliteOrbit(200), 0);
  setField(vrx::state().satellite(0), sat_rec::tuner, 2);
  EXPECT_EQ(VRX_GetSatelliteTuner(0), 2);
  // The 0x100 bit of the slot number is dropped, so 0x100 reads slot 0.
  EXPECT_EQ(VRX_GetSatelliteTuner(0x100), 2);
  setField(vrx::state().satellite(1), sat_rec::tuner, 2);
  // Slot 1's record holds tuner 2, yet the getter answers 0 for a slot that is not below the
  // count.
  EXPECT_EQ(VRX_GetSatelliteTuner(1), 0);  // not below the count
}

TEST_F(BlankEngineTest, LnbSetsAndDefaultTransponder) {
  addSatellite(130, "Hotbird");
  // Values do not land in argument order: 2, 3, 4, 5 and 1 fill settingB to settingF, the
  // following 17 ends in settingA and the next 1 in flagG; with the final 2 the second LNB set is
  // the one written.
  EXPECT_EQ(VRX_SetSatelliteLnb(0, 5150, 5750, 1, 0, 2, 3, 4, 5, 1, 17, 1, 2), 0);
  const uint8_t* rec = vrx::state().satellite(0);
  const vrx::LnbSetFields& set2 = sat_rec::lnbSet2;
  EXPECT_EQ((std::vector<uint32_t>{getField(rec, set2.lowFrequency), getField(rec, set2.highFrequency),
                                   getField(rec, set2.lowFlag), getField(rec, set2.highFlag),
                                   getField(rec, set2.settingA), getField(rec, set2.settingB),
                                   getField(rec, set2.settingC), getField(rec, set2.settingD),
                                   getField(rec, set2.settingE), getField(rec, set2.settingF),
                                   getField(rec, sat_rec::flagG)}),
            (std::vector<uint32_t>{5150, 5750, 1, 0, 17, 2, 3, 4, 5, 1, 1}));
  // Set 1 is what the fixture gave it.
  EXPECT_EQ(getField(rec, sat_rec::lnbSet1.lowFrequency), 9750u);
  EXPECT_EQ(getField(rec, sat_rec::lnbSet1.highFrequency), 10600u);
  // Slot 101 lies outside the table, so the call fails and nothing is written.
  EXPECT_EQ(VRX_SetSatelliteLnb(101, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), -1);

  // Only one byte is kept, so 300 is stored as 300 & 0xFF = 44.
  EXPECT_EQ(VRX_SetDefaultTransponder(300, 0), 0);
  EXPECT_EQ(getField(rec, sat_rec::defaultTp), 300u & 0xFF);
  // 0x100 + kSmatvSlot reaches the special slot, the 0x100 bit being dropped.
  EXPECT_EQ(VRX_SetDefaultTransponder(7, 0x100 + vrx::kSmatvSlot), 0);
  EXPECT_EQ(getField(vrx::state().satellite(vrx::kSmatvSlot), sat_rec::defaultTp), 7u);
  // 100, 127 and 255 are refused as slots, as they are for deletion further down.
  for (int sat : {100, 127, 255}) EXPECT_EQ(VRX_SetDefaultTransponder(7, sat), -1) << sat;
}

TEST_F(BlankEngineTest, SatelliteHasServicesForTheCurrentMode) {
  const int sat = addSatellite(130, "Hotbird");
  const int cable = addSatellite(192, "Cable");
  setField(vrx::state().satellite(cable), sat_rec::tuner, 2);
  EXPECT_FALSE(VRX_SatelliteHasServices(sat));
  EXPECT_TRUE(VRX_SatelliteHasServices(cable));  // a non-satellite tuner always counts
  const int tp = addTransponder(sat, 11000000);
  // With the last argument 2 the channel is not counted in the current mode, so the satellite
  // still reports none.
  VRX_AddChannel(sat, tp, "Radio mode only", 100, 101, 100, 1, 1, 0, 0, "", 2);
  EXPECT_FALSE(VRX_SatelliteHasServices(sat));
  addTv(sat, tp, "TV", 2);
  EXPECT_TRUE(VRX_SatelliteHasServices(sat));
  // Slot 0 holds the channel added first, so slot 1 is the TV channel and deleting it empties the
  // satellite again.
  VRX_DeleteChannel(1, 0xFF);
  EXPECT_FALSE(VRX_SatelliteHasServices(sat));
  // Slot 300 lies outside the table and reports no services.
  EXPECT_FALSE(VRX_SatelliteHasServices(300));
}

// ---- display order --------------------------------------------------------------

std::vector<int> displayOrder() {
  // Display position i maps to a slot through VRX_SatelliteAt, for every position below the count.
  std::vector<int> slots;
  for (int i = 0; i < VRX_GetSatelliteCount(0); ++i) slots.push_back(VRX_SatelliteAt(i));
  return slots;
}

TEST_F(BlankEngineTest, DisplayOrderByNameAndByOrbitKeepsEqualKeysInSlotOrder) {
  const struct {
    int orbit;
    const char* name;
  } sats[] = {{1300, "beta"}, {0, "Alpha"}, {1800, "ALPHA"}, {3599, "alp"}, {1801, "Zeta"}, {1300, "Gamma"}};
  // Slots follow the array order: beta 0, Alpha 1, ALPHA 2, alp 3, Zeta 4, Gamma 5.
  for (const auto& s : sats) addSatellite(s.orbit, s.name);
  struct Case {
    int mode;
    std::vector<int> order;
  } cases[] = {
      {0, {0, 1, 2, 3, 4, 5}},
      // "alp" equals "Alpha" and "ALPHA" over its own length.
      {2, {1, 2, 3, 0, 5, 4}},
      // 180.0 E first, east down to 0.0, then 0.1 W onwards to 179.9 W.
      {1, {2, 0, 5, 1, 3, 4}},
  };
  // Mode 2 compares names without regard to case, putting Alpha, ALPHA and alp before beta, Gamma,
  // Zeta; under mode 1 slots 0 and 5 share orbit 1300 and stay in slot order, and 3599 reads as
  // 0.1 W (3600 − 3599 tenths) so it comes before 1801, which is 179.9 W.
  for (const Case& c : cases) {
    VRX_SetSatSortMode(c.mode);
    // The mode is set first and the sort is run as a separate call before anything is checked.
    VRX_SortSatellites();
    EXPECT_EQ(VRX_GetSatSortMode(), c.mode);
    // Setting the mode also writes it into the EEPROM image at offset 256 + 254.
    EXPECT_EQ(VRX_GetEepromImage()[256 + 254], c.mode);
    EXPECT_EQ(displayOrder(), c.order) << "mode " << c.mode;
  }
  // The loop ends in mode 1, so position 0 is ALPHA at orbit 1800, the most easterly.
  EXPECT_EQ(VRX_SatelliteNameAt(0), "ALPHA");
  EXPECT_EQ(VRX_SatelliteOrbitAt(0), 1800);
  // Adding and editing re-sort at once.
  VRX_AppendSatellite(1799, "East");
  // Appended as slot 6 at orbit 1799, it sorts straight after 1800 with no further call to the
  // sort.
  EXPECT_EQ(VRX_SatelliteAt(1), 6);
  VRX_EditSatellite(6, 1000, "East");
  // Moved to orbit 1000, slot 6 falls behind the two 1300 satellites, so slot 0 takes position 1.
  EXPECT_EQ(VRX_SatelliteAt(1), 0);
  // Positions outside the order give -1 for the slot and "?" for the name.
  EXPECT_EQ(VRX_SatelliteAt(-1), -1);
  EXPECT_EQ(VRX_SatelliteNameAt(100), "?");
}

// ---- delete ---------------------------------------------------------------------

// Satellites A, B, C and the special one, with transponders added in an order
// that puts B's run after C's, and channels on every transponder.
class SatelliteDeleteTest : public BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    a = addSatellite(100, "A");
    b = addSatellite(200, "B");
    c = addSatellite(300, "C");
    const std::pair<int, uint32_t> transponders[] = {
        {a, 10700000}, {c, 12700000}, {b, 11700000}, {b, 11800000}, {vrx::kSmatvSlot, 12100000},
        {a, 10800000}, {c, 12800000}, {b, 11900000},
    };
    // When a test body calls SetUp again, a failed ASSERT here returns only from SetUp.
    for (auto [sat, frequency] : transponders) ASSERT_GE(addTransponder(sat, frequency), 0);
    int serviceId = 1;
    // Channels take two slots per transponder in table order, TV then radio, which is what places
    // channels 8 and 12 on B in the tests below.
    for (int tp = 0; tp < VRX_GetTransponderCount(); ++tp) {
      const int sat = VRX_GetTransponderSatellite(tp);
      // The name joins the satellite letter with the frequency in units of 100000, so 10700000 on
      // A gives "A107".
      const std::string name = satelliteLetter(sat) + std::to_string(VRX_GetTransponderFreq(tp) / 100000);
      addTv(sat, tp, name.c_str(), serviceId++);
      addRadio(sat, tp, (name + "r").c_str(), serviceId++);
    }
  }

  // The special slot's name reads "?" on a blank engine, so it is given the letter S instead.
  static std::string satelliteLetter(int sat) {
    return sat == vrx::kSmatvSlot ? "S" : VRX_GetSatelliteName(sat);
  }

  // Every channel in use, by name: its satellite's name and its transponder's
  // frequency, read through the slots the channel now holds.
  static std::map<std::string, std::string> channelsInUse() {
    std::map<std::string, std::string> channels;
    for (int ch = 0; ch < VRX_GetChannelCount(); ++ch) {
      if (!VRX_IsChannelUsed(ch)) continue;
      const int tp = VRX_GetChannelTransponder(ch);
      const int sat = VRX_GetChannelSatellite(ch);
      // A channel's own satellite and its transponder's satellite must still agree after any
      // renumbering.
      EXPECT_EQ(VRX_GetTransponderSatellite(tp), sat) << VRX_GetChannelName(ch);
      channels[VRX_GetChannelName(ch)] = satelliteLetter(sat) + std::to_string(VRX_GetTransponderFreq(tp) / 100000);
    }
    return channels;
  }

  // Set in SetUp to the slots returned for A, B and C.
  int a = 0, b = 0, c = 0;
};

TEST_F(SatelliteDeleteTest, WholeSatelliteTakesItsTranspondersAndChannels) {
  ASSERT_EQ(VRX_GetTransponderCount(), 8);
  ASSERT_EQ(VRX_SetChannelFavourites(0, 0x01), 0);                        // A107 stays
  ASSERT_EQ(VRX_GetChannelName(12), "B119");
  ASSERT_EQ(VRX_SetChannelFavourites(12, 0x01), 0);  // goes with B
  const int channelCount = VRX_GetChannelCount();
  const std::string firstChannel = VRX_GetChannelName(0);

  // Mode 1 removes the transponders and channels along with the satellite; mode 0, tested further
  // down, removes only the channels.
  EXPECT_EQ(VRX_DeleteSatellite(b, 1), 0);
  EXPECT_EQ(VRX_GetSatelliteCount(0), 2);
  EXPECT_EQ(VRX_GetSatelliteName(1), "C");
  EXPECT_EQ(VRX_GetSatelliteOrbit(1), 300);
  // B's three transponders go, leaving 8 − 3 = 5.
  EXPECT_EQ(VRX_GetTransponderCount(), 5);
  // C keeps its slot-1 name in every channel and transponder; the special
  // satellite keeps slot 99.
  const std::map<std::string, std::string> expected = {
      {"A107", "A107"}, {"A107r", "A107"}, {"A108", "A108"}, {"A108r", "A108"}, {"C127", "C127"},
      {"C127r", "C127"}, {"C128", "C128"}, {"C128r", "C128"}, {"S121", "S121"}, {"S121r", "S121"},
  };
  EXPECT_EQ(channelsInUse(), expected);
  // Channel slots do not move, so favourite lists still name the same channels.
  EXPECT_EQ(VRX_GetChannelCount(), channelCount);
  EXPECT_EQ(VRX_GetChannelName(0), firstChannel);
  // Group (1, 0) keeps channel 0 at its head, and B119's entry is gone, so the list ends at entry
  // 1 with 0xFFFF.
  const uint8_t* group = VRX_GetFavouriteGroup(1, 0);
  EXPECT_EQ(getField(group, vrx::fav_rec::entry(0)), 0u);
  EXPECT_EQ(getField(group, vrx::fav_rec::entry(1)), 0xFFFFu);
  // The freed slots read as empty: the table ends where the count says.
  VRX_CopyTablesToFlash();
  VRX_LoadDatabase();
  EXPECT_EQ(VRX_GetTransponderCount(), 5);
  EXPECT_EQ(VRX_GetSatelliteCount(0), 2);
}

TEST_F(SatelliteDeleteTest, EachSatelliteInTurn) {
  struct Case {
    int sat;
    int satellites, transponders, channels;
  } cases[] = {{0, 2, 6, 12}, {1, 2, 5, 10}, {2, 2, 6, 12}, {vrx::kSmatvSlot, 3, 7, 14}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.sat);
    // SetUp runs again before each case so that every deletion starts from the same satellites,
    // transponders and channels.
    SetUp();
    std::map<std::string, std::string> expected = channelsInUse();
    const std::string letter = satelliteLetter(cs.sat);
    // The expected map drops every channel whose name begins with the deleted satellite's letter.
    std::erase_if(expected, [&](const auto& entry) { return entry.first.substr(0, 1) == letter; });
    EXPECT_EQ(VRX_DeleteSatellite(cs.sat, 1), 0);
    EXPECT_EQ(VRX_GetSatelliteCount(0), cs.satellites);
    EXPECT_EQ(VRX_GetTransponderCount(), cs.transponders);
    EXPECT_EQ(channelsInUse(), expected);
    EXPECT_EQ(int(expected.size()), cs.channels);
  }
}

TEST_F(SatelliteDeleteTest, ChannelsOnlyKeepsSatelliteAndTransponders) {
  // Mode 0 keeps B and all 8 transponders, clears B's hasServices field and leaves 16 − 6 = 10
  // channels.
  EXPECT_EQ(VRX_DeleteSatellite(b, 0), 0);
  EXPECT_EQ(VRX_GetSatelliteCount(0), 3);
  EXPECT_EQ(VRX_GetTransponderCount(), 8);
  EXPECT_EQ(getField(vrx::state().satellite(b), sat_rec::hasServices), 0u);
  EXPECT_EQ(channelsInUse().size(), 10u);
  EXPECT_EQ(VRX_GetSatelliteName(b), "B");
}

TEST_F(SatelliteDeleteTest, CurrentChannelOnTheDeletedSatelliteMovesToTheFirstTvChannel) {
  struct Case {
    const char* what;
    int current;
    int deletedSat;
    std::vector<int> deletedBefore;
    int expected;
  } cases[] = {
      {"first TV channel in use", 8, 1, {}, 0},
      {"first TV channel in use after deleted ones", 8, 1, {0}, 2},
      {"current channel elsewhere stays", 0, 1, {}, 0},
  };
  // In the second case channel 0 is deleted first, so the first TV channel still in use is channel
  // 2, on A108.
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    SetUp();
    for (int ch : cs.deletedBefore) VRX_DeleteChannel(ch, 0xFF);
    vrx::setCurrentChannel(uint16_t(cs.current));
    ASSERT_EQ(VRX_GetChannelSatellite(8), b);
    EXPECT_EQ(VRX_DeleteSatellite(cs.deletedSat, 1), 0);
    EXPECT_EQ(VRX_GetCurrentChannel(), cs.expected);
  }
  // Only radio channels left: the first of them; none at all: none.
  SetUp();
  // Every TV channel off B is deleted, so once B goes only radio channels remain and the current
  // one becomes channel 1, the first of them.
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch)
    if (VRX_IsTvChannel(ch) && VRX_GetChannelSatellite(ch) != b) VRX_DeleteChannel(ch, 0xFF);
  vrx::setCurrentChannel(8);
  VRX_DeleteSatellite(b, 1);
  EXPECT_EQ(VRX_GetCurrentChannel(), 1);
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch) VRX_DeleteChannel(ch, 0xFF);
  vrx::setCurrentChannel(1);
  // With no channels left at all, the current channel reads 0xFFFF.
  VRX_DeleteSatellite(0, 1);
  EXPECT_EQ(VRX_GetCurrentChannel(), 0xFFFF);
}

TEST_F(SatelliteDeleteTest, FavouriteListsEndAsIfEachChannelWereDeletedAlone) {
  // Lists as a loaded file may hold them: duplicates, a slot listed in the
  // other kind's list, entries after a gap.
  const uint16_t tvEntries[] = {12, 0, 8, 12, 10, 0xFFFF, 9, 8, 2};
  const uint16_t radioEntries[] = {13, 12, 9, 1, 9};
  for (int i = 0; i < 9; ++i) setField(vrx::state().favouriteGroup(1, 3), vrx::fav_rec::entry(i), tvEntries[i]);
  for (int i = 0; i < 5; ++i) setField(vrx::state().favouriteGroup(0, 0), vrx::fav_rec::entry(i), radioEntries[i]);
  // Group (1, 6) is filled entirely with channel 8, which belongs to B.
  for (int i = 0; i < vrx::kFavouriteEntries; ++i) setField(vrx::state().favouriteGroup(1, 6), vrx::fav_rec::entry(i), 8);
  // The lists are copied to flash so that LoadDatabase below restores them, and the channels,
  // before the second run.
  VRX_CopyTablesToFlash();

  // The first run deletes B's channels one at a time; its favourite lists are kept as oneByOne.
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch)
    if (VRX_GetChannelSatellite(ch) == b) VRX_DeleteChannel(ch, 0xFF);
  const auto oneByOne = vrx::state().favourites;
  VRX_LoadDatabase();
  EXPECT_EQ(VRX_DeleteSatellite(b, 0), 0);
  // Deleting the satellite in mode 0 must leave the very same lists, duplicates and gaps included.
  EXPECT_EQ(vrx::state().favourites, oneByOne);
  EXPECT_EQ(getField(vrx::state().favouriteGroup(1, 3), vrx::fav_rec::entry(0)), 0u);
  EXPECT_EQ(getField(vrx::state().favouriteGroup(1, 3), vrx::fav_rec::entry(3)), 9u);  // radio slot in a TV list
}

TEST_F(SatelliteDeleteTest, SlotsOutsideTheTableOrEmptyAreRefused) {
  // 100, 127 and 255 lie outside the table; 3 and 50 are empty slots above the count of 3.
  for (int sat : {100, 127, 255, 3, 50}) EXPECT_EQ(VRX_DeleteSatellite(sat, 1), -1) << sat;
  EXPECT_EQ(VRX_DeleteSatellite(0x100 + b, 0), 0);  // only the low 8 bits count
  // Mode 0 removed only B's channels, so the satellite and transponder counts stay.
  EXPECT_EQ(VRX_GetSatelliteCount(0), 3);
  EXPECT_EQ(VRX_GetTransponderCount(), 8);
}

}  // namespace

}  // namespace vrx
