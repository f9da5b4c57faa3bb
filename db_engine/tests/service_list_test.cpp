/*
 * Tests the service list that VRX_BuildServiceList makes from the channel table, filtered and
 * ordered by the list-view record chosen by the engine mode and the given slot's kind. The fixture
 * resets the engine state, registers the NV regions, fills the channel table with 0xFF, writes the
 * factory list-view records to state and EEPROM, and adds four satellite records. Helpers write
 * channel, transponder and satellite records field by field. Each test edits a record, builds,
 * then reads VRX_ServiceList, serviceChannelNumber, serviceListGroups or serviceListSortType.
 * Further tests cover the shell-sort gaps, stable name order, repair of unusable records and the
 * first build's skip-filter reset.
 */
#include "db_engine/service_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "db_engine/default_tables.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_records.h"
#include "db_engine/vrx_state.h"

namespace vrx {
namespace {

// The defaults describe a used, added, unskipped TV channel in mode 1 on satellite 0, transponder
// 0, network 0 with no CAS bits. That is what the factory TV record lists, so each row names only
// what differs.
struct Channel {
  std::string name;
  bool tv = true;
  int sat = 0;
  int tp = 0;
  int network = 0;
  uint16_t cas = 0;
  bool scrambled = false;
  bool locked = false;
  bool skipped = false;
  bool added = true;
  bool inUse = true;
  // mode and favourites are bit masks: mode 2 channels show only under modeFilter 2, and
  // favourites 0x01 and 0x02 mark membership in favourite groups 0 and 1.
  uint8_t mode = 1;
  uint8_t favourites = 0;
};

// This copies the list into a vector so that EXPECT_EQ can compare it with an expected slot list.
std::vector<uint16_t> listed() {
  const auto list = VRX_ServiceList();
  return {list.begin(), list.end()};
}

// One count per group of the last build, in group order; sort types without groups give an empty
// vector.
std::vector<uint16_t> groupCounts() {
  std::vector<uint16_t> counts;
  for (const auto& g : serviceListGroups()) counts.push_back(g.count);
  return counts;
}

// An engine state with registered regions, the factory list-view records and a few satellites.
class ServiceListTest : public ::testing::Test {
 protected:
  // The regions are registered before VRX_NvWrite, so the factory records reach the EEPROM image
  // that later tests compare byte by byte. satelliteCount is 3 while the SMATV record lives in its
  // own slot, kSmatvSlot.
  void SetUp() override {
    resetEngineState();
    resetServiceList();
    VRX_RegisterNvRegions();
    ASSERT_TRUE(ensureChannelTable());
    EngineState& s = state();
    std::memset(s.channels.get(), 0xFF, kChannelTableBytes);
    s.listView = defaults::kListViewDefaults;
    VRX_NvWrite(kRegionListView, 0, 256, s.listView.data());
    s.satellites.fill(0xFF);
    addSatellite(0, "Hotbird", 130, true);
    addSatellite(1, "Yamal", 192, true);
    addSatellite(2, "Thor", 3592, false);
    addSatellite(kSmatvSlot, "SMATV", 0, true);
    s.satelliteCount = 3;
  }
  void TearDown() override { resetServiceList(); }

  // The record is zeroed first, so any field not set here reads 0; the name field takes at most 11
  // bytes.
  static void addSatellite(int slot, const char* name, uint16_t orbit, bool hasServices) {
    uint8_t* rec = state().satellite(slot);
    std::memset(rec, 0, kSatRecSize);
    setText(rec, sat_rec::name, name, 11);
    setField(rec, sat_rec::orbit, orbit);
    setField(rec, sat_rec::valid, 1);
    setField(rec, sat_rec::hasServices, hasServices);
  }

  // transponderCount is raised to cover the slot but never lowered, so slots can be added out of
  // order.
  static void addTransponder(int slot, int sat, uint32_t frequency, bool valid) {
    uint8_t* rec = state().transponder(slot);
    std::memset(rec, 0, kTpRecSize);
    setField(rec, tp_rec::frequency, frequency);
    setField(rec, tp_rec::symbolRate, 27500);
    setField(rec, tp_rec::satellite, uint32_t(sat));
    setField(rec, tp_rec::valid, valid);
    state().transponderCount = uint16_t(std::max<int>(state().transponderCount, slot + 1));
  }

