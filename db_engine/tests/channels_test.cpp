// Channel operations: adding with update in place, slot reuse, deleting with
// the choice of a new current channel, moving with the favourite lists, and
// favourite membership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using vrx::test::BlankEngineTest;
using vrx::getField;
using vrx::setField;
namespace ch_rec = vrx::ch_rec;

// Names of every slot below the count, in slot order, deleted slots included.
std::vector<std::string> channelNames() {
  std::vector<std::string> names;
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch) names.push_back(VRX_GetChannelName(ch));
  return names;
}

// Kind 1 is the TV groups and 0 the radio groups; the list ends at the first 0xFFFF entry or after
// kFavouriteEntries entries.
std::vector<int> favouriteList(int kind, int group) {
  const uint8_t* rec = VRX_GetFavouriteGroup(kind, group);
  std::vector<int> entries;
  for (int i = 0; i < vrx::kFavouriteEntries; ++i) {
    const uint32_t entry = getField(rec, vrx::fav_rec::entry(i));
    if (entry == 0xFFFF) break;
    entries.push_back(int(entry));
  }
  return entries;
}

std::vector<std::string> favouriteNames(int kind, int group) {
  std::vector<std::string> names;
  for (int ch : favouriteList(kind, group)) names.push_back(VRX_GetChannelName(ch));
  return names;
}

// Two satellites with one transponder each; Hotbird's transponder is slot 0.
class ChannelTest : public BlankEngineTest {
 protected:
  // hotbird and astra are satellites 0 and 1; hotbirdTp and astraTp are transponders 0 and 1.
  void SetUp() override {
    BlankEngineTest::SetUp();
    hotbird = addSatellite(130, "Hotbird");
    astra = addSatellite(192, "Astra");
    hotbirdTp = addTransponder(hotbird, 11000000);
    astraTp = addTransponder(astra, 11500000);
  }

  // Adds TV channels named by `names` on Hotbird with service ids from 1.
  void addTvChannels(const std::vector<std::string>& names) {
    // addTv returns 1 for a stored TV channel; an ASSERT failure here returns only from this
    // helper.
    for (const std::string& name : names)
      ASSERT_EQ(addTv(hotbird, hotbirdTp, name.c_str(), nextServiceId++), 1) << name;
  }

  // Adds fillers until the count reaches kChannelSlots; the running service ids keep each filler
  // from matching an earlier channel.
  void fillChannelTable() {
    while (VRX_GetChannelCount() < vrx::kChannelSlots) ASSERT_EQ(addTv(hotbird, hotbirdTp, "Filler", nextServiceId++), 1);
  }

  int hotbird = 0, astra = 0, hotbirdTp = 0, astraTp = 0;
  // Increased on each add, so no helper-made channel updates another in place.
  int nextServiceId = 1;
};

