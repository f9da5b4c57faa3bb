/*
 * Tests the favourite-group commands: adding channels before a target row or at the end, moving
 * rows within a group, deleting favourites, renaming a group, and the kind checks that decide what
 * a group allows. Channel names are single letters, so a group's members read as a short string
 * such as "ABCE", and expected orders are written the same way.
 */
#include "settings_store/favourite_groups.h"

#include <gtest/gtest.h>

#include "settings_store/tests/store_fixture.h"

namespace settings::testing {
namespace {

// Channels A to E (D is a radio channel) on one satellite; the user group
// "Mine" holds A, B, C, E in that order. The TV group holds A, B, C, E.
class FavouriteGroupsTest : public StoreTest {
 protected:
  // Filing each channel through AddChannelToGroups also creates the satellite group "Astra", which
  // the rename and kind tests rely on.
  FavouriteGroupsTest() {
    TTransponderItem* tp = AddTransponder(store.AddSatellite("Astra"), 11778);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      TChannelItem* channel = AddChannel(name, tp, name[0] == 'D' ? 1 : 0);
      store.AddChannelToGroups(channel);
    }
    mine = store.AddGroup("Mine", GroupUser);
    for (int i : {0, 1, 2, 4}) mine->AppendChannel(channel(i), true);
  }
  TChannelItem* channel(int position) { return store.GetChannel(position); }
  std::vector<TChannelItem*> channels(const std::string& names) {
    std::vector<TChannelItem*> list;
    // Maps each letter to the channel at position letter minus 'A', so "EB" gives positions 4 and
    // 1 in that order.
    for (char name : names) list.push_back(channel(name - 'A'));
    return list;
  }
  std::string members(const TGroupItem* group) {
    std::string names;
    for (const std::string& name : ChannelNames(group)) names += name;
    return names;
  }

