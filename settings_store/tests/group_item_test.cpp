/*
 * Tests TGroupItem's channel list on a store with two satellites and four channels of service
 * types 0, 1 and 0 and 7. It covers when AppendChannel refuses, how satellite groups link a
 * satellite, how InsertChannel and RemoveChannel change the list, and how AddChannelToGroups files
 * a channel. Refusals are compared as message text through RefusalOf.
 */
#include <gtest/gtest.h>

#include "settings_store/tests/store_fixture.h"

namespace settings::testing {
namespace {

class GroupTest : public StoreTest {
 protected:
  // Positions follow creation order: News 0, Jazz 1, Film 2, Data 3. The refusal texts below show
  // these as position plus one.
  GroupTest() {
    astra = store.AddSatellite("Astra");
    hotbird = store.AddSatellite("Hot");
    TTransponderItem* tpA = AddTransponder(astra, 11778);
    TTransponderItem* tpH = AddTransponder(hotbird, 12000);
    tv1 = AddChannel("News", tpA, 0);
    radio = AddChannel("Jazz", tpA, 1);
    tv2 = AddChannel("Film", tpH, 0);
    odd = AddChannel("Data", tpH, 7);
  }
  TGroupItem* tvGroup() { return store.GetGroup(1); }
  TGroupItem* radioGroup() { return store.GetGroup(2); }

  TSatelliteItem *astra, *hotbird;
  TChannelItem *tv1, *radio, *tv2, *odd;
};

// With checkDuplicates a channel already in the group is refused. Even without that check, the TV
// group refuses any type but 0 and the Radio group any type but 1. A user group takes type 7. Only
// accepted cases grow the group, and a null channel gives false.
TEST_F(GroupTest, AppendChannelChecksInOrder) {
  TGroupItem* user = store.AddGroup("Fav", GroupUser);
  user->AppendChannel(radio, false);
  tvGroup()->AppendChannel(tv1, false);

  struct Case {
    const char* what;
    TGroupItem* group;
    TChannelItem* channel;
    bool checkDuplicates;
    std::string refusal;
  };
  const std::string tvText = "this Channel's ServiceType is not a TV   : Jazz(2)";
  const std::string radioText = "this Channel's ServiceType is not a Radio  : News(1)";
  const Case cases[] = {
      {"duplicate found", user, radio, true, "a channel already exist in the group"},
      {"duplicate allowed", user, radio, false, ""},
      {"duplicate checked before type", tvGroup(), tv1, true, "a channel already exist in the group"},
      {"radio into TV, no duplicate check", tvGroup(), radio, false, tvText},
      {"radio into TV", tvGroup(), radio, true, tvText},
      {"TV into Radio", radioGroup(), tv1, false, radioText},
      {"other type into Radio", radioGroup(), odd, false, "this Channel's ServiceType is not a Radio  : Data(4)"},
      {"other type into a user group", user, odd, true, ""},
  };
  for (const Case& c : cases) {
    const int before = c.group->ChannelCount();
    const std::string refusal = RefusalOf([&] { EXPECT_TRUE(c.group->AppendChannel(c.channel, c.checkDuplicates)); });
    EXPECT_EQ(refusal, c.refusal) << c.what;
    EXPECT_EQ(c.group->ChannelCount(), before + (c.refusal.empty() ? 1 : 0)) << c.what;
  }
  EXPECT_FALSE(user->AppendChannel(nullptr, true));
}

// Appending to a satellite group sets SatGroup on the channel's satellite, whatever the group's
// name. Appending to a user group leaves SatGroup alone.
TEST_F(GroupTest, AppendingToASatelliteGroupLinksTheChannelsSatellite) {
  TGroupItem* group = store.AddGroup("Astra", GroupSatellite);
  TGroupItem* user = store.AddGroup("Fav", GroupUser);
  user->AppendChannel(tv2, true);
  EXPECT_EQ(hotbird->SatGroup, nullptr);
  group->AppendChannel(tv1, true);
  group->AppendChannel(tv2, true);
  EXPECT_EQ(astra->SatGroup, group);
  EXPECT_EQ(hotbird->SatGroup, group);
}

// InsertChannel ignores the type rule, so Jazz and Data enter the TV group, but it still refuses
// duplicates. It returns false for null and throws std::out_of_range for an index past the count.
// In a satellite group it does not set SatGroup.
TEST_F(GroupTest, InsertChannelPlacesWithoutTypeRule) {
  TGroupItem* tv = tvGroup();
  tv->AppendChannel(tv1, true);
  EXPECT_TRUE(tv->InsertChannel(0, radio));
  EXPECT_TRUE(tv->InsertChannel(2, tv2));
  EXPECT_TRUE(tv->InsertChannel(1, odd));
  EXPECT_EQ(ChannelNames(tv), (std::vector<std::string>{"Jazz", "Data", "News", "Film"}));
  EXPECT_EQ(RefusalOf([&] { tv->InsertChannel(0, tv1); }), "a channel already exist in the group");
  EXPECT_FALSE(tv->InsertChannel(0, nullptr));
  EXPECT_THROW(tv->InsertChannel(5, store.AddChannel("x", tv1->Transponder)), std::out_of_range);
  EXPECT_EQ(tv->ChannelCount(), 4);

  TGroupItem* satGroup = store.AddGroup("Sat", GroupSatellite);
  satGroup->InsertChannel(0, tv1);
  EXPECT_EQ(astra->SatGroup, nullptr);
}

// RemoveChannel takes a store position, here tv1->Index(), and drops every row holding that
// channel. An unknown position changes nothing, and GetChannel past the end gives null.
TEST_F(GroupTest, RemoveChannelRemovesEveryOccurrence) {
  TGroupItem* user = store.AddGroup("Fav", GroupUser);
  for (TChannelItem* ch : {tv1, radio, tv1, tv2, tv1}) user->AppendChannel(ch, false);
  user->RemoveChannel(tv1->Index());
  EXPECT_EQ(ChannelNames(user), (std::vector<std::string>{"Jazz", "Film"}));
  user->RemoveChannel(99);
  EXPECT_EQ(user->ChannelCount(), 2);
  EXPECT_EQ(user->GetChannel(1), tv2);
  EXPECT_EQ(user->GetChannel(2), nullptr);
}

// Astra's first channel creates and links a satellite group named after it. Jazz, a later Astra
// channel, goes only to Radio, yet the group is still returned. Data, type 7, gets nullptr and no
// Hot group.
TEST_F(GroupTest, AddChannelToGroupsFilesTheFirstChannelOfASatelliteOnly) {
  TGroupItem* group = store.AddChannelToGroups(tv1);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Kind, GroupSatellite);
  EXPECT_EQ(group->Name, "Astra");
  EXPECT_EQ(astra->SatGroup, group);