  // Channel i goes to slot i, and channelCount becomes the vector's size, so slots past it count
  // as outside the stored channels.
  static void setChannels(const std::vector<Channel>& channels) {
    EngineState& s = state();
    for (std::size_t i = 0; i < channels.size(); ++i) {
      const Channel& c = channels[i];
      uint8_t* rec = s.channel(int(i));
      std::memset(rec, 0, kChRecSize);
      setText(rec, ch_rec::name, c.name, 19);
      setField(rec, ch_rec::tv, c.tv);
      setField(rec, ch_rec::satellite, uint32_t(c.sat));
      setField(rec, ch_rec::transponder, uint32_t(c.tp));
      setField(rec, ch_rec::network, uint32_t(c.network));
      setField(rec, ch_rec::casMask, c.cas);
      setField(rec, ch_rec::scrambled, c.scrambled);
      setField(rec, ch_rec::locked, c.locked);
      setField(rec, ch_rec::skipped, c.skipped);
      setField(rec, ch_rec::added, c.added);
      setField(rec, ch_rec::inUse, c.inUse);
      setField(rec, ch_rec::modeMask, c.mode);
      setField(rec, ch_rec::favourites, c.favourites);
    }
    s.channelCount = uint16_t(channels.size());
  }

  // The record serving TV channels in TV mode.
  static uint8_t* tvRecord() { return state().listViewRecord(1); }
};

TEST_F(ServiceListTest, FactoryRecordsListUsedAddedUnskippedChannelsOfTheKindInSlotOrder) {
  setChannels({
      {.name = "One"},
      {.name = "Radio", .tv = false},
      {.name = "Deleted", .inUse = false},
      {.name = "Skipped", .skipped = true},
      {.name = "NotAdded", .added = false},
      {.name = "OtherMode", .mode = 2},
      {.name = "Two", .sat = 1},
      {.name = "Radio2", .tv = false, .sat = 1},
  });
  // Slot 0 is a TV channel, so the TV record is used; building from slot 1, a radio channel,
  // switches to the radio record.
  VRX_BuildServiceList(0);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{0, 6}));
  // Numbers count every used channel of the kind in the record's mode, filters aside.
  const int expectedNumbers[] = {1, -1, -1, 2, 3, -1, 4, -1};
  // For example, Two at slot 6 is number 4: One, Skipped and NotAdded come before it. Radio,
  // Deleted and OtherMode get -1.
  for (int ch = 0; ch < 8; ++ch) EXPECT_EQ(serviceChannelNumber(ch), expectedNumbers[ch]) << ch;

  VRX_BuildServiceList(1);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{1, 7}));
  EXPECT_EQ(serviceChannelNumber(1), 1);
  EXPECT_EQ(serviceChannelNumber(0), -1);
  // A slot from the count on is taken as a TV slot.
  VRX_BuildServiceList(4000);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{0, 6}));
}

// With numberBySatellite set and the record filtering satellite 1, B and C number 1 and 2 within
// that satellite, while A on satellite 0 gets -1.
TEST_F(ServiceListTest, NumbersPerSatelliteWhenTheSettingsAskForIt) {
  setChannels({{.name = "A"}, {.name = "B", .sat = 1}, {.name = "C", .sat = 1}});
  setField(tvRecord(), listview_rec::satelliteFilter, 1);
  setField(state().settings.data(), settings_rec::numberBySatellite, 1);
  VRX_BuildServiceList(0);
  EXPECT_EQ(serviceChannelNumber(0), -1);
  EXPECT_EQ(serviceChannelNumber(1), 1);
  EXPECT_EQ(serviceChannelNumber(2), 2);
}

