// Snapshots put a store back exactly: its file bytes and what the file
// leaves out (the satellites' group links).
#include "settings_store/store_snapshot.h"

#include <gtest/gtest.h>

#include "settings_store/settings_file.h"
#include "settings_store/tests/store_fixture.h"

namespace settings::testing {
namespace {

class StoreSnapshotTest : public StoreTest {
 protected:
  // Two satellites, a channel of each, their satellite groups, a user group
  // with duplicate members and a renamed All group.
  void Fill() {
    store.Clear();
    store.Header = 7;
    TSatelliteItem* astra = store.AddSatellite("Astra");
    TSatelliteItem* hotbird = store.AddSatellite("Hotbird");
    astra->Longitude = 192;
    TChannelItem* one = AddChannel("One", AddTransponder(astra, 11836));
    TChannelItem* two = AddChannel("Two", AddTransponder(hotbird, 12188), 1);
    store.AddChannelToGroups(one);
    store.AddChannelToGroups(two);
    TGroupItem* mine = store.AddGroup("Mine", GroupUser);
    mine->AppendChannel(two, false);
    mine->AppendChannel(two, false);
    store.GetGroup(0)->Name = "Everything";
  }
};

TEST_F(StoreSnapshotTest, RestoringGivesTheSameBytesAndLinks) {
  Fill();
  // Astra's channel is in both satellite groups; the one it was given last
  // (Astra's own) comes first in the file, so reading the file alone would
  // link Astra to Hotbird's group.
  store.GetGroup(4)->AppendChannel(store.GetChannel(0), false);
  store.GetGroup(3)->AppendChannel(store.GetChannel(0), false);
  ASSERT_EQ(store.GetSatellite(0)->SatGroup, store.GetGroup(3));
  store.GetSatellite(1)->SatGroup = nullptr;  // its group was deleted once, say
  const std::vector<uint8_t> snapshot = TakeSnapshot(store);

  TSatelliteStore restored;
  ASSERT_TRUE(RestoreSnapshot(restored, snapshot));
  EXPECT_EQ(EncodeSettings(restored), EncodeSettings(store));
  EXPECT_EQ(TakeSnapshot(restored), snapshot);
  EXPECT_EQ(restored.GetSatellite(0)->SatGroup, restored.GetGroup(3));
  EXPECT_EQ(restored.GetSatellite(1)->SatGroup, nullptr);
  EXPECT_EQ(restored.GetGroup(0)->Name, "Everything");
  EXPECT_EQ(restored.Header, 7);
}

TEST_F(StoreSnapshotTest, RestoringReplacesWhatTheStoreHeld) {
  Fill();
  const std::vector<uint8_t> filled = TakeSnapshot(store);
  TSatelliteStore empty;
  empty.Clear();
  ASSERT_TRUE(RestoreSnapshot(store, TakeSnapshot(empty)));
  EXPECT_EQ(store.SatelliteCount(), 0);
  EXPECT_EQ(store.GroupCount(), 3);
  EXPECT_EQ(store.CurrentGroup, nullptr);
  ASSERT_TRUE(RestoreSnapshot(store, filled));
  EXPECT_EQ(TakeSnapshot(store), filled);
  EXPECT_TRUE(messages.empty());
}

TEST_F(StoreSnapshotTest, RefusesBytesThatAreNoWholeSnapshot) {
  Fill();
  const std::vector<uint8_t> snapshot = TakeSnapshot(store);
  const std::vector<uint8_t> cut(snapshot.begin(), snapshot.end() - 6);
  std::vector<uint8_t> tooManyLinks = snapshot;
  tooManyLinks.back() = 0x7f;
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 0}, cut, tooManyLinks}) {
    TSatelliteStore other;
    EXPECT_FALSE(RestoreSnapshot(other, bytes)) << bytes.size();
  }
}

}  // namespace
}  // namespace settings::testing
