// Building link records from a settings store and storing uploaded records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "link/mapping/record_mapping.h"
#include "settings_store/satellite_store.h"

namespace linkra {
namespace {

using settings::TChannelItem;
using settings::TSatelliteItem;
using settings::TSatelliteStore;
using settings::TTransponderItem;
using Membership = std::pair<int64_t, int64_t>;

// Reduces each membership record to its (group index, channel index) pair, read through
// FavRecField, so a whole list can be compared in one EXPECT_EQ.
std::vector<Membership> Memberships(const std::vector<_FavRecDatas>& records) {
  std::vector<Membership> list;
  for (const _FavRecDatas& r : records)
    list.emplace_back(r.Get(FavRecField::GroupIndex), r.Get(FavRecField::ChannelIndex));
  return list;
}

template <class R>
std::vector<uint8_t> BytesOf(const R& record) {
  return {record.bytes, record.bytes + R::Size};
}

// Each test has two stores: store is filled and sent, and received takes uploads. Both report into
// one messages vector, so refusals from either store show there in order.
class RecordMappingTest : public ::testing::Test {
 protected:
  RecordMappingTest() {
    for (TSatelliteStore* s : {&store, &received}) {
      s->Clear();
      // The lambda captures this, so messages lives as long as the fixture that owns both stores.
      s->SetMessageReporter([this](const std::string& text) { messages.push_back(text); });
    }
  }

  // Sets ServiceType before AddChannelToGroups so that the call sees the final type; the tests
  // below show that it also creates the satellite's group at the next free index.
  TChannelItem* AddChannel(const std::string& name, TTransponderItem* tp, uint8_t serviceType) {
    TChannelItem* c = store.AddChannel(name, tp);
    c->ServiceType = serviceType;
    store.AddChannelToGroups(c);
    return c;
  }