TEST_F(ServiceListTest, EachFilterOfTheRecord) {
  setChannels({
      {.name = "Alpha", .favourites = 0x01},
      {.name = "beta", .sat = 1, .tp = 1, .network = 1, .cas = 0x0012, .locked = true},
      {.name = "Gamma", .tp = 2, .network = 1, .scrambled = true, .favourites = 0x03},
      {.name = "Delta", .sat = 1, .tp = 2, .cas = 0x0002},
      {.name = "alpine", .tp = 1, .skipped = true},
      {.name = "Radio Mode", .mode = 2},
      {.name = "Stale", .added = false},
  });
  struct Case {
    const char* what;
    std::function<void(uint8_t*)> change;
    std::vector<uint16_t> expected;
  };
  // Each helper returns a change to apply to the TV record; the name pattern field holds up to 15
  // bytes.
  auto pattern = [](const char* p) { return [p](uint8_t* r) { setText(r, listview_rec::namePattern, p, 15); }; };
  auto field = [](Field f, uint32_t v) { return [f, v](uint8_t* r) { setField(r, f, v); }; };
  // Some traces: CAS 0x0012 needs every bit, so Delta, with only 0x0002, drops out. Network filter
  // 0x01FF is off because its low byte is FF, while 0xFF00 selects network 0, giving Alpha and
  // Delta but not the skipped alpine. Patterns ignore case: ? stands for one character and * for
  // any run, the whole name must match, and an empty pattern matches nothing.
  const Case cases[] = {
      {"factory record", [](uint8_t*) {}, {0, 1, 2, 3}},
      {"favourite mask, sorted list", [](uint8_t* r) {
         setField(r, listview_rec::favouriteMask, 0x02);
         setField(r, listview_rec::sortType, 15);
       }, {2}},
      {"CAS bit", field(listview_rec::casFilter, 0x0002), {1, 3}},
      {"CAS bits all present", field(listview_rec::casFilter, 0x0012), {1}},
      {"network", field(listview_rec::networkFilter, 0x0001), {1, 2}},
      {"network off by its low byte", field(listview_rec::networkFilter, 0x01FF), {0, 1, 2, 3}},
      {"network 0 with a high byte", field(listview_rec::networkFilter, 0xFF00), {0, 3}},
      {"transponder", field(listview_rec::transponderFilter, 2), {2, 3}},
      {"satellite", field(listview_rec::satelliteFilter, 1), {1, 3}},
      {"locked", field(listview_rec::lockFilter, 1), {1}},
      {"unlocked", field(listview_rec::lockFilter, 0), {0, 2, 3}},
      {"skip filter off", field(listview_rec::skipFilter, 0xFF), {0, 1, 2, 3, 4}},
      {"mode 2", field(listview_rec::modeFilter, 2), {5}},
      {"mode filter off", field(listview_rec::modeFilter, 0xFF), {0, 1, 2, 3, 5}},
      {"not added", field(listview_rec::addedFilter, 0), {6}},
      {"kind off", field(listview_rec::kind, 0xFF), {0, 1, 2, 3}},
      {"pattern prefix, any case", pattern("AL*"), {0}},
      {"pattern one character", pattern("?ETA"), {1}},
      {"pattern suffix", pattern("*a"), {0, 1, 2, 3}},
      {"pattern inner star", pattern("d*A"), {3}},
      {"pattern needs the whole name", pattern("Gam"), {}},
      {"pattern empty matches no name", pattern(""), {}},
  };
  // Each case starts from the factory records, so the change made by one case does not carry into
  // the next.
  for (const auto& c : cases) {
    state().listView = defaults::kListViewDefaults;
    c.change(tvRecord());
    VRX_BuildServiceList(0);
    EXPECT_EQ(listed(), c.expected) << c.what;
  }
}

TEST_F(ServiceListTest, FavouriteListModeFollowsTheGroupOrder) {
  setChannels({
      {.name = "A", .favourites = 0x02},
      {.name = "B", .favourites = 0x02},
      {.name = "C", .inUse = false, .favourites = 0x02},
      {.name = "D", .favourites = 0x01},
      {.name = "E", .locked = true, .favourites = 0x02},
  });
  uint8_t* group1 = state().favouriteGroup(1, 1);
  uint8_t* group0 = state().favouriteGroup(1, 0);
  std::memset(state().favourites.data(), 0xFF, kFavTableBytes);
  // Deleted, outside the stored channels, not a member, filtered by lock: all left out.
  const uint16_t entries1[] = {4, 1, 2, 4000, 3, 0, 1};
  for (int i = 0; i < 7; ++i) setField(group1, fav_rec::entry(i), entries1[i]);
  setField(group0, fav_rec::entry(0), 3);
  setField(group0, fav_rec::entry(1), 0);

  struct Case {
    uint8_t mask;
    uint8_t lock;
    std::vector<uint16_t> expected;
  };
  const Case cases[] = {
      {0x02, 0xFF, {4, 1, 0, 1}},  // group 1 in its own order, duplicates kept
      {0x02, 0, {1, 0, 1}},
      {0x03, 0xFF, {3, 0}},        // not a single bit: group 0, members of either group
  };
  // Mask 0x02 is a single bit, so group 1 is walked in its stored order: 4, 1, 0, 1, with 2
  // deleted, 4000 beyond the channels and 3 not a member. Lock filter 0 also drops 4, which is
  // locked.
  for (const auto& c : cases) {
    state().listView = defaults::kListViewDefaults;
    setField(tvRecord(), listview_rec::favouriteMask, c.mask);
    setField(tvRecord(), listview_rec::lockFilter, c.lock);
    VRX_BuildServiceList(0);
    EXPECT_EQ(listed(), c.expected) << int(c.mask) << '/' << int(c.lock);
  }
  // With a sort type the favourite mask is an ordinary filter over the slots.
  setField(tvRecord(), listview_rec::sortType, 19);
  // The record still holds the last case's mask 0x03 with the lock filter off, so the sorted build
  // lists, in slot order, every used channel in either group: A, B, D and E. C is not in use.
  VRX_BuildServiceList(0);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{0, 1, 3, 4}));
}