  EXPECT_EQ(store.AddChannelToGroups(radio), group);
  EXPECT_EQ(ChannelNames(group), (std::vector<std::string>{"News"}));
  EXPECT_EQ(ChannelNames(tvGroup()), (std::vector<std::string>{"News"}));
  EXPECT_EQ(ChannelNames(radioGroup()), (std::vector<std::string>{"Jazz"}));
  EXPECT_EQ(store.AddChannelToGroups(odd), nullptr);
  EXPECT_EQ(store.GroupCount(), 4);
  EXPECT_TRUE(messages.empty());
}

// With the group table full, no satellite group is made and nullptr is returned. Film's sibling
// News still enters TV, with no message.
TEST_F(GroupTest, AddChannelToGroupsWithoutRoomKeepsTheTypeGroupSilently) {
  for (int i = store.GroupCount(); i < TSatelliteStore::MaxGroups; ++i) store.AddGroup("G" + std::to_string(i), GroupUser);
  EXPECT_EQ(store.AddChannelToGroups(tv1), nullptr);
  EXPECT_EQ(ChannelNames(tvGroup()), (std::vector<std::string>{"News"}));
  EXPECT_EQ(astra->SatGroup, nullptr);
  EXPECT_TRUE(messages.empty());
}

// A user group already named Hot blocks Hot's satellite group. The first call files Film in TV
// silently, and only the second call's TV duplicate is reported.
TEST_F(GroupTest, AddChannelToGroupsReportsATypeGroupRefusal) {
  store.AddGroup("Hot", GroupUser);  // takes the satellite group's name
  EXPECT_EQ(store.AddChannelToGroups(tv2), nullptr);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(store.AddChannelToGroups(tv2), nullptr);
  EXPECT_EQ(messages, (std::vector<std::string>{"a channel already exist in the group"}));
  EXPECT_EQ(ChannelNames(tvGroup()), (std::vector<std::string>{"Film"}));
}

}  // namespace
}  // namespace settings::testing
