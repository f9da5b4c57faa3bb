// Whole-database rules: where each table ends when it is loaded, what a commit
// clears, and how the engine behaves without a channel table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using vrx::test::BlankEngineTest;
using vrx::getField;
using vrx::setField;
namespace ch_rec = vrx::ch_rec;
namespace sat_rec = vrx::sat_rec;
namespace tp_rec = vrx::tp_rec;

// Counts are compared as one value, so a failing case shows all four counts at once.
struct Counts {
  int satellites, transponders, channels, networks;
  bool operator==(const Counts&) const = default;
};

// Lets gtest print a Counts value when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "{" << c.satellites << ", " << c.transponders << ", " << c.channels << ", " << c.networks << "}";
}

Counts counts() {
  return {VRX_GetSatelliteCount(0), VRX_GetTransponderCount(), VRX_GetChannelCount(), VRX_GetNetworkCount()};
}

// Saves the working tables into the image as they are and loads them again.
void storeAndReload() {
  // Copying writes the working tables into the image, and loading reads them back. The counts then
  // come from where each stored table ends, not from the edits.
  VRX_CopyTablesToFlash();
  VRX_LoadDatabase();
}

// Three satellites with two transponders each, four channels, three networks.
class CountingTest : public BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    // Satellites fill slots 0 to 2 with transponders 0 to 5, two each in order. That is why the
    // channels below use satellite 2 with transponders 4 and 5.
    for (int orbit : {130, 192, 282}) {
      const int sat = addSatellite(orbit, "Sat");
      addTransponder(sat, 11000000);
      addTransponder(sat, 12000000);
    }
    // The two named networks join "None" in slot 0, which makes the network count 3.
    VRX_AddChannel(0, 0, "One", 100, 101, 100, 1, 1, 0, 0, "Net A", 1);
    VRX_AddChannel(1, 2, "Two", 100, 101, 100, 1, 2, 0, 0, "Net B", 1);
    addRadio(2, 4, "Three", 3);
    addTv(2, 5, "Four", 4);
  }
};