// After the first gap each gap is the previous one halved and rounded down, ending at 1: 29, 14,
// 7, 3, 1 for 4915 and 5, 2, 1 for 30. Lengths 1 and 2 give only 1.
TEST(ServiceListGaps, CubeRootRule) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> gaps;
  };
  const Case cases[] = {
      {1, {1}}, {2, {1}}, {30, {5, 2, 1}}, {100, {8, 4, 2, 1}}, {4915, {29, 14, 7, 3, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(shellSortGaps(c.length), c.gaps) << c.length;
}

// Name order as the receiver compares: control characters dropped, letters folded, stable.
std::vector<uint16_t> expectedByName(const std::vector<Channel>& channels, bool descending) {
  // The key keeps only bytes with one of bits 4..6 set, which drops 00..0F and 80..8F, so \x01arte
  // and arte\x86 both key as arte.
  auto key = [&](uint16_t ch) {
    std::string k;
    for (char c : channels[ch].name) {
      if ((uint8_t(c) & 0x70) != 0) k.push_back(char(std::tolower(uint8_t(c))));
    }
    return k;
  };
  std::vector<uint16_t> order(channels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = uint16_t(i);
  // A stable sort keeps slot order among equal keys, which the check needs because the nine names
  // repeat across a hundred slots and fold together.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint16_t a, uint16_t b) { return descending ? key(a) > key(b) : key(a) < key(b); });
  return order;
}

TEST_F(ServiceListTest, NameSortsAreStableOverAHundredChannels) {
  const char* names[] = {"BBC", "bbc", "Arte", ("\x01" "arte"), "CNN", "Zdf", "arte\x86", "Cnn", "TV5"};
  std::vector<Channel> channels;
  for (int i = 0; i < 100; ++i) channels.push_back({.name = names[(i * 7 + i / 9) % 9]});
  setChannels(channels);
  for (bool descending : {false, true}) {
    state().listView = defaults::kListViewDefaults;
    // Sort type 1 orders names ascending and 2 descending; both must keep equal names in slot
    // order.
    setField(tvRecord(), listview_rec::sortType, descending ? 2 : 1);
    VRX_BuildServiceList(0);
    EXPECT_EQ(listed(), expectedByName(channels, descending)) << (descending ? "descending" : "ascending");
  }
}

// Six TV channels over three satellites with services, four transponders and two networks.
class ServiceListGroupingTest : public ServiceListTest {
 protected:
  // Transponder 3 is not valid, and networkCount 2 puts channel 4's network 2 beyond the count,
  // which is what sort types 11 and 12 drop.
  void SetUp() override {
    ServiceListTest::SetUp();
    addTransponder(0, 0, 11000000, true);
    addTransponder(1, 1, 12000000, true);
    addTransponder(2, 0, 10800000, true);
    addTransponder(3, 1, 11500000, false);
    state().networkCount = 2;
    setChannels({
        {.name = "\x86Zulu", .sat = 0, .tp = 0, .network = 0},
        {.name = "alpha", .sat = 1, .tp = 1, .network = 1, .scrambled = true},
        {.name = "Mike", .sat = 0, .tp = 2, .network = 1, .cas = 0x0012},
        {.name = "[bracket", .sat = kSmatvSlot, .tp = 3, .network = 0, .locked = true},
        {.name = "1Plus", .sat = 1, .tp = 1, .network = 2, .cas = 0x0004},
        {.name = "bravo", .sat = 0, .tp = 0, .network = 0, .added = false},
    });
  }
};

TEST_F(ServiceListGroupingTest, EverySortType) {
  struct Case {
    int sortType;
    std::vector<uint16_t> list;
    std::vector<uint16_t> groups;
  };
  // Sort 13 traced: free channels 0, 3 and 5 come first, then channel 1, scrambled with no CAS
  // bit, then one group per bit from bit 0. Channel 2 with 0x0012 appears under bits 1 and 4, and
  // channel 4 under bit 2. Sort 16 puts letters a to z in groups 0..25 whatever their case, places
  // \x86Zulu under z because the control byte is ignored, and puts 1Plus in the last group.
  const Case cases[] = {
      {0, {0, 1, 2, 3, 4, 5}, {}},
      {3, {0, 3, 5, 1, 2, 4}, {3, 3}},                  // free, then scrambled
      {4, {1, 2, 4, 0, 3, 5}, {3, 3}},
      {5, {5, 0, 1, 2, 3, 4}, {1, 5}},                  // added 0 first
      {6, {0, 1, 2, 3, 4, 5}, {5, 1}},
      {7, {0, 2, 5, 1, 4, 3}, {3, 2, 1}},               // satellites 0, 1, 99
      {8, {0, 2, 5, 3, 1, 4}, {3, 1, 2}},               // Hotbird, SMATV, Yamal
      {9, {1, 4, 3, 0, 2, 5}, {2, 1, 3}},
      {10, {1, 4, 0, 2, 5, 3}, {2, 3, 1}},              // orbits 192, 130, 0
      {11, {0, 5, 2, 1, 4}, {2, 2, 1, 0}},              // transponders 0, 2 (sat 0), 1 (sat 1); 3 is not valid
      {12, {0, 3, 5, 1, 2}, {3, 2}},                    // network 2 is beyond the count
      {13, {0, 3, 5, 1, 2, 4, 2}, {3, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {14, {0, 1, 2, 4, 5, 3}, {5, 1}},
      {16, {1, 5, 2, 0, 4},                             // '[' lies between 'Z' and 'a': no group
       {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
      {18, {2, 0, 5, 1, 4, 3}, {}},                     // satellite, then frequency
      {15, {0, 1, 2, 3, 4, 5}, {}},
  };
  for (const auto& c : cases) {
    state().listView = defaults::kListViewDefaults;
    // The added filter is turned off so that bravo, which is not added, takes part in every sort
    // and group.
    setField(tvRecord(), listview_rec::addedFilter, 0xFF);
    setField(tvRecord(), listview_rec::sortType, uint32_t(c.sortType));
    VRX_BuildServiceList(0);
    EXPECT_EQ(listed(), c.list) << "sort type " << c.sortType;
    EXPECT_EQ(groupCounts(), c.groups) << "sort type " << c.sortType;
    EXPECT_EQ(serviceListSortType(), c.sortType);
  }
}

TEST_F(ServiceListGroupingTest, DamagedTransponderSlotSortsAsFrequencyZero) {
  // Slot 4095 is beyond the four stored transponders. Channel 5 still stays in the list and,
  // reading frequency 0, comes first on satellite 0, ahead of channel 2 at 10800000.
  setField(state().channel(5), ch_rec::transponder, 4095);
  setField(tvRecord(), listview_rec::addedFilter, 0xFF);
  setField(tvRecord(), listview_rec::sortType, 18);
  VRX_BuildServiceList(0);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{5, 2, 0, 1, 4, 3}));
}

TEST_F(ServiceListTest, FirstBuildOfTheProcessShowsSkippedChannelsNoMore) {
  setChannels({{.name = "A"}, {.name = "B", .skipped = true}});
  for (int i = 0; i < kListViewRecords; ++i) setField(state().listViewRecord(i), listview_rec::skipFilter, 0xFF);
  // Every record asked to show skipped channels, yet this first build writes 0 into byte 14 of
  // each record, both in state and in the EEPROM image. Skipped B is hidden.
  VRX_BuildServiceList(0);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{0}));
  const uint8_t* eeprom = VRX_GetEepromImage() + findRegion(kRegionListView)->offset;
  for (int i = 0; i < kListViewRecords; ++i) {
    EXPECT_EQ(state().listViewRecord(i)[14], 0) << i;
    EXPECT_EQ(eeprom[i * kListViewRecSize + 14], 0) << i;
  }
  // Later builds keep what the record says.
  setField(tvRecord(), listview_rec::skipFilter, 0xFF);
  VRX_BuildServiceList(0);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{0, 1}));
}

TEST_F(ServiceListTest, UnusableRecordIsRestoredFromTheFactoryRecords) {
  setChannels({{.name = "A"}, {.name = "B", .added = false}});
  const uint8_t* eeprom = VRX_GetEepromImage() + findRegion(kRegionListView)->offset;
  struct Case {
    const char* what;
    Field field;
    uint32_t value;
  };
  // A 0xFF first pattern byte or sort type 20 makes the TV record unusable, and the whole
  // list-view block is then restored from the factory records.
  const Case cases[] = {{"pattern byte 0xFF", listview_rec::namePatternFirstByte, 0xFF},
                        {"sort type 20", listview_rec::sortType, 20}};
  for (const auto& c : cases) {
    state().listView = defaults::kListViewDefaults;
    setField(tvRecord(), listview_rec::addedFilter, 0xFF);  // a change the repair must undo
    setField(state().listViewRecord(6), listview_rec::sortType, 3);
    setField(tvRecord(), c.field, c.value);
    VRX_NvWrite(kRegionListView, 0, 256, state().listView.data());
    VRX_BuildServiceList(0);
    // The repair also undoes the added-filter change and record 6's sort type, which is why B is
    // not listed and the EEPROM block equals the factory bytes.
    EXPECT_EQ(listed(), (std::vector<uint16_t>{0})) << c.what;
    EXPECT_EQ(0, std::memcmp(eeprom, defaults::kListViewDefaults.data(), 256)) << c.what;
    EXPECT_EQ(state().listView, defaults::kListViewDefaults) << c.what;
  }
}

TEST_F(ServiceListTest, RecordStillUnusableWithoutRegionsRestoresTheReceiverDefaults) {
  // Without regions the repair falls back to built-in defaults for the list view, block A and
  // settings. receiverRecords is rewritten only in its leading part, byte 0 to 0xFF and byte 10 to
  // 0.
  resetEngineState();  // regions not registered: the EEPROM cannot supply the records
  ASSERT_TRUE(ensureChannelTable());
  EngineState& s = state();
  s.listView.fill(0xFF);
  s.blockA.fill(0);
  s.settings.fill(0);
  s.receiverRecords.fill(0x11);
  VRX_BuildServiceList(0);
  EXPECT_EQ(s.listView, defaults::kListViewDefaults);
  EXPECT_EQ(s.blockA, defaults::kReceiverBlockA);
  EXPECT_EQ(s.settings, defaults::kSettingsTemplate);
  EXPECT_EQ(s.receiverRecords[0], 0xFF);
  EXPECT_EQ(s.receiverRecords[10], 0);
  EXPECT_EQ(s.receiverRecords[16], 0x11);  // bytes 16..31 stay as they were
  EXPECT_TRUE(VRX_ServiceList().empty());
}

TEST_F(ServiceListTest, RadioModeUsesItsOwnRecords) {
  setChannels({{.name = "TvMode"}, {.name = "RadioMode", .mode = 2}, {.name = "Radio", .tv = false, .mode = 2}});
  state().mode = kModeRadio;
  // The factory records 2 and 3 carry the kinds 2 and 3, which no channel has.
  VRX_BuildServiceList(0);
  EXPECT_TRUE(VRX_ServiceList().empty());
  // In radio mode, records 3 and 2 serve TV and radio slots. Giving them kinds 1 and 0 lists the
  // mode-2 TV channel for slot 0 and the radio channel for slot 2, while TvMode, in mode 1, stays
  // out.
  setField(state().listViewRecord(3), listview_rec::kind, 1);
  setField(state().listViewRecord(2), listview_rec::kind, 0);
  VRX_BuildServiceList(0);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{1}));
  VRX_BuildServiceList(2);
  EXPECT_EQ(listed(), (std::vector<uint16_t>{2}));
}

TEST_F(ServiceListTest, NoChannelsGiveAnEmptyListWithoutGroups) {
  setField(tvRecord(), listview_rec::sortType, 7);
  // The fixture stores no channel records here, so sort type 7 yields neither entries nor empty
  // groups.
  VRX_BuildServiceList(0);
  EXPECT_TRUE(VRX_ServiceList().empty());
  EXPECT_TRUE(serviceListGroups().empty());
  state().channels.reset();  // no channel table at all
  // channelCount claims 5 slots, but with the table gone the build must still return an empty
  // list.
  state().channelCount = 5;
  VRX_BuildServiceList(0);
  EXPECT_TRUE(VRX_ServiceList().empty());
}

}  // namespace
}  // namespace vrx
