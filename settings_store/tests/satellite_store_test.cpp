/*
 * Tests TSatelliteStore's tables of satellites, transponders, channels and groups: the fixed
 * groups a store starts and clears to, null results out of range, the limits and the order they
 * are checked in, lookups and display lists. It also covers how deleting a satellite, transponder,
 * channel or group cascades through the tables and groups. Channel numbers must stay position plus
 * one after deletions.
 */
#include <gtest/gtest.h>

#include "settings_store/display_tables.h"
#include "settings_store/tests/store_fixture.h"

namespace settings::testing {
namespace {

std::vector<std::pair<std::string, int>> GroupsOf(const TSatelliteStore& store) {
  std::vector<std::pair<std::string, int>> groups;
  for (const auto& g : store.Groups()) groups.emplace_back(g->Name, g->Kind);
  return groups;
}

const std::vector<std::pair<std::string, int>> FixedGroups = {{"All", 0}, {"TV", 1}, {"Radio", 2}};

// Clear drops every satellite, transponder, channel and added group, resets CurrentGroup, and
// keeps only All, TV and Radio. Header reads 0 on a new store and 1 after Clear.
TEST_F(StoreTest, NewAndClearedStoresHoldOnlyTheFixedGroups) {
  EXPECT_EQ(GroupsOf(store), FixedGroups);
  EXPECT_EQ(store.Header, 0);

  TSatelliteItem* sat = store.AddSatellite("Astra");
  store.AddChannelToGroups(AddChannel("One", AddTransponder(sat, 11778)));
  store.AddGroup("Fav", GroupUser);
  store.CurrentGroup = store.GetGroup(4);
  store.Clear();

  EXPECT_EQ(GroupsOf(store), FixedGroups);
  EXPECT_EQ(store.Header, 1);
  EXPECT_EQ(store.SatelliteCount() + store.TransponderCount() + store.ChannelCount(), 0);
  EXPECT_EQ(store.CurrentGroup, nullptr);
}

// With one satellite and no transponders, satellite and channel positions -1 and 1 give nullptr,
// as do transponder positions -2 and 0. Group position 3 is just past the three fixed groups.
TEST_F(StoreTest, PositionLookupsGiveNoneOutOfRange) {
  store.AddSatellite("A");
  for (int pos : {-1, 1}) {
    EXPECT_EQ(store.GetSatellite(pos), nullptr);
    EXPECT_EQ(store.GetTransponder(pos - 1), nullptr);
    EXPECT_EQ(store.GetChannel(pos), nullptr);
  }
  EXPECT_EQ(store.GetGroup(3), nullptr);
  EXPECT_EQ(store.GetSatellite(0)->Name, "A");
}

// Names compare by case, so ASTRA is a second satellite. The name check comes before the
// 200-satellite limit, so at a full table an existing name still gets the name refusal.
TEST_F(StoreTest, SatelliteNamesAreUniqueCaseSensitiveAndCheckedBeforeTheLimit) {
  store.AddSatellite("Astra");
  EXPECT_NE(store.AddSatellite("ASTRA"), nullptr);
  EXPECT_EQ(store.FindSatellite("ASTRA")->Index(), 1);
  EXPECT_EQ(RefusalOf([&] { store.AddSatellite("Astra"); }), "a satelite name already exist");

  for (int i = store.SatelliteCount(); i < TSatelliteStore::MaxSatellites; ++i) store.AddSatellite("S" + std::to_string(i));
  EXPECT_EQ(RefusalOf([&] { store.AddSatellite("Astra"); }), "a satelite name already exist");
  EXPECT_EQ(RefusalOf([&] { store.AddSatellite("new"); }), "cannot add a Satelite Infomation : MAX>200");
  EXPECT_EQ(store.SatelliteCount(), 200);
}

// Here the 60000 limit comes before the satellite check, so at a full table even a null satellite
// gets the limit refusal.
TEST_F(StoreTest, TransponderLimitIsCheckedBeforeTheMissingSatellite) {
  EXPECT_EQ(RefusalOf([&] { store.AddTransponder(nullptr); }), "not exist a Sat.Info of a Transponder");
  TSatelliteItem* sat = store.AddSatellite("A");
  for (int i = 0; i < TSatelliteStore::MaxTransponders; ++i) store.AddTransponder(sat);
  const std::string maxText = "cannot add a Transponder Infomation : MAX>60000";
  EXPECT_EQ(RefusalOf([&] { store.AddTransponder(sat); }), maxText);
  EXPECT_EQ(RefusalOf([&] { store.AddTransponder(nullptr); }), maxText);
  EXPECT_EQ(sat->TransponderCount(), TSatelliteStore::MaxTransponders);
}

// Index counts across the store's whole transponder table, so t3, the third added overall, is at
// 2. It is also appended to A's own list, and its Frequency starts at 0.
TEST_F(StoreTest, AddTransponderLinksTheSatelliteBothWays) {
  TSatelliteItem* a = store.AddSatellite("A");
  TSatelliteItem* b = store.AddSatellite("B");
  TTransponderItem* t1 = store.AddTransponder(a);
  store.AddTransponder(b);
  TTransponderItem* t3 = store.AddTransponder(a);
  EXPECT_EQ(a->Transponders(), (std::vector<TTransponderItem*>{t1, t3}));
  EXPECT_EQ(t3->Satellite, a);
  EXPECT_EQ(t3->Index(), 2);
  EXPECT_EQ(t3->Frequency, 0);
}

// A null transponder gives nullptr with no message, even once 4000 channels fill the table. Only a
// real transponder reaches the limit refusal.
TEST_F(StoreTest, AddChannelWithoutTransponderGivesNoneEvenAtTheLimit) {
  TTransponderItem* tp = AddTransponder(store.AddSatellite("A"), 11778);
  EXPECT_EQ(store.AddChannel("x", nullptr), nullptr);
  for (int i = 0; i < TSatelliteStore::MaxChannels; ++i) store.AddChannel("c", tp);
  EXPECT_EQ(store.AddChannel("x", nullptr), nullptr);
  EXPECT_EQ(RefusalOf([&] { store.AddChannel("x", tp); }), "cannot add a channel Infomation : MAX>4000");
  EXPECT_EQ(store.ChannelCount(), 4000);
  EXPECT_EQ(store.GetChannel(3999)->Satellite, tp->Satellite);
  EXPECT_EQ(store.GetChannel(3999)->Number(), 4000);
  EXPECT_EQ(messages.size(), 0u);
}

// The limit of 30 includes All, TV and Radio and is checked before the name. So at a full table
// "TV" gets the limit refusal, not the name refusal.
TEST_F(StoreTest, GroupLimitCountsTheFixedGroupsAndComesBeforeTheName) {
  EXPECT_EQ(RefusalOf([&] { store.AddGroup("TV", GroupUser); }), "a group name already exist");
  for (int i = 3; i < TSatelliteStore::MaxGroups; ++i) store.AddGroup("G" + std::to_string(i), GroupUser);
  EXPECT_EQ(RefusalOf([&] { store.AddGroup("new", GroupUser); }), "cannot add a Group Infomation : MAX>30");
  EXPECT_EQ(RefusalOf([&] { store.AddGroup("TV", GroupUser); }), "cannot add a Group Infomation : MAX>30");
  EXPECT_EQ(store.GroupCount(), 30);
  EXPECT_EQ(store.FindGroup(""), nullptr);
}

// The lookup spans every satellite. Changing only the first argument from 1 to 0 finds nothing.
TEST_F(StoreTest, FindTransponderSearchesEverySatellite) {
  AddTransponder(store.AddSatellite("A"), 11778, 27500, 0, 3);
  TTransponderItem* onB = AddTransponder(store.AddSatellite("B"), 12188, 27500, 1, 3);
  EXPECT_EQ(store.FindTransponder(1, 3, 12188, 27500), onB);
  EXPECT_EQ(store.FindTransponder(0, 3, 12188, 27500), nullptr);
}

// TV and Radio are taken by positions 1 and 2 whatever their names. A satellite group needs both
// its exact name and the satellite kind, so neither the user group Astra nor "Astra" without the
// space matches.
TEST_F(StoreTest, FindGroupOfKindTakesTvAndRadioByPosition) {
  store.GetGroup(1)->Name = "renamed";
  store.AddGroup("Astra", GroupUser);
  TGroupItem* satGroup = store.AddGroup("Astra ", GroupSatellite);
  EXPECT_EQ(store.FindGroupOfKind(GroupTv, "whatever"), store.GetGroup(1));
  EXPECT_EQ(store.FindGroupOfKind(GroupRadio, ""), store.GetGroup(2));
  EXPECT_EQ(store.FindGroupOfKind(GroupSatellite, "Astra"), nullptr);
  EXPECT_EQ(store.FindGroupOfKind(GroupSatellite, "Astra "), satGroup);
}

// ListTransponders replaces the vector's stale entry with one entry per transponder, each carrying
// its item. DisplayName gives an empty string for an index outside its table.
TEST_F(StoreTest, ListsCarryTheirItems) {
  TSatelliteItem* a = store.AddSatellite("A");
  store.AddSatellite("B");
  AddTransponder(a, 11778, 27500, 0, 2);
  TTransponderItem* odd = AddTransponder(a, 12000, 22000, 1, 9);
  std::vector<ListEntry<TTransponderItem>> tps{{"stale", nullptr}};
  a->ListTransponders(tps);
  ASSERT_EQ(tps.size(), 2u);
  EXPECT_EQ(tps[0].Text, "11778 14volt,V 2/3");
  EXPECT_EQ(tps[1].Text, "12000 18volt,H ");
  EXPECT_EQ(tps[1].Item, odd);

  std::vector<ListEntry<TSatelliteItem>> sats;
  store.ListSatellites(sats);
  ASSERT_EQ(sats.size(), 2u);
  EXPECT_EQ(sats[1].Text, "B");
  EXPECT_EQ(sats[0].Item, a);
  EXPECT_EQ(DisplayName(ServiceTypeNames, 1), "Radio");
  EXPECT_EQ(DisplayName(PolarizationNames, -1), "");
}

// --- deletion cascades

class CascadeTest : public StoreTest {
 protected:
  // a1, b1, a2, b2 and a1x sit at positions 0 to 4, each filed in its type and satellite groups.
  // Fav lists a1x, b1, a1, a1x, holding a1x twice.
  CascadeTest() {
    a = store.AddSatellite("A");
    b = store.AddSatellite("B");
    tpA1 = AddTransponder(a, 1);
    tpB = AddTransponder(b, 2);
    tpA2 = AddTransponder(a, 3);
    for (auto [name, tp] : {std::pair{"a1", tpA1}, {"b1", tpB}, {"a2", tpA2}, {"b2", tpB}, {"a1x", tpA1}})
      store.AddChannelToGroups(AddChannel(name, tp));
    fav = store.AddGroup("Fav", GroupUser);
    for (int pos : {4, 1, 0, 4}) fav->AppendChannel(store.GetChannel(pos), false);
  }
  TSatelliteItem *a, *b;
  TTransponderItem *tpA1, *tpB, *tpA2;
  TGroupItem* fav;
};

// Removing A takes a1, a2 and a1x out of the store and every group and renumbers b2 to 2. A's
// transponders go too, while its satellite group stays, empty. A null satellite changes nothing.
TEST_F(CascadeTest, DeleteSatelliteRemovesItsChannelsEverywhereThenItsTransponders) {
  TGroupItem* groupA = store.FindGroup("A");
  store.DeleteSatellite(a);

  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(store.GetChannel(1)->Number(), 2);
  EXPECT_EQ(ChannelNames(store.GetGroup(1)), (std::vector<std::string>{"b1", "b2"}));
  EXPECT_EQ(ChannelNames(fav), (std::vector<std::string>{"b1"}));
  EXPECT_TRUE(ChannelNames(groupA).empty());
  EXPECT_EQ(store.FindGroup("A"), groupA) << "the satellite's group is left to the caller";
  EXPECT_EQ(store.TransponderCount(), 1);
  EXPECT_EQ(store.GetTransponder(0), tpB);
  EXPECT_EQ(store.SatelliteCount(), 1);
  EXPECT_EQ(store.FindSatellite("A"), nullptr);
  store.DeleteSatellite(nullptr);
  EXPECT_EQ(store.SatelliteCount(), 1);
}

// Only a1 and a1x go, including both a1x rows in Fav. tpA1 leaves A's list and the store's table.
TEST_F(CascadeTest, DeleteTransponderRemovesItsChannelsAndDetachesIt) {
  store.DeleteTransponder(tpA1);
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"b1", "a2", "b2"}));
  EXPECT_EQ(ChannelNames(fav), (std::vector<std::string>{"b1"}));
  EXPECT_EQ(ChannelNames(store.GetGroup(1)), (std::vector<std::string>{"b1", "a2", "b2"}));
  EXPECT_EQ(a->Transponders(), (std::vector<TTransponderItem*>{tpA2}));
  EXPECT_EQ(store.TransponderCount(), 2);
}