  TGroupItem* mine = nullptr;
};

// The cases share one group and run in order, each starting from the members the previous case
// left. Adding stops at the first refusal: for "BAE" into DCEA, B is added, A is already present,
// so changed is 1 and E is never tried.
TEST_F(FavouriteGroupsTest, AddingPutsChannelsBeforeTheTargetOrAtTheEnd) {
  TGroupItem* empty = store.AddGroup("Empty", GroupUser);
  // The number in parentheses is D's Number(): its position 3 plus one.
  const std::string tvRefusal = "this Channel's ServiceType is not a TV   : D(4)";
  const struct {
    const char* what;
    TGroupItem* group;
    std::string added;
    std::optional<int> before;
    std::string members;
    int changed;
    std::string refusal;
  } cases[] = {
      {"into an empty group", empty, "DA", std::nullopt, "DA", 2, ""},
      {"before the second member, in order", empty, "CE", 1, "DCEA", 2, ""},
      {"a duplicate at the end stops there", empty, "BAE", std::nullopt, "DCEAB", 1,
       "a channel already exist in the group"},
      {"a duplicate before a member stops there", empty, "E", 0, "DCEAB", 0, "a channel already exist in the group"},
      {"before a position past the end: the end", empty, "", 9, "DCEAB", 0, ""},
      // A radio channel in the TV group would make the file's TV group stop
      // at it when read again.
      {"the TV group refuses a radio channel at a place too", store.GetGroup(1), "D", 1, "ABCE", 0, tvRefusal},
      {"the TV group refuses a radio channel at the end", store.GetGroup(1), "D", std::nullopt, "ABCE", 0, tvRefusal},
  };
  for (const auto& c : cases) {
    const GroupEdit edit = AddChannelsToGroup(*c.group, channels(c.added), c.before);
    EXPECT_EQ(members(c.group), c.members) << c.what;
    EXPECT_EQ(edit.changed, c.changed) << c.what;
    EXPECT_EQ(edit.refusal.value_or(""), c.refusal) << c.what;
  }
}

// Each case builds a fresh A-to-E group and deletes it afterwards. Moved rows keep their relative
// order and land before the target. If the target is itself moved, they land before the next row
// after it that stays, or at the end if none stays. For {1, 2} onto 1 that row is D, so nothing
// changes.
TEST_F(FavouriteGroupsTest, MovingWithinAGroupGoesBeforeTheTarget) {
  // Every case starts from a five-member group A B C D E.
  const struct {
    const char* what;
    std::vector<int> positions;
    std::optional<int> target;
    std::string members;
  } cases[] = {
      {"the first onto the fourth lands third", {0}, 3, "BCADE"},
      {"the fourth onto the first lands first", {3}, 0, "DABCE"},
      {"onto empty space: to the end in order", {0, 2}, std::nullopt, "BDEAC"},
      {"several onto a member above them", {2, 4}, 1, "ACEBD"},
      {"several onto a member between them", {0, 4}, 2, "BAECD"},
      {"a row onto itself stays", {2}, 2, "ABCDE"},
      {"onto one of the moved rows: before the next that stays", {1, 2}, 1, "ABCDE"},
      {"onto the last moved row with none after: to the end", {0, 4}, 4, "BCDAE"},
  };
  for (const auto& c : cases) {
    TGroupItem* group = store.AddGroup(c.what, GroupUser);
    for (TChannelItem* ch : channels("ABCDE")) group->AppendChannel(ch, true);
    const GroupEdit edit = MoveChannelsInGroup(*group, c.positions, c.target);
    EXPECT_EQ(members(group), c.members) << c.what;
    EXPECT_EQ(edit.changed, int(c.positions.size())) << c.what;
    EXPECT_FALSE(edit.refusal) << c.what;
    store.DeleteGroupAt(group->Index());
  }
}

// For a user group, DeleteFavourites returns false and only drops the given rows. The channels
// stay in the store and in the TV group.
TEST_F(FavouriteGroupsTest, DeletingFavouritesOfAUserGroupKeepsTheChannels) {
  EXPECT_FALSE(DeleteFavourites(store, *mine, channels("EB")));
  EXPECT_EQ(members(mine), "AC");
  EXPECT_EQ(store.ChannelCount(), 5);
  EXPECT_EQ(members(store.GetGroup(1)), "ABCE");
}

// For each fixed group, DeleteFavourites returns true and deletes the channel from the store and
// every group. The loop removes A via All, then B as TV's new first member, then D as Radio's only
// member, leaving C and E.
TEST_F(FavouriteGroupsTest, DeletingFavouritesOfAFixedGroupDeletesTheChannels) {
  for (int fixed : {0, 1, 2}) {
    SCOPED_TRACE(fixed);
    const int before = store.ChannelCount();
    // The All group's rows stand for the store's channels.
    TChannelItem* doomed = fixed == 0 ? channel(0) : store.GetGroup(fixed)->GetChannel(0);
    const std::string name = doomed->Name;
    EXPECT_TRUE(DeleteFavourites(store, *store.GetGroup(fixed), {doomed}));
    EXPECT_EQ(store.ChannelCount(), before - 1);
    for (const auto& group : store.Groups())
      EXPECT_EQ(members(group.get()).find(name), std::string::npos) << group->Name;
  }
  EXPECT_EQ(ChannelNames(), std::vector<std::string>({"C", "E"}));
  EXPECT_EQ(members(mine), "CE");
}

// The cases run in order on one group. Renaming Mine to its own name passes, and it then becomes
// Ours. The names of the TV group and the satellite group Astra are refused, leaving Ours.
TEST_F(FavouriteGroupsTest, RenamingRefusesTheNameOfAnotherGroup) {
  const struct {
    const char* name;
    std::string refusal;
    std::string after;
  } cases[] = {
      {"Mine", "", "Mine"},
      {"Ours", "", "Ours"},
      {"TV", "a group name already exist", "Ours"},
      {"Astra", "a group name already exist", "Ours"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RefusalOf([&] { RenameGroup(store, *mine, c.name); }), c.refusal) << c.name;
    EXPECT_EQ(mine->Name, c.after) << c.name;
  }
}

TEST_F(FavouriteGroupsTest, GroupKindsDecideWhatTheCommandsMayDo) {
  const struct {
    const char* group;
    bool userDefined;
    bool renamable;
  } cases[] = {
      {"All", false, true}, {"TV", false, false}, {"Radio", false, false}, {"Astra", true, false}, {"Mine", true, true},
  };
  for (const auto& c : cases) {
    const TGroupItem* group = store.FindGroup(c.group);
    ASSERT_TRUE(group) << c.group;
    EXPECT_EQ(IsUserDefinedGroup(*group), c.userDefined) << c.group;
    EXPECT_EQ(IsRenamableGroup(*group), c.renamable) << c.group;
  }
}

}  // namespace
}  // namespace settings::testing