// The two helper channels take slots 0 and 1, so the new one goes into slot 2.
TEST_F(ChannelTest, NewChannelIsWrittenIntoTheSlotAtTheCount) {
  addTvChannels({"Zero", "One"});
  // The name is cut to 19 characters and the network name " Sky " is trimmed to "Sky"; a nonzero
  // CA mask makes the channel scrambled although the scrambled argument is 0.
  EXPECT_EQ(VRX_AddChannel(astra, astraTp, "A very long channel name", 300, 301, 302, 1, 77, 0, 0x0011, " Sky ", 1),
            1);
  EXPECT_EQ(VRX_GetChannelCount(), 3);
  EXPECT_EQ(VRX_GetLastChannel(), 2);
  EXPECT_EQ(VRX_GetChannelName(2), "A very long channel");
  EXPECT_EQ(VRX_GetChannelSatellite(2), astra);
  EXPECT_EQ(VRX_GetChannelTransponder(2), astraTp);
  EXPECT_EQ(VRX_GetChannelServiceId(2), 77);
  EXPECT_EQ(VRX_GetChannelCas(2), 0x0011);
  EXPECT_EQ(VRX_IsChannelScrambled(2), 1);
  EXPECT_EQ(VRX_GetNetworkName(VRX_GetChannelNetwork(2)), "Sky");
  // Outputs passed as nullptr are skipped; the others are filled from slot 2.
  int32_t video = 0, audio = 0, pcr = 0, added = 0, tv = 0, serviceType = 0, nibble = 0;
  ASSERT_EQ(VRX_GetChannelInfo(2, nullptr, nullptr, &video, &audio, &pcr, &added, &tv, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, &serviceType, &nibble),
            0);
  EXPECT_EQ((std::vector<int>{video, audio, pcr, added, tv, serviceType, nibble}),
            (std::vector<int>{300, 301, 302, 1, 1, 1, 7}));
  const uint8_t* rec = vrx::state().channel(2);
  // modeMask takes the mode argument 1; refreshed stays 0 for a newly added channel and becomes 1
  // on an update.
  EXPECT_EQ(getField(rec, ch_rec::modeMask), 1u);
  EXPECT_EQ(getField(rec, ch_rec::refreshed), 0u);
  // The channel marks its satellite and transponder as carrying services.
  EXPECT_EQ(getField(vrx::state().satellite(astra), vrx::sat_rec::hasServices), 1u);
  EXPECT_EQ(VRX_TransponderHasServices(astraTp), 1);
  EXPECT_EQ(VRX_TransponderHasServices(hotbirdTp), 1);
  // An empty network name gives the "None" slot.
  EXPECT_EQ(VRX_GetChannelNetwork(0), 0);
}

// Transponders are checked before satellites: transponder 2 is at the count and gives -11 even
// with an invalid satellite, while satellite 2 or 98 gives -1.
TEST_F(ChannelTest, RefusalsAndTheirPrecedence) {
  addTvChannels({"Zero"});
  struct Case {
    const char* what;
    int sat, tp;
    int32_t expected;
  } cases[] = {
      {"transponder at the count", hotbird, 2, -11},
      {"transponder far out", hotbird, 0xFFFF, -11},
      {"satellite at the count", 2, hotbirdTp, -1},
      {"satellite 98", 98, hotbirdTp, -1},
      {"transponder checked before satellite", 2, 2, -11},
      {"special satellite is valid", vrx::kSmatvSlot, hotbirdTp, 1},
      {"only the low 8 bits of the satellite count", 0x100 + hotbird, hotbirdTp, 1},
  };
  for (const Case& c : cases) {
    // Service ids 1000 and up, one per row, so no case updates another case's channel.
    EXPECT_EQ(addTv(c.sat, c.tp, c.what, 1000 + int(&c - cases)), c.expected) << c.what;
  }
  EXPECT_EQ(VRX_GetChannelCount(), 3);
}

TEST_F(ChannelTest, FullTableReusesDeletedSlotsFirstFreeFirst) {
  addTvChannels({"Zero", "One", "Two"});
  // While the table has room a deleted slot stays deleted.
  VRX_DeleteChannel(1, 0xFF);
  addTvChannels({"Three"});
  // While the table has room, the new channel goes to the slot at the count, here 3.
  EXPECT_EQ(VRX_GetLastChannel(), 3);
  EXPECT_EQ(VRX_IsChannelUsed(1), 0);

  // Once the table is full, the first free slot, 1, is used again.
  fillChannelTable();
  EXPECT_EQ(addTv(hotbird, hotbirdTp, "Reuse", nextServiceId++), 1);
  EXPECT_EQ(VRX_GetLastChannel(), 1);
  EXPECT_EQ(VRX_GetChannelName(1), "Reuse");
  // Freed in the order 4000 then 20, yet reused lowest first: 20, then 4000.
  VRX_DeleteChannel(4000, 0xFF);
  VRX_DeleteChannel(20, 0xFF);
  addTvChannels({"Second"});
  EXPECT_EQ(VRX_GetLastChannel(), 20);
  addTvChannels({"Third"});
  EXPECT_EQ(VRX_GetLastChannel(), 4000);
  EXPECT_EQ(VRX_GetChannelCount(), vrx::kChannelSlots);

  // No free slot: the table is full, whatever else is wrong with the call.
  EXPECT_EQ(addTv(hotbird, hotbirdTp, "Full", nextServiceId++), VRX_CHANNEL_TABLE_FULL);
  // Even an invalid transponder, 99, gives the full-table result.
  EXPECT_EQ(addTv(hotbird, 99, "Full", nextServiceId++), VRX_CHANNEL_TABLE_FULL);
  // Service id 5 on hotbirdTp matches the first Filler, since Zero to Three used ids 1 to 4, yet
  // no update happens either.
  EXPECT_EQ(addTv(hotbird, hotbirdTp, "Existing", 5), VRX_CHANNEL_TABLE_FULL);
  EXPECT_EQ(VRX_GetLastChannel(), 4000);
}