// Position 4 is a1x, so both of its Fav rows go. The second call is past the end and changes
// nothing.
TEST_F(CascadeTest, DeleteChannelAtLeavesNoGroupEntryBehind) {
  store.DeleteChannelAt(4);
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
  EXPECT_EQ(ChannelNames(fav), (std::vector<std::string>{"b1", "a1"}));
  EXPECT_EQ(ChannelNames(store.GetGroup(1)), (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
  store.DeleteChannelAt(4);
  EXPECT_EQ(store.ChannelCount(), 4);
}

// Several channels in one call: each leaves every group (the favourite
// group lists one of them twice) and the store, whatever order they are
// given in; what stays keeps its order and its numbers.
struct DeleteChannelsCase {
  std::vector<int> positions;
  std::vector<std::string> channels, tv, fav;
};

class DeleteChannelsTest : public CascadeTest, public ::testing::WithParamInterface<DeleteChannelsCase> {};

TEST_P(DeleteChannelsTest, RemovesEachFromEveryGroupAndTheStore) {
  std::vector<TChannelItem*> doomed;
  // Positions become pointers before any deletion, so earlier removals cannot shift later
  // positions.
  for (int position : GetParam().positions) doomed.push_back(store.GetChannel(position));
  store.DeleteChannels(doomed);
  EXPECT_EQ(ChannelNames(), GetParam().channels);
  EXPECT_EQ(ChannelNames(store.GetGroup(1)), GetParam().tv);
  EXPECT_EQ(ChannelNames(fav), GetParam().fav);
  for (int i = 0; i < store.ChannelCount(); ++i) EXPECT_EQ(store.GetChannel(i)->Number(), i + 1);
}

// {4, 0} and {0, 4} give the same result. An empty list changes nothing.
INSTANTIATE_TEST_SUITE_P(Cascade, DeleteChannelsTest,
                         ::testing::Values(DeleteChannelsCase{{4, 0}, {"b1", "a2", "b2"}, {"b1", "a2", "b2"}, {"b1"}},
                                           DeleteChannelsCase{{0, 4}, {"b1", "a2", "b2"}, {"b1", "a2", "b2"}, {"b1"}},
                                           DeleteChannelsCase{
                                               {1, 2, 3}, {"a1", "a1x"}, {"a1", "a1x"}, {"a1x", "a1", "a1x"}},
                                           DeleteChannelsCase{{},
                                                              {"a1", "b1", "a2", "b2", "a1x"},
                                                              {"a1", "b1", "a2", "b2", "a1x"},
                                                              {"a1x", "b1", "a1", "a1x"}}));

// DeleteGroupAt refuses TV, Radio and positions past the end. Deleting a satellite group clears
// SatGroup on every satellite linked to it, here A and B, and clears CurrentGroup when it pointed
// there.
TEST_F(CascadeTest, DeleteGroupAtKeepsTvAndRadioAndUnlinksSatellites) {
  TGroupItem* groupA = store.FindGroup("A");
  ASSERT_EQ(a->SatGroup, groupA);
  // A channel of B put into A's group moves B's link there too.
  groupA->AppendChannel(store.GetChannel(1), true);
  EXPECT_EQ(b->SatGroup, groupA);
  store.CurrentGroup = groupA;

  EXPECT_FALSE(store.DeleteGroupAt(1));
  EXPECT_FALSE(store.DeleteGroupAt(2));
  EXPECT_FALSE(store.DeleteGroupAt(99));
  EXPECT_TRUE(store.DeleteGroupAt(groupA->Index()));
  EXPECT_EQ(store.FindGroup("A"), nullptr);
  EXPECT_EQ(a->SatGroup, nullptr);
  EXPECT_EQ(b->SatGroup, nullptr);
  EXPECT_EQ(store.CurrentGroup, nullptr);
  EXPECT_EQ(store.GetGroup(1)->Name, "TV");
  EXPECT_EQ(store.GetGroup(2)->Name, "Radio");
}

}  // namespace
}  // namespace settings::testing