TEST_F(CountingTest, EachTableEndsAtItsFirstEmptySlot) {
  ASSERT_EQ(counts(), (Counts{3, 6, 4, 3}));
  struct Case {
    const char* what;
    std::function<void()> change;
    Counts expected;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, {3, 6, 4, 3}},
      // A satellite at 0.0 E with no LNB frequencies looks like an empty slot.
      {"satellite appended at 0.0 E", [] { VRX_AppendSatellite(0, "Zero"); }, {3, 6, 4, 3}},
      {"satellite moved to 0.0 E without LNB",
       [] {
         // Orbit 0 together with the zeroed LNB on the next line makes slot 1 look empty, so only
         // one satellite is counted.
         VRX_EditSatellite(1, 0, "Zero");
         VRX_SetSatelliteLnb(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
       },
       {1, 6, 4, 3}},
      {"satellite at 0.0 E with an LNB", [] { VRX_EditSatellite(1, 0, "Zero"); }, {3, 6, 4, 3}},
      {"erased satellite slot",
       [] {
         // An erased record (orbit 0xFFFF, both LNB frequencies 0x7FFF) ends the satellite table
         // at slot 2.
         uint8_t* rec = vrx::state().satellite(2);
         setField(rec, sat_rec::orbit, 0xFFFF);
         setField(rec, sat_rec::lnbSet1.lowFrequency, 0x7FFF);
         setField(rec, sat_rec::lnbSet1.highFrequency, 0x7FFF);
       },
       {2, 6, 4, 3}},
      {"transponder with frequency and symbol rate 0", [] { VRX_EditTransponder(3, 0, 0, 0, 0); }, {3, 3, 4, 3}},
      {"erased transponder", [] { VRX_EditTransponder(3, 0xFFFFFFFF, 0, 0xFFFF, 0); }, {3, 3, 4, 3}},
      {"transponder with frequency 0 only", [] { VRX_EditTransponder(3, 0, 0, 27500, 0); }, {3, 6, 4, 3}},
      {"end mark in the first channel slot",
       [] {
         // PIDs 0x1FFF together with service id 0xFFFF mark the end, so the table ends before slot
         // 0.
         VRX_SetChannelNamePids(0, "End", 0x1FFF, 0x1FFF, 0);
         setField(vrx::state().channel(0), ch_rec::serviceId, 0xFFFF);
       },
       {3, 6, 0, 3}},
      // Only the 13-bit PID parts make the mark; the bits above them do not count.
      {"end mark with service type bits",
       [] {
         // With the PID bits at 0x1FFF and the extra bits set, slot 2 still ends the table, giving
         // a count of 2.
         uint8_t* rec = vrx::state().channel(2);
         setField(rec, ch_rec::videoPid, 0x1FFF);
         setField(rec, ch_rec::serviceType, 7);
         setField(rec, ch_rec::audioPid, 0x1FFF);
         setField(rec, ch_rec::audioTopBits, 3);
         setField(rec, ch_rec::serviceId, 0xFFFF);
       },
       {3, 6, 2, 3}},
      {"service id 0xFFFF alone is no end mark",
       [] { setField(vrx::state().channel(2), ch_rec::serviceId, 0xFFFF); },
       {3, 6, 4, 3}},
      {"every channel deleted",
       [] {
         // With every slot deleted the count drops to 0. The next case shows deleted slots still
         // count when a used record follows them.
         for (int ch = 0; ch < 4; ++ch) VRX_DeleteChannel(ch, 0xFF);
       },
       {3, 6, 0, 3}},
      {"deleted channels before a used one still count",
       [] {
         for (int ch = 0; ch < 3; ++ch) VRX_DeleteChannel(ch, 0xFF);
       },
       {3, 6, 4, 3}},
      {"network slot starting with 0", [] { vrx::state().network(1)[0] = 0; }, {3, 6, 4, 1}},
      {"network slot starting with 0xFF", [] { vrx::state().network(2)[0] = 0xFF; }, {3, 6, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the starting database, so each case changes only its own record.
    SetUp();
    c.change();
    storeAndReload();
    EXPECT_EQ(counts(), c.expected);
  }
}

TEST_F(CountingTest, FullChannelTableCountsEverySlot) {
  // Fills every slot, so there is no empty slot to end the table; the count must still reach
  // kChannelSlots.
  for (int id = 100; VRX_GetChannelCount() < vrx::kChannelSlots; ++id) ASSERT_GE(addTv(0, 0, "C", id), 0);
  storeAndReload();
  EXPECT_EQ(VRX_GetChannelCount(), vrx::kChannelSlots);
}

TEST_F(CountingTest, CurrentChannelAndSatelliteComeFromTheSettingsWhenInsideTheCounts) {
  struct Case {
    uint8_t satellite;
    uint16_t channel;
    int expectedSatellite, expectedChannel;
  } cases[] = {{2, 3, 2, 3}, {3, 4, 0, 0}, {0xFF, 0xFFFF, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.satellite) << "/" << c.channel);
    // The settings sit 256 bytes into the image: byte 39 holds the satellite, and bytes 40 and 41
    // the channel, low byte first.
    uint8_t* settings = VRX_GetEepromImage() + 256;
    settings[39] = c.satellite;
    settings[40] = uint8_t(c.channel);
    settings[41] = uint8_t(c.channel >> 8);
    storeAndReload();
    // Values inside the counts (3 satellites, 4 channels) are kept. A value equal to or beyond a
    // count, such as 3/4 or 0xFF/0xFFFF, falls back to 0.
    EXPECT_EQ(VRX_GetCurrentSatellite(), c.expectedSatellite);
    EXPECT_EQ(VRX_GetCurrentChannel(), c.expectedChannel);
  }
}

// ---- validation on commit ---------------------------------------------------

class ValidationTest : public BlankEngineTest {
 protected:
  // Writes the tuner field straight into the record, bypassing any edit call.
  static void setTuner(int sat, int tuner) { setField(vrx::state().satellite(sat), sat_rec::tuner, uint32_t(tuner)); }
  // The valid bit of a transponder is read through VRX_IsTransponderUsed.
  static bool transponderValid(int tp) { return VRX_IsTransponderUsed(tp) != 0; }
};

TEST_F(ValidationTest, SatellitesWithoutAUsableLnbAreCleared) {
  struct Case {
    int low, high;
    bool kept;
  } cases[] = {{3999, 10600, false}, {4000, 10600, true}, {9750, 15000, true}, {9750, 15001, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.low << "/" << c.high);
    SetUp();
    const int sat = addSatellite(130, "Hotbird");
    VRX_SetSatelliteLnb(sat, c.low, c.high, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    VRX_CommitDatabase();
    const uint8_t* rec = vrx::state().satellite(sat);
    EXPECT_EQ(getField(rec, sat_rec::valid), c.kept ? 1u : 0u);
    EXPECT_EQ(VRX_GetSatelliteName(sat), c.kept ? "Hotbird" : "");
    // Clearing never moves a record: the orbit stays in its slot.
    EXPECT_EQ(VRX_GetSatelliteOrbit(sat), 130);
  }
}

TEST_F(ValidationTest, TranspondersOutsideTheirTunersRangeLoseValid) {
  struct Case {
    int tuner;
    uint32_t frequency;
    int symbolRate;
    bool kept;
  } cases[] = {
      {0, 1999999, 27500, false},  {0, 2000000, 27500, true},  {0, 20000000, 27500, true},
      {0, 20000001, 27500, false}, {0, 11000000, 999, false},  {0, 11000000, 60000, true},
      {0, 11000000, 60001, false}, {1, 5, 0, true},            {1, 99999999, 65535, true},
      {2, 860000, 1000, true},     {2, 860001, 6900, false},   {2, 400000, 999, false},
      {2, 400000, 7001, false},    {2, 100, 7000, true},       {3, 11000000, 27500, false},
      {7, 11000000, 27500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tuner " << c.tuner << " " << c.frequency << "/" << c.symbolRate);
    SetUp();
    const int sat = addSatellite(130, "Sat");
    const int tp = addTransponder(sat, 11000000);
    setTuner(sat, c.tuner);
    VRX_EditTransponder(tp, c.frequency, 1, c.symbolRate, 0);
    VRX_CommitDatabase();
    EXPECT_EQ(transponderValid(tp), c.kept);
    // Losing valid leaves the frequency field as it was.
    EXPECT_EQ(VRX_GetTransponderFreq(tp), c.frequency);
  }
}

TEST_F(ValidationTest, SatelliteSlotDecidesTheTunerOfATransponder) {
  const int sat = addSatellite(130, "Sat");
  setTuner(sat, 2);  // a cable satellite: 400 MHz is fine
  const int own = addTransponder(sat, 400000, 0, 6900);
  // A satellite slot not below the count is judged as tuner 0; above 100 it
  // is never usable.
  const int smatv = addTransponder(vrx::kSmatvSlot, 11000000);
  const int beyond = addTransponder(vrx::kSmatvSlot, 11500000);
  // A raw write moves the transponder to satellite 101, which is never usable.
  setField(vrx::state().transponder(beyond), tp_rec::satellite, 101);
  VRX_CommitDatabase();
  EXPECT_TRUE(transponderValid(own));
  EXPECT_TRUE(transponderValid(smatv));
  EXPECT_FALSE(transponderValid(beyond));
}

TEST_F(ValidationTest, ChannelsOnUnknownSatellitesOrTranspondersAreCleared) {
  const int sat = addSatellite(130, "Sat");
  const int tp = addTransponder(sat, 11000000);
  const int smatvTp = addTransponder(vrx::kSmatvSlot, 12000000);
  addTv(sat, tp, "Kept", 1);
  addTv(vrx::kSmatvSlot, smatvTp, "Smatv", 2);
  addTv(sat, tp, "BadSat", 3);
  addTv(sat, tp, "BadTp", 4);
  addTv(sat, tp, "Deleted", 5);
  setField(vrx::state().channel(2), ch_rec::satellite, 1);  // the satellite count is 1
  // Transponder index equal to the count lies just past the table.
  setField(vrx::state().channel(3), ch_rec::transponder, uint32_t(VRX_GetTransponderCount()));
  // Deleted before the commit, so slot 4 keeps its name, while the channels the commit clears lose
  // theirs.
  VRX_DeleteChannel(4, 0xFF);
  VRX_CommitDatabase();
  const struct {
    int ch;
    bool inUse;
    const char* name;
  } expected[] = {{0, true, "Kept"}, {1, true, "Smatv"}, {2, false, ""}, {3, false, ""}, {4, false, "Deleted"}};
  for (const auto& e : expected) {
    EXPECT_EQ(VRX_IsChannelUsed(e.ch) != 0, e.inUse) << e.ch;
    EXPECT_EQ(VRX_GetChannelName(e.ch), e.name) << e.ch;
  }
  EXPECT_EQ(VRX_GetChannelCount(), 5);  // records stay in their slots
}

TEST_F(ValidationTest, CommitWritesTheTablesIntoFlash) {
  const int sat = addSatellite(130, "Sat");
  addTv(sat, addTransponder(sat, 11000000), "One", 1);
  // Pre-fills the gap just below the channel region (0x5E800 + 0x1800 = 0x60000), so the check at
  // the end proves commit zeroes it.
  std::memset(VRX_GetFlashImage() + 0x5E800, 0xAB, 0x1800);
  VRX_CommitDatabase();
  const uint8_t* flash = VRX_GetFlashImage();
  vrx::EngineState& s = vrx::state();
  // Each table is written at its own fixed flash offset, channels at 0x60000 for the whole region.
  EXPECT_EQ(0, std::memcmp(flash + 0x50000, s.transponders.data(), s.transponders.size()));
  EXPECT_EQ(0, std::memcmp(flash + 0x58000, s.satellites.data(), s.satellites.size()));
  EXPECT_EQ(0, std::memcmp(flash + 0x59000, s.networks.data(), s.networks.size()));
  EXPECT_EQ(0, std::memcmp(flash + 0x5A000, s.favourites.data(), s.favourites.size()));
  EXPECT_EQ(0, std::memcmp(flash + 0x60000, s.channels.get(), vrx::kChannelRegionBytes));
  for (int i = 0x5E800; i < 0x60000; ++i) ASSERT_EQ(flash[i], 0) << i;
}

// ---- without a channel table ----------------------------------------------------

// By default the diagnostic goes to standard error, keeping standard output
// for a tool's data.
TEST(NoChannelTable, FailedAllocationIsReportedAndLeavesTheOtherTablesWorking) {
  vrx::resetEngineState();
  // Makes the next channel allocation fail, so blankDatabase runs without a channel table.
  vrx::state().failChannelAllocation = true;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  vrx::test::blankDatabase();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Ch VRX_MemAlloc error \n");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  ASSERT_FALSE(vrx::state().hasChannelTable());

  // Satellite and transponder calls still work without channels, and insert at 0 shifts the first
  // transponder to index 1.
  EXPECT_EQ(VRX_AppendSatellite(130, "Sat"), 0);
  EXPECT_EQ(VRX_AddTransponder({0, 11000000, 1, 27500, 0}), 0);
  EXPECT_EQ(VRX_InsertTransponder(0, 11100000, 1, 27500, 0, 0, 0, 0, 0), 1);
  EXPECT_EQ(VRX_GetChannelCount(), 0);

  // Every channel operation gives its failure or neutral value.
  int32_t out = 1234;
  EXPECT_EQ(VRX_AddChannel(0, 0, "One", 100, 101, 100, 1, 1, 0, 0, "", 1), -1);
  EXPECT_EQ(VRX_GetLastChannel(), 0xFFFF);
  EXPECT_EQ(VRX_DeleteChannel(0, 0), -1);
  EXPECT_EQ(VRX_MoveChannel(0, 0), -1);
  EXPECT_EQ(VRX_GetChannelPids(0, &out, &out, &out), -1);
  EXPECT_EQ(VRX_SetChannelNamePids(0, "X", 1, 2, 3), -1);
  EXPECT_EQ(VRX_GetChannelInfo(0, &out, &out, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            -1);
  // out keeps 1234 because the failing calls write nothing through their pointers.
  EXPECT_EQ(out, 1234);
  EXPECT_EQ(VRX_GetChannelName(0), "?");
  EXPECT_EQ(VRX_GetChannelTransponder(0), -1);
  // Without a table, reads give neutral values: satellite 0, a TV flag of 1, and 0 for every flag.
  EXPECT_EQ(VRX_GetChannelSatellite(0), 0);
  EXPECT_EQ(VRX_GetChannelServiceId(0), -1);
  EXPECT_EQ(VRX_IsTvChannel(0), 1);
  EXPECT_EQ(VRX_IsChannelUsed(0), 0);
  EXPECT_EQ(VRX_IsChannelLocked(0), 0);
  EXPECT_EQ(VRX_IsChannelSkipped(0), 0);
  EXPECT_EQ(VRX_IsChannelScrambled(0), 0);
  EXPECT_EQ(VRX_GetChannelCas(0), 0);
  EXPECT_EQ(VRX_GetChannelNetwork(0), 0);
  EXPECT_EQ(VRX_GetChannelFavourites(0), 0);
  EXPECT_EQ(VRX_SetChannelFavourites(0, 1), -1);
  VRX_SetChannelLock(0, 1);
  VRX_SetChannelSkip(0, 1);
  VRX_SetChannelScrambled(0, 0);
  VRX_SetChannelCas(0, 1);
  VRX_SetChannelNetwork(0, 1);

  // Operations that walk the channels skip them.
  EXPECT_FALSE(VRX_SatelliteHasServices(0));
  EXPECT_EQ(VRX_DeleteTransponderServices(0, 0), 0);
  VRX_BuildServiceList(0);
  EXPECT_TRUE(VRX_ServiceList().empty());
  // Deleting satellite 0 succeeds, as no channel walk is needed.
  EXPECT_EQ(VRX_DeleteSatellite(0, 1), 0);
  EXPECT_EQ(VRX_GetSatelliteCount(0), 0);
  EXPECT_EQ(VRX_CommitDatabase(), 0);
  EXPECT_EQ(VRX_FactoryDefaults(), 0);
  EXPECT_EQ(VRX_AddDefaultServices(), 0);
  VRX_LoadDatabase();
  // Loading brings back the 84 factory satellites but still no channel table.
  EXPECT_EQ(VRX_GetSatelliteCount(0), 84);
  EXPECT_EQ(VRX_GetChannelCount(), 0);
}

TEST_F(BlankEngineTest, FreedChannelTableComesBackWithTheNextLoad) {
  const int sat = addSatellite(130, "Sat");
  addTv(sat, addTransponder(sat, 11000000), "One", 1);
  VRX_CopyTablesToFlash();
  // Frees only the working channel table; the image written just before still holds channel "One".
  VRX_FreeChannelTable();
  EXPECT_EQ(VRX_GetChannelCount(), 0);
  EXPECT_EQ(VRX_GetChannelName(0), "?");
  // Adding fails with -1 while the table is gone.
  EXPECT_EQ(addTv(sat, 0, "Two", 2), -1);
  VRX_LoadDatabase();
  // The next load allocates the table again and reads the channel back from the image.
  EXPECT_EQ(VRX_GetChannelCount(), 1);
  EXPECT_EQ(VRX_GetChannelName(0), "One");
}

}  // namespace

}  // namespace vrx