// The stored name is replaced only when it is the placeholder "CH " with the new service id: "CH
// 12" with id 12 is, "CH 13", "CH 123" and "ch 12" are not; "CH 6553X" matches id 65535 on its
// first seven characters.
TEST_F(ChannelTest, MatchingChannelIsUpdatedInPlace) {
  struct Case {
    const char* stored;
    int serviceId;
    const char* expectedName;
  } cases[] = {
      {"Stored name", 12, "Stored name"},
      {"CH 12", 12, "New name"},        // the receiver's placeholder
      {"CH 13", 12, "CH 13"},           // a placeholder of another service
      {"CH 123", 12, "CH 123"},
      {"CH 6553X", 65535, "New name"},  // only seven characters are compared
      {"ch 12", 12, "ch 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case starts again from a fresh fixture so the updated slot is always 1.
    SetUp();
    addTvChannels({"Before"});
    ASSERT_EQ(VRX_AddChannel(hotbird, hotbirdTp, c.stored, 100, 101, 102, 1, c.serviceId, 0, 0, "Old net", 1), 1);
    VRX_SetChannelSkip(1, 1);
    // extraPid is set by hand so the test can show that an update clears it.
    setField(vrx::state().channel(1), ch_rec::extraPid, 0x123);

    // Radio PIDs, another mode and a new network: the kind stays TV.
    EXPECT_EQ(VRX_AddChannel(hotbird, hotbirdTp, "New name", 0, 201, 202, 0, c.serviceId, 1, 0, "New net", 2), 1);
    EXPECT_EQ(VRX_GetChannelCount(), 2);
    EXPECT_EQ(VRX_GetLastChannel(), 1);
    EXPECT_EQ(VRX_GetChannelName(1), c.expectedName);
    int32_t video = -1, audio = -1, pcr = -1, serviceType = -1;
    VRX_GetChannelInfo(1, nullptr, nullptr, &video, &audio, &pcr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr, nullptr, &serviceType, nullptr);
    EXPECT_EQ((std::vector<int>{video, audio, pcr, serviceType}), (std::vector<int>{0, 201, 202, 0}));
    const uint8_t* rec = vrx::state().channel(1);
    // modeMask ORs the old mode 1 with the new mode 2 into 3; the update also clears the skip flag
    // and extraPid.
    EXPECT_EQ(getField(rec, ch_rec::modeMask), 3u);
    EXPECT_EQ(getField(rec, ch_rec::refreshed), 1u);
    EXPECT_EQ(getField(rec, ch_rec::skipped), 0u);
    EXPECT_EQ(getField(rec, ch_rec::extraPid), 0u);
    EXPECT_EQ(VRX_IsTvChannel(1), 1);
    EXPECT_EQ(VRX_IsChannelScrambled(1), 1);
    EXPECT_EQ(VRX_GetNetworkName(VRX_GetChannelNetwork(1)), "New net");
  }
}

// With audioFixed set, the update leaves audio PID 101; an empty network name keeps "Net"; the
// satellite follows the call to astra, and CA mask 0 with scrambled 0 clears the scrambled flag.
TEST_F(ChannelTest, UpdateKeepsAFixedAudioPidAndANetworkWhenNoneIsGiven) {
  addTvChannels({"One"});
  VRX_AddChannel(hotbird, hotbirdTp, "Two", 100, 101, 102, 1, 50, 0, 0x4, "Net", 1);
  setField(vrx::state().channel(1), ch_rec::audioFixed, 1);
  EXPECT_EQ(VRX_AddChannel(astra, hotbirdTp, "Two", 110, 111, 112, 1, 50, 0, 0, "", 1), 1);
  int32_t video = -1, audio = -1, pcr = -1;
  VRX_GetChannelPids(1, &video, &audio, &pcr);
  EXPECT_EQ((std::vector<int>{video, audio, pcr}), (std::vector<int>{110, 101, 112}));
  EXPECT_EQ(VRX_GetNetworkName(VRX_GetChannelNetwork(1)), "Net");
  EXPECT_EQ(VRX_GetChannelSatellite(1), astra);
  EXPECT_EQ(VRX_GetChannelCas(1), 0);
  EXPECT_EQ(VRX_IsChannelScrambled(1), 0);
}

TEST_F(ChannelTest, WhatMakesANewChannelInsteadOfAnUpdate) {
  addTvChannels({"One"});  // service id 1 on Hotbird's transponder
  struct Case {
    const char* what;
    int tp, serviceId;
    bool deleteFirst;
  } cases[] = {
      {"service id 8191 never matches", hotbirdTp, 8191, false},
      {"another transponder", astraTp, 1, false},
      {"another service id", hotbirdTp, 2, false},
      {"the matching channel was deleted", hotbirdTp, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    addTvChannels({"One"});
    // For the 8191 case a channel with that id is stored first, so a match would be possible if
    // 8191 ever matched.
    if (c.serviceId == 8191) VRX_AddChannel(hotbird, hotbirdTp, "Other", 100, 101, 100, 1, 8191, 0, 0, "", 1);
    // A deleted channel is never a match, so the same service id makes a new channel.
    if (c.deleteFirst) VRX_DeleteChannel(0, 0xFF);
    const int before = VRX_GetChannelCount();
    const int sat = c.tp == astraTp ? astra : hotbird;
    EXPECT_EQ(addTv(sat, c.tp, "New", c.serviceId), 1);
    EXPECT_EQ(VRX_GetChannelCount(), before + 1);
    EXPECT_EQ(VRX_GetChannelName(VRX_GetLastChannel()), "New");
  }
}

// Columns: service type, video, audio, scrambled and CA arguments, then the expected TV result and
// scrambled flag; the call returns the TV flag.
TEST_F(ChannelTest, VideoTestAndScrambledFlag) {
  struct Case {
    int serviceType, video, audio, scrambled, cas;
    int tv, isScrambled;
  } cases[] = {
      {1, 100, 101, 0, 0, 1, 0}, {1, 0, 101, 0, 0, 0, 0},    {1, 8191, 101, 0, 0, 0, 0},
      {1, 0, 8191, 0, 0, 1, 0},  {4, 8191, 8191, 0, 0, 1, 0}, {5, 0, 8191, 0, 0, 1, 0},
      {0, 0, 8191, 0, 0, 0, 0},  {0, 100, 101, 0, 0, 1, 0},  {2, 8191, 8191, 0, 0, 0, 0},
      {1, 100, 101, 1, 0, 1, 1}, {1, 100, 101, 2, 0, 1, 0},  {1, 100, 101, 0, 0x0800, 1, 1},
  };
  for (const Case& c : cases) {
    const int32_t result = VRX_AddChannel(hotbird, hotbirdTp, "C", c.video, c.audio, 100, c.serviceType,
                                          nextServiceId++, c.scrambled, c.cas, "", 1);
    const int ch = VRX_GetLastChannel();
    EXPECT_EQ(result, c.tv) << "row " << (&c - cases);
    EXPECT_EQ(VRX_IsTvChannel(ch), c.tv) << "row " << (&c - cases);
    EXPECT_EQ(VRX_IsChannelScrambled(ch), c.isScrambled) << "row " << (&c - cases);
  }
}

// ---- delete -------------------------------------------------------------------

TEST_F(ChannelTest, DeleteClearsInUseAndTheFavouriteListsOfItsKind) {
  // A is in TV groups 0 and 1, B and C in TV group 0, and the radio channel R in radio group 0.
  addTvChannels({"A", "B", "C"});
  addRadio(hotbird, hotbirdTp, "R", 100);
  ASSERT_EQ(VRX_SetChannelFavourites(0, 0x03), 0);
  ASSERT_EQ(VRX_SetChannelFavourites(1, 0x01), 0);
  ASSERT_EQ(VRX_SetChannelFavourites(2, 0x01), 0);
  ASSERT_EQ(VRX_SetChannelFavourites(3, 0x01), 0);
  // Deleting B removes slot 1 from every TV group and leaves the radio group as it was.
  EXPECT_EQ(VRX_DeleteChannel(1, 0xFF), 0);
  EXPECT_EQ(VRX_IsChannelUsed(1), 0);
  EXPECT_EQ(VRX_GetChannelFavourites(1), 0);
  EXPECT_EQ(favouriteList(1, 0), (std::vector<int>{0, 2}));
  EXPECT_EQ(favouriteList(1, 1), (std::vector<int>{0}));
  EXPECT_EQ(favouriteList(0, 0), (std::vector<int>{3}));
  EXPECT_EQ(VRX_GetChannelServiceId(1), -1);
  EXPECT_EQ(VRX_GetChannelCount(), 4);  // slots are never compacted
  // kChannelSlots is out of range and refused, while the last slot is accepted even though nothing
  // is stored there.
  EXPECT_EQ(VRX_DeleteChannel(vrx::kChannelSlots, 0), -1);
  EXPECT_EQ(VRX_DeleteChannel(vrx::kChannelSlots - 1, 0), 0);
}

// H0 and H2 are on Hotbird and A1 and A3 on Astra, so deleting A1 can fall back to A3.
TEST_F(ChannelTest, DeletingTheCurrentChannelChoosesFromTheServiceList) {
  struct Case {
    const char* what;
    int current, deleted;
    std::vector<int> deletedBefore;
    int flag;
    int expected;
  } cases[] = {
      {"next in use on the same satellite", 1, 1, {}, 0, 3},
      {"first in the list when none is left on the satellite", 1, 1, {3}, 0, 0},
      // The list is not rebuilt by editing: its first entry can be the
      // deleted channel itself.
      {"the deleted channel itself", 0, 0, {2}, 0, 0},
      {"flag 0xFF keeps the current channel", 1, 1, {}, 0xFF, 1},
      {"another channel than the current one", 2, 0, {}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    addTv(hotbird, hotbirdTp, "H0", 1);
    addTv(astra, astraTp, "A1", 2);
    addTv(hotbird, hotbirdTp, "H2", 3);
    addTv(astra, astraTp, "A3", 4);
    // The service list is built once before any deletion and is not rebuilt by them.
    VRX_BuildServiceList(0);
    vrx::setCurrentChannel(uint16_t(c.current));
    // Earlier deletions use flag 0xFF so the current channel is unchanged until the deletion under
    // test.
    for (int ch : c.deletedBefore) VRX_DeleteChannel(ch, 0xFF);
    VRX_DeleteChannel(c.deleted, c.flag);
    EXPECT_EQ(VRX_GetCurrentChannel(), c.expected);
    // The choice reaches the settings in the EEPROM image.
    const uint8_t* settings = VRX_GetEepromImage() + 256;
    EXPECT_EQ(settings[40] | settings[41] << 8, c.expected);
    EXPECT_EQ(settings[39], VRX_GetChannelSatellite(c.expected));
  }
}

TEST_F(ChannelTest, DeletingTheCurrentChannelWithAnEmptyListLeavesNone) {
  addTvChannels({"A"});
  // With no channel in the service list, deleting the current channel leaves 0xFFFF.
  VRX_SetChannelSkip(0, 1);  // the factory record hides skipped channels
  VRX_BuildServiceList(0);
  ASSERT_TRUE(VRX_ServiceList().empty());
  vrx::setCurrentChannel(0);
  VRX_DeleteChannel(0, 0);
  EXPECT_EQ(VRX_GetCurrentChannel(), 0xFFFF);
}

// ---- move ---------------------------------------------------------------------

class MoveTest : public ChannelTest {
 protected:
  // Eight TV channels c0 to c7; TV group 0 lists slots 5, 2, 3 and 7 in that order, and TV group 7
  // (bit 0x80) lists 4 and 5.
  void SetUp() override {
    ChannelTest::SetUp();
    addTvChannels({"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"});
    // Lists in both kinds that hold slots on both sides of the moves.
    for (int ch : {5, 2, 3, 7}) ASSERT_EQ(VRX_SetChannelFavourites(ch, 0x01), 0);
    for (int ch : {4, 5}) ASSERT_EQ(VRX_SetChannelFavourites(ch, VRX_GetChannelFavourites(ch) | 0x80), 0);
    // The radio lists follow the slots as well.
    for (int i = 0; i < 3; ++i) setField(vrx::state().favouriteGroup(0, 3), vrx::fav_rec::entry(i), uint32_t(5 - i));
  }
};

// The record at `from` moves before the record now at `to`: 2 → 5 puts c2 just before c5, at index
// 4, and 3 → 4 changes nothing.
TEST_F(MoveTest, BothDirectionsMoveTheRecordsBetweenAndTheListsFollow) {
  struct Case {
    int from, to;
    std::vector<std::string> order;
  } cases[] = {
      {5, 2, {"c0", "c1", "c5", "c2", "c3", "c4", "c6", "c7"}},
      {2, 5, {"c0", "c1", "c3", "c4", "c2", "c5", "c6", "c7"}},
      {7, 0, {"c7", "c0", "c1", "c2", "c3", "c4", "c5", "c6"}},
      {0, 8, {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c0"}},  // to the count: last
      {3, 3, {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}},
      {3, 4, {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}},
      {0, 0, {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    SetUp();
    // The lists are captured by name before the move, so equal names afterwards show the entries
    // followed their records.
    const std::vector<std::string> tvList = favouriteNames(1, 0), tvList7 = favouriteNames(1, 7);
    const std::vector<std::string> radioList = favouriteNames(0, 3);
    EXPECT_EQ(VRX_MoveChannel(c.from, c.to), 0);
    EXPECT_EQ(channelNames(), c.order);
    EXPECT_EQ(favouriteNames(1, 0), tvList);
    EXPECT_EQ(favouriteNames(1, 7), tvList7);
    EXPECT_EQ(favouriteNames(0, 3), radioList);
    EXPECT_EQ(VRX_GetChannelCount(), 8);
    // The moved record keeps its own favourite bits.
    for (int ch = 0; ch < 8; ++ch) {
      const std::string name = VRX_GetChannelName(ch);
      // c5 is in groups 0 and 7 (0x81), c4 only in group 7 (0x80), and c2, c3 and c7 only in group
      // 0.
      const int bits = (name == "c5") ? 0x81 : (name == "c4") ? 0x80 : (name == "c2" || name == "c3" || name == "c7") ? 1 : 0;
      EXPECT_EQ(VRX_GetChannelFavourites(ch), bits) << name;
    }
  }
}

TEST_F(MoveTest, SlotsBeyondTheCountAreRefused) {
  const std::vector<std::string> before = channelNames();
  EXPECT_EQ(VRX_MoveChannel(2, 9), -1);
  EXPECT_EQ(VRX_MoveChannel(9, 2), -1);
  // The slot at the count holds the end of the table, not a channel.
  EXPECT_EQ(VRX_MoveChannel(8, 0), -1);
  // 0x10000 + 5 is taken as slot 5 and moved before slot 2.
  EXPECT_EQ(VRX_MoveChannel(0x10000 + 5, 2), 0);  // only the low 16 bits count
  EXPECT_EQ(channelNames(), (std::vector<std::string>{"c0", "c1", "c5", "c2", "c3", "c4", "c6", "c7"}));
}

// ---- favourites ---------------------------------------------------------------------

TEST_F(ChannelTest, FavouriteMembershipFollowsTheMask) {
  addTvChannels({"A", "B", "C"});
  // Mask 0x05 is groups 0 and 2; entries are appended in call order, so group 0 reads 1, 0, 2.
  EXPECT_EQ(VRX_SetChannelFavourites(1, 0x05), 0);
  EXPECT_EQ(VRX_SetChannelFavourites(0, 0x01), 0);
  EXPECT_EQ(VRX_SetChannelFavourites(2, 0x01), 0);
  EXPECT_EQ(favouriteList(1, 0), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(favouriteList(1, 2), (std::vector<int>{1}));
  // Leaving a list closes its gap; the order of the others stays.
  EXPECT_EQ(VRX_SetChannelFavourites(1, 0x06), 0);
  EXPECT_EQ(VRX_GetChannelFavourites(1), 0x06);
  EXPECT_EQ(favouriteList(1, 0), (std::vector<int>{0, 2}));
  EXPECT_EQ(favouriteList(1, 1), (std::vector<int>{1}));
  EXPECT_EQ(favouriteList(1, 2), (std::vector<int>{1}));
  // A slot already in the list is not listed twice.
  setField(vrx::state().channel(0), ch_rec::favourites, 0);
  EXPECT_EQ(VRX_SetChannelFavourites(0, 0x01), 0);
  EXPECT_EQ(favouriteList(1, 0), (std::vector<int>{0, 2}));
  EXPECT_EQ(VRX_SetChannelFavourites(3, 0x01), -1);  // not a stored channel
}

TEST_F(ChannelTest, FullListRefusesAndStopsAtOnce) {
  // Group 1 is filled to kFavouriteEntries with slots 0 upwards.
  for (int i = 0; i < vrx::kFavouriteEntries; ++i) {
    addTvChannels({"Member"});
    ASSERT_EQ(VRX_SetChannelFavourites(i, 0x02), 0);
  }
  addTvChannels({"Extra"});
  const int extra = vrx::kFavouriteEntries;
  ASSERT_EQ(VRX_SetChannelFavourites(extra, 0x01), 0);
  // Group 0 is left, group 1 refuses, group 2 is never reached.
  EXPECT_EQ(VRX_SetChannelFavourites(extra, 0x06), -1);
  EXPECT_EQ(VRX_GetChannelFavourites(extra), 0x00);
  EXPECT_TRUE(favouriteList(1, 0).empty());
  EXPECT_EQ(favouriteList(1, 1).size(), size_t(vrx::kFavouriteEntries));
  EXPECT_TRUE(favouriteList(1, 2).empty());
  // Removing from a full list frees its last entry.
  VRX_SetChannelFavourites(0, 0);
  const std::vector<int> list = favouriteList(1, 1);
  ASSERT_EQ(list.size(), size_t(vrx::kFavouriteEntries - 1));
  EXPECT_EQ(list.front(), 1);
  EXPECT_EQ(list.back(), vrx::kFavouriteEntries - 1);
  EXPECT_EQ(VRX_SetChannelFavourites(extra, 0x02), 0);
}

// ---- field access -------------------------------------------------------------------

TEST_F(ChannelTest, GettersAndSettersOutsideTheStoredChannels) {
  addTvChannels({"A", "B"});
  int32_t pid = 77;
  // Slot 3 is past the count of two: its name reads "?" and the info call returns -1 without
  // writing its outputs.
  EXPECT_EQ(VRX_GetChannelName(3), "?");
  EXPECT_EQ(VRX_GetChannelPids(2, &pid, &pid, &pid), -1);
  EXPECT_EQ(pid, 77);
  EXPECT_EQ(VRX_GetChannelInfo(3, &pid, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            -1);
  EXPECT_EQ(pid, 77);
  EXPECT_EQ(VRX_GetChannelInfo(0x7FFFFFFF, &pid, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            -1);
  // Slot 2 is at the count, so setting it is refused and it reads as unused, although IsTvChannel
  // still gives 1.
  EXPECT_EQ(VRX_SetChannelNamePids(2, "X", 1, 2, 3), -1);
  EXPECT_EQ(VRX_IsTvChannel(2), 1);
  EXPECT_EQ(VRX_IsChannelUsed(2), 0);
  // kChannelSlots + 1 is taken as slot 1, which is in use.
  EXPECT_EQ(VRX_IsChannelUsed(vrx::kChannelSlots + 1), 1);  // taken modulo the table
  EXPECT_EQ(VRX_GetChannelServiceId(0xFFFF), -1);
  EXPECT_EQ(VRX_GetChannelTransponder(0xFFFF), -1);
  EXPECT_EQ(VRX_GetChannelCas(2), 0);
  // On an erased slot both setters leave the stored bytes at their erased values, 0xFFFF and 0xFF.
  VRX_SetChannelCas(2, 5);
  VRX_SetChannelNetwork(2, 5);
  EXPECT_EQ(getField(vrx::state().channel(2), ch_rec::casMask), 0xFFFFu);  // erased slot untouched
  EXPECT_EQ(getField(vrx::state().channel(2), ch_rec::network), 0xFFu);
}

TEST_F(ChannelTest, SettersKeepTheNeighbouringBits) {
  addTvChannels({"A"});
  uint8_t* rec = vrx::state().channel(0);
  // Fields that share bytes with the name and PIDs are set first, to check that the setter keeps
  // them.
  setField(rec, ch_rec::serviceType, 5);
  setField(rec, ch_rec::audioTopBits, 3);
  setField(rec, ch_rec::pcrTopBits, 6);
  // The name is cut to 19 characters; audio PID 0x2ABC reads back as 0x0ABC while the separately
  // stored top bits stay 3.
  EXPECT_EQ(VRX_SetChannelNamePids(0, "Renamed channel name!", 0x1FFF, 0x2ABC, 0x0123), 0);
  EXPECT_EQ(VRX_GetChannelName(0), "Renamed channel nam");
  int32_t serviceType = 0, audioTop = 0, pcrTop = 0, audio = 0;
  VRX_GetChannelInfo(0, nullptr, nullptr, nullptr, &audio, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, &pcrTop, &audioTop, &serviceType, nullptr);
  EXPECT_EQ((std::vector<int>{serviceType, audioTop, pcrTop, audio}), (std::vector<int>{5, 3, 6, 0x0ABC}));

  // Scrambled with CA mask 0x0030 reads as scrambled.
  VRX_SetChannelScrambled(0, 1);
  VRX_SetChannelCas(0, 0x0030);
  EXPECT_EQ(VRX_IsChannelScrambled(0), 1);
  VRX_SetChannelScrambled(0, 0);  // clearing also drops the CAS systems
  EXPECT_EQ(VRX_GetChannelCas(0), 0);
  EXPECT_EQ(VRX_IsChannelScrambled(0), 0);
  VRX_SetChannelLock(0, 1);
  VRX_SetChannelSkip(0, 1);
  EXPECT_EQ(VRX_IsChannelLocked(0) + VRX_IsChannelSkipped(0), 2);
  EXPECT_EQ(VRX_IsChannelUsed(0), 1);
  EXPECT_EQ(VRX_IsTvChannel(0), 1);
}

}  // namespace

}  // namespace vrx
