// Network names (trimming, letter case, the 15-character limit) and the
// favourite-group headers.
#include <gtest/gtest.h>

#include <string>

#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using vrx::test::BlankEngineTest;

// Names are compared after trimming spaces and tabs, ignoring letter case. Blank names, null and
// "none" give slot 0. Names are cut to 15 characters before comparing, so "SKY DEUTSCHLAND"
// matches the cut "Sky Deutschland Extra", while the 14-character "Sky Deutschlan" is new.
TEST_F(BlankEngineTest, FindOrAddNetworkTrimsAndIgnoresLetterCase) {
  ASSERT_EQ(VRX_GetNetworkCount(), 1);  // "None"
  struct Step {
    const char* name;
    int slot;
  } steps[] = {
      {"  Sky\t ", 1},
      {"SKY", 1},
      {"\tsky", 1},
      {"Sky ", 1},
      {"Skyline", 2},
      {"", 0},
      {" \t ", 0},
      {"none", 0},
      {"Sky Deutschland Extra", 3},  // stored as its first 15 characters
      {"SKY DEUTSCHLAND", 3},
      {"sky deutschland other", 3},
      {"Sky Deutschlan", 4},
      {nullptr, 0},
  };
  for (const Step& s : steps) EXPECT_EQ(VRX_FindOrAddNetwork(s.name), s.slot) << (s.name ? s.name : "null");
  // None, Sky, Skyline, Sky Deutschland and Sky Deutschlan.
  EXPECT_EQ(VRX_GetNetworkCount(), 5);
  EXPECT_EQ(VRX_GetNetworkName(1), "Sky");
  EXPECT_EQ(VRX_GetNetworkName(3), "Sky Deutschland");
  // A 15-character name is still followed by a zero byte.
  EXPECT_EQ(vrx::state().network(3)[15], 0);
  // Slot 255 reads as "?".
  EXPECT_EQ(VRX_GetNetworkName(255), "?");
}

TEST_F(BlankEngineTest, EmptyNameGivesTheNoneSlotWhereverItIs) {
  // Filling with 0xFF and recounting empties the table, so slot 0 is free for the next name.
  vrx::state().networks.fill(0xFF);
  vrx::recountNetworks();
  EXPECT_EQ(VRX_FindOrAddNetwork(""), 0);  // no "None" at all
  EXPECT_EQ(VRX_FindOrAddNetwork("First"), 0);
  EXPECT_EQ(VRX_FindOrAddNetwork("NONE"), 1);
  EXPECT_EQ(VRX_FindOrAddNetwork(""), 0);  // "NONE" is not "None"
  EXPECT_EQ(VRX_FindOrAddNetwork("None"), 1);
  // Renaming to a name another slot holds in other letters changes nothing.
  EXPECT_EQ(VRX_RenameNetwork(0, "None"), 1);
  // Slot 0 keeps the name it had.
  EXPECT_EQ(VRX_GetNetworkName(1), "NONE");
  EXPECT_EQ(VRX_GetNetworkName(0), "First");
}

TEST_F(BlankEngineTest, FullNetworkTableGivesSlotZero) {
  // Fills every slot after "None".
  for (int i = 1; i < vrx::kNetworkSlots; ++i)
    ASSERT_EQ(VRX_FindOrAddNetwork(("Net " + std::to_string(i)).c_str()), i);
  EXPECT_EQ(VRX_GetNetworkCount(), vrx::kNetworkSlots);
  // On a full table, a new name is not stored and gives 0, while an existing name is still found
  // regardless of case.
  EXPECT_EQ(VRX_FindOrAddNetwork("One too many"), 0);
  EXPECT_EQ(VRX_FindOrAddNetwork("net 254"), 254);
  EXPECT_EQ(VRX_GetNetworkCount(), vrx::kNetworkSlots);
}

// Results follow the steps: a blank name gives 0, a name held by another slot gives that slot,
// slot 255 gives 0, and the slot number is taken modulo 256, so 0x102 renames slot 2.
TEST_F(BlankEngineTest, RenameNetwork) {
  VRX_FindOrAddNetwork("Sky");
  VRX_FindOrAddNetwork("Canal");
  struct Step {
    const char* what;
    int net;
    const char* name;
    int result;
  } steps[] = {
      {"empty name gives the None slot", 1, "  ", 0},
      {"name held by another slot, other case", 1, "CANAL", 2},
      {"its own name", 2, "canal", 2},
      {"net 255", 255, "Fresh", 0},
      {"new name in place", 1, " Sky Sport ", 1},
      {"slot at the count grows the count", 3, "Extra", 3},
      {"only the low 8 bits of the slot count", 0x100 + 2, "Canal+", 2},
  };
  for (const Step& s : steps) EXPECT_EQ(VRX_RenameNetwork(s.net, s.name), s.result) << s.what;
  EXPECT_EQ(VRX_GetNetworkName(0), "None");
  EXPECT_EQ(VRX_GetNetworkName(1), "Sky Sport");
  EXPECT_EQ(VRX_GetNetworkName(2), "Canal+");
  EXPECT_EQ(VRX_GetNetworkName(3), "Extra");
  EXPECT_EQ(VRX_GetNetworkCount(), 4);
  // A rename beyond the filled slots counts one more name, and so does the
  // next addition, which fills the first empty slot.
  EXPECT_EQ(VRX_RenameNetwork(10, "Far"), 10);
  EXPECT_EQ(VRX_FindOrAddNetwork("Near"), 4);
  // 4 + "Far" + "Near" = 6.
  EXPECT_EQ(VRX_GetNetworkCount(), 6);
}

TEST_F(BlankEngineTest, FavouriteGroupHeaders) {
  // Kind must be 0 to 3 and group 0 to 7, otherwise null and -1.
  const std::pair<int, int> outside[] = {{4, 0}, {1, 8}, {-1, 0}, {0, -1}, {0x7FFFFFFF, 0}};
  for (auto [kind, group] : outside) {
    EXPECT_EQ(VRX_GetFavouriteGroup(kind, group), nullptr) << kind << "/" << group;
    EXPECT_EQ(VRX_RenameFavouriteGroup(kind, group, "X"), -1) << kind << "/" << group;
  }
  uint8_t* header = vrx::state().favouriteGroup(3, 7);
  // Byte 15 holds the group flag. Renaming writes only the first 15 bytes, cut and zero-padded.
  header[15] = 0x01;
  EXPECT_EQ(VRX_RenameFavouriteGroup(3, 7, "A group name longer than fifteen"), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(VRX_GetFavouriteGroup(3, 7)), 15), "A group name lo");
  EXPECT_EQ(header[15], 0x01);  // the group flag beside the name stays
  EXPECT_EQ(VRX_RenameFavouriteGroup(3, 7, "Kids"), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header), 15), std::string("Kids") + std::string(11, '\0'));
  // Headers are 512 bytes apart, at (8 × kind + group) × 512: kind 1, group 2 gives 5120.
  EXPECT_EQ(VRX_GetFavouriteGroup(1, 2), vrx::state().favourites.data() + (8 + 2) * 512);
}

}  // namespace

}  // namespace vrx