  TSatelliteStore store;
  TSatelliteStore received;
  std::vector<std::string> messages;
};

// West 192 goes out as -192: bytes 30 and 31 hold 0x40, 0xFF, which read little-endian is 0xFF40 =
// 65536 - 192. UseFlag 7 arrives as 1 and DiseqcPort -1 as 0xFF. The western satellite has no
// channel, hence no group of its own, and its SatGroupIndex is 0; its 23-character name keeps 16
// characters.
TEST_F(RecordMappingTest, SatelliteRecordsCarryTheSignedLongitudeAndTheGroupPosition) {
  TSatelliteItem* west = store.AddSatellite("Amazonas Sixty-One West");  // 23 characters
  west->Longitude = 192;
  west->EastWest = 0;
  west->UseFlag = 7;
  west->DiseqcPort = -1;
  TSatelliteItem* east = store.AddSatellite("Astra");
  east->Longitude = 192;
  east->EastWest = 1;
  east->LnbFreqHigh = 10600;
  AddChannel("One", store.AddTransponder(east), 0);

  const LinkRecordArrays arrays = BuildLinkRecords(store);
  ASSERT_EQ(arrays.satellites.size(), 2u);
  const _Satellites& w = arrays.satellites[0];
  EXPECT_EQ(w.bytes[30], 0x40);
  EXPECT_EQ(w.bytes[31], 0xFF);
  EXPECT_EQ(w.Get(SatelliteField::UseFlag), 1);
  EXPECT_EQ(w.Get(SatelliteField::DiseqcPort), 0xFF);
  EXPECT_EQ(w.Get(SatelliteField::SatGroupIndex), 0);
  EXPECT_EQ(w.Text(SatelliteField::Name), "Amazonas Sixty-O");
  const _Satellites& e = arrays.satellites[1];
  EXPECT_EQ(e.Get(SatelliteField::Longitude), 192);
  EXPECT_EQ(e.Get(SatelliteField::LnbFreqHigh), 10600);
  EXPECT_EQ(e.Get(SatelliteField::SatGroupIndex), 3);  // the group "Astra" after All, TV, Radio
}

// tp0 exists only so that tp1 sits at index 1. Frequency 11804 is 0x2E1C, sent low byte first as
// 0x1C, 0x2E, and Fec -1 becomes 0xFF. AgeLimit 300 keeps one byte (300 - 256 = 44), Encrypted 2
// arrives as 1, and the 25-character name keeps 16 characters.
TEST_F(RecordMappingTest, ChannelAndGroupRecordsKeepToTheirFields) {
  TSatelliteItem* sat = store.AddSatellite("Eutelsat 16A West");
  TTransponderItem* tp0 = store.AddTransponder(sat);
  TTransponderItem* tp1 = store.AddTransponder(sat);
  tp1->Frequency = 11804;
  tp1->Fec = -1;
  TChannelItem* c = AddChannel("A channel name of 25 char", tp1, 1);
  c->AgeLimit = 300;
  c->Encrypted = 2;
  c->PmtPid = 0x20;
  c->ServiceId = 0x1234;
  (void)tp0;

  const LinkRecordArrays arrays = BuildLinkRecords(store);
  ASSERT_EQ(arrays.transponders.size(), 2u);
  EXPECT_EQ(BytesOf(arrays.transponders[1]), (std::vector<uint8_t>{0, 0, 0xFF, 0, 0x1C, 0x2E, 0, 0}));
  ASSERT_EQ(arrays.channels.size(), 1u);
  const _ChannelDatas& r = arrays.channels[0];
  EXPECT_EQ(r.Get(ChannelField::TransponderIndex), 1);
  EXPECT_EQ(r.Get(ChannelField::ServiceType), 1);
  EXPECT_EQ(r.Get(ChannelField::Encrypted), 1);
  EXPECT_EQ(r.Get(ChannelField::AgeLimit), 44);
  EXPECT_EQ(r.Text(ChannelField::Name), "A channel name o");
  EXPECT_EQ(r.bytes[22], 0);
  EXPECT_EQ(r.bytes[23], 0);
  EXPECT_EQ(r.Get(ChannelField::PmtPid), 0x20);
  EXPECT_EQ(r.Get(ChannelField::ServiceId), 0x1234);

  // The satellite group is named after the satellite: 11 characters, no terminator.
  ASSERT_EQ(arrays.groups.size(), 4u);
  // A leading byte, 3 here and 0 for All below, is followed by exactly 11 name bytes, so 'Eutelsat
  // 16A West' is cut after '16' with no zero.
  const std::vector<uint8_t> group = {3, 'E', 'u', 't', 'e', 'l', 's', 'a', 't', ' ', '1', '6'};
  EXPECT_EQ(BytesOf(arrays.groups[3]), group);
  // Short names are padded with zeros to the full 11 bytes.
  EXPECT_EQ(BytesOf(arrays.groups[0]), (std::vector<uint8_t>{0, 'A', 'l', 'l', 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The channels come from store.AddChannel alone, so no satellite group exists and 'Mine' lands at
// index 3. Group 0's pairs list every channel once, in store order, even though c1 is appended to
// it; group 2 has no members and so no pairs.
TEST_F(RecordMappingTest, MembershipsListEveryChannelUnderGroupZeroThenEachGroupsMembers) {
  TSatelliteItem* sat = store.AddSatellite("S");
  TTransponderItem* tp = store.AddTransponder(sat);
  TChannelItem* c0 = store.AddChannel("c0", tp);
  TChannelItem* c1 = store.AddChannel("c1", tp);
  store.GetGroup(1)->AppendChannel(c0, true);
  store.GetGroup(1)->AppendChannel(c1, true);
  store.AddGroup("Mine", settings::GroupUser)->AppendChannel(c1, true);
  // After an upload the All group lists its members too; that changes nothing.
  store.GetGroup(0)->AppendChannel(c1, true);

  const LinkRecordArrays arrays = BuildLinkRecords(store);
  const std::vector<Membership> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 1}};
  EXPECT_EQ(Memberships(arrays.memberships), expected);
  // One count per membership record, matching the five pairs.
  EXPECT_EQ(LinkCount(arrays.memberships), 5);
}

// 65537 records pass through a 16-bit count (65537 - 65536 = 1), so only the first record arrives,
// carrying ChannelIndex 77. An empty section holds no records at all.
TEST_F(RecordMappingTest, CountsCrossTheLinkAsSixteenBits) {
  LinkRecordArrays arrays;
  arrays.memberships.resize(65537);
  arrays.memberships[0].Set(FavRecField::ChannelIndex, 77);
  _CommDatas set;
  ASSERT_EQ(CopyToCommDatas(arrays, set), 1);
  EXPECT_EQ(set.FavRecs.Count(), 1);
  EXPECT_EQ(set.FavRecs.View()[0].Get(FavRecField::ChannelIndex), 77);
  EXPECT_FALSE(set.Satellites.HoldsRecords());
}

// Sets every satellite field that round-trips, so a field that lost data would make the second
// build differ from the first.
TEST_F(RecordMappingTest, AStoreComesBackFromItsOwnRecords) {
  TSatelliteItem* a = store.AddSatellite("Astra 19.2E");
  a->UseFlag = 1;
  a->LnbType = 1;
  a->MotorMode = 2;
  a->Tone22k = 1;
  a->DiseqcPort = 4;
  a->MotorPosition = 12;
  a->LnbFreqHigh = 10600;
  a->LnbFreqLow = 9750;
  a->Longitude = 192;
  a->EastWest = 1;
  TSatelliteItem* b = store.AddSatellite("Zero");
  b->EastWest = 1;  // a longitude of 0 always comes back as west
  TTransponderItem* tp = store.AddTransponder(a);
  tp->Polarization = 1;
  tp->Fec = 3;
  tp->Frequency = 11778;
  tp->SymbolRate = 27500;
  store.AddTransponder(b)->Frequency = 10000;
  TChannelItem* tv = AddChannel("Das Erste", tp, 0);
  tv->Locked = 1;
  tv->AgeLimit = 18;
  tv->VideoPid = 101;
  tv->AudioPid = 102;
  tv->PcrPid = 103;
  AddChannel("Radio Eins", tp, 1);
  store.AddGroup("Fav", settings::GroupUser)->AppendChannel(tv, true);
  store.GetGroup(0)->Name = "Everything";  // the user may rename All

  const LinkRecordArrays arrays = BuildLinkRecords(store);
  _CommDatas set;
  ASSERT_EQ(CopyToCommDatas(arrays, set), 1);
  ASSERT_TRUE(StoreUploadedRecords(received, ViewOf(set)));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(received.GetGroup(0)->Name, "Everything");

  // Sent again, the received store gives the same records.
  LinkRecordArrays again = BuildLinkRecords(received);
  // Satellite 'Zero' was sent east with longitude 0 and comes back west, yet its records equal the
  // first ones, so east and west at 0 encode alike.
  EXPECT_EQ(received.GetSatellite(1)->EastWest, 0);
  EXPECT_EQ(again.satellites, arrays.satellites);
  EXPECT_EQ(again.transponders, arrays.transponders);
  EXPECT_EQ(again.channels, arrays.channels);
  EXPECT_EQ(again.groups, arrays.groups);
  EXPECT_EQ(again.memberships, arrays.memberships);
  // The satellite's group link is rebuilt to the group named after it, at index 3 after the fixed
  // three.
  EXPECT_EQ(received.GetSatellite(0)->SatGroup, received.GetGroup(3));
  EXPECT_EQ(received.GetGroup(0)->ChannelCount(), 2);
}

// The All group keeps "All" when the name sent for it is empty or another
// group of the receiver has it.
TEST_F(RecordMappingTest, TheAllGroupTakesTheNameSentOnlyWhenNoOtherGroupHasIt) {
  // An empty name, a user group's name and a fixed group's name: each must leave All as 'All',
  // with 'Fav' still stored at index 3.
  for (const char* name : {"", "Fav", "TV"}) {
    SCOPED_TRACE(name);
    // Both stores are cleared each round, so the name given to All in the previous round does not
    // carry over.
    store.Clear();
    store.AddGroup("Fav", settings::GroupUser);
    store.GetGroup(0)->Name = name;
    _CommDatas set;
    ASSERT_EQ(CopyToCommDatas(BuildLinkRecords(store), set), 1);
    received.Clear();
    ASSERT_TRUE(StoreUploadedRecords(received, ViewOf(set)));
    EXPECT_EQ(received.GetGroup(0)->Name, "All");
    EXPECT_EQ(received.GetGroup(3)->Name, "Fav");
  }
}

// Satellite A's link points at its own group although one of its channels
// was later put into B's group too: the memberships list B's group last.
TEST_F(RecordMappingTest, TheSatelliteGroupLinkDoesNotDependOnTheMembershipOrder) {
  TSatelliteItem* a = store.AddSatellite("A");
  TSatelliteItem* b = store.AddSatellite("B");
  TTransponderItem* tpA = store.AddTransponder(a);
  TTransponderItem* tpB = store.AddTransponder(b);
  TChannelItem* a1 = AddChannel("a1", tpA, 0);  // creates group "A" at 3
  AddChannel("b1", tpB, 0);                     // creates group "B" at 4
  store.GetGroup(4)->AppendChannel(a1, true);   // A's link moves to "B"
  store.GetGroup(3)->AppendChannel(AddChannel("a2", tpA, 0), true);  // and back to "A"
  ASSERT_EQ(a->SatGroup, store.GetGroup(3));
  ASSERT_EQ(b->SatGroup, store.GetGroup(4));

  const LinkRecordArrays sent = BuildLinkRecords(store);
  // One way in which the upload can differ from what was sent, together with the group each
  // satellite should link to.
  struct Case {
    const char* what;
    bool keepIndex;  // the receiver hands SatGroupIndex back
    bool reversed;   // the memberships arrive last first
    int groupOfA, groupOfB;
  };
  const Case cases[] = {
      {"as sent", true, false, 3, 4},
      {"memberships reversed", true, true, 3, 4},
      // Without the index, the last satellite group holding a channel of
      // the satellite, in either order.
      {"no index", false, false, 4, 4},
      {"no index, memberships reversed", false, true, 4, 4},
  };
  for (const Case& c : cases) {
    // Each case starts from a copy, so clearing indices or reversing memberships does not leak
    // into later cases.
    LinkRecordArrays up = sent;
    if (!c.keepIndex)
      for (_Satellites& r : up.satellites) r.Set(SatelliteField::SatGroupIndex, 0);
    if (c.reversed) std::reverse(up.memberships.begin(), up.memberships.end());
    _CommDatas set;
    ASSERT_EQ(CopyToCommDatas(up, set), 1);
    // received is reused without Clear; the expected indices and the empty messages at the end
    // need each upload to start the store afresh.
    ASSERT_TRUE(StoreUploadedRecords(received, ViewOf(set))) << c.what;
    EXPECT_EQ(received.GetSatellite(0)->SatGroup, received.GetGroup(c.groupOfA)) << c.what;
    EXPECT_EQ(received.GetSatellite(1)->SatGroup, received.GetGroup(c.groupOfB)) << c.what;
  }
  EXPECT_TRUE(messages.empty());
}

// Twin's duplicate is refused, and 'Skipped' is never stored. Transponder 1 names that skipped
// satellite, so transponder 2 is lost too. The channel on missing transponder 9 is dropped with no
// message while TV after it is kept, so not every rejection ends its section. A refused membership
// still lets the whole upload return true.
TEST_F(RecordMappingTest, RefusalsAreReportedAndSkipTheRestOfTheirSection) {
  LinkRecordArrays up;
  up.satellites.resize(3);
  up.satellites[0].SetText(SatelliteField::Name, "Twin");
  up.satellites[1].SetText(SatelliteField::Name, "Twin");
  up.satellites[2].SetText(SatelliteField::Name, "Skipped");
  up.transponders.resize(3);
  up.transponders[0].Set(TransponderField::SatelliteIndex, 0);
  up.transponders[1].Set(TransponderField::SatelliteIndex, 1);  // its satellite was skipped
  up.transponders[2].Set(TransponderField::SatelliteIndex, 0);
  up.channels.resize(3);
  up.channels[0].SetText(ChannelField::Name, "Radio");
  up.channels[0].Set(ChannelField::ServiceType, 1);
  up.channels[1].SetText(ChannelField::Name, "Nowhere");
  up.channels[1].Set(ChannelField::TransponderIndex, 9);  // no such transponder
  up.channels[2].SetText(ChannelField::Name, "TV");
  up.memberships = {{}, {}, {}, {}};
  up.memberships[0].Set(FavRecField::GroupIndex, 1);  // a radio channel in TV
  up.memberships[0].Set(FavRecField::ChannelIndex, 0);
  up.memberships[1].Set(FavRecField::GroupIndex, 2);
  up.memberships[1].Set(FavRecField::ChannelIndex, 0);
  up.memberships[2].Set(FavRecField::GroupIndex, 0xFFFFFFFF);  // no such group
  up.memberships[3].Set(FavRecField::GroupIndex, 1);
  up.memberships[3].Set(FavRecField::ChannelIndex, 1);
  _CommDatas set;
  ASSERT_EQ(CopyToCommDatas(up, set), 1);

  EXPECT_TRUE(StoreUploadedRecords(received, ViewOf(set)));
  // Exact texts, spelling included, in the order the sections are read.
  const std::vector<std::string> expected = {"a satelite name already exist", "not exist a Sat.Info of a Transponder",
                                             "this Channel's ServiceType is not a TV   : Radio(1)"};
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(received.SatelliteCount(), 1);
  EXPECT_EQ(received.TransponderCount(), 1);
  ASSERT_EQ(received.ChannelCount(), 2);
  EXPECT_EQ(received.GetChannel(1)->Name, "TV");
  EXPECT_EQ(received.GetGroup(2)->ChannelCount(), 1);
  EXPECT_EQ(received.GetGroup(1)->ChannelCount(), 1);
}

// Of five groups, the first three are skipped by kind, and the second 'Mine' repeats the first, so
// the upload returns false. Only the three fixed groups and one 'Mine' remain. The channel is
// stored, but the single membership record is not applied, which leaves All empty.
TEST_F(RecordMappingTest, ARefusedGroupLeavesTheMembershipsUnapplied) {
  LinkRecordArrays up;
  up.satellites.resize(1);
  up.transponders.resize(1);
  up.channels.resize(1);
  up.groups.resize(5);
  up.groups[0].SetText(FavField::Name, "All");  // kinds 0 to 2 are skipped
  up.groups[3].Set(FavField::Kind, 4);
  up.groups[3].SetText(FavField::Name, "Mine");
  up.groups[4].Set(FavField::Kind, 4);
  up.groups[4].SetText(FavField::Name, "Mine");
  up.memberships.resize(1);
  _CommDatas set;
  ASSERT_EQ(CopyToCommDatas(up, set), 1);

  EXPECT_FALSE(StoreUploadedRecords(received, ViewOf(set)));
  EXPECT_EQ(messages, std::vector<std::string>{"a group name already exist"});
  EXPECT_EQ(received.GroupCount(), 4);
  EXPECT_EQ(received.GetGroup(0)->ChannelCount(), 0);
  EXPECT_EQ(received.ChannelCount(), 1);
}

}  // namespace
}  // namespace linkra
