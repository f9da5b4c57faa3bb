// The settings file put into a reference's order: another settings file, a
// table exported by the settings editor, and a database.
#include <gtest/gtest.h>

#include "common/test_support/channel_sample.h"
#include "common/test_support/test_support.h"
#include "db_engine/test_support/engine_fixture.h"
#include "order_reference/reference_file.h"
#include "settings_store/channel_csv.h"
#include "settings_store/channel_order.h"
#include "settings_store/channel_transfer.h"
#include "settings_store/group_item.h"
#include "settings_store/group_kind.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"
#include "settings_store/store_snapshot.h"

namespace settings {
namespace {

class SettingsOrderTest : public ::testing::Test {
 protected:
  // Each test starts with a store holding One to Four; Fill also builds reference stores.
  void SetUp() override { Fill(store); }

  // Four channels on one transponder, service ids 1..4.
  static void Fill(TSatelliteStore& target) {
    std::vector<common::channels::Channel> channels;
    for (const char* name : {"One", "Two", "Three", "Four"})
      channels.push_back(testsupport::AstraChannel(name, int(channels.size()) + 1));
    // An ASSERT in a void helper returns only from Fill; the test body still runs after a failure
    // here.
    ASSERT_EQ(AddTransferredChannels(target, channels).count.added, 4);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 0; i < store.ChannelCount(); ++i) out.push_back(store.GetChannel(i)->Name);
    return out;
  }

  void Reverse() {
    std::vector<TChannelItem*> order;
    // The channels are collected last to first and handed back as the new order, which
    // ReorderChannels must accept.
    for (int i = store.ChannelCount() - 1; i >= 0; --i) order.push_back(store.GetChannel(i));
    ASSERT_TRUE(store.ReorderChannels(order));
  }

  // As in the database tests, EXPECT lets a failed read show its error and yields an empty
  // Reference.
  common::order::Reference Read(const std::string& path) {
    const auto read = order_reference::read(path);
    EXPECT_TRUE(read.ok()) << read.error;
    return read.reference.value_or(common::order::Reference{});
  }

  TSatelliteStore store;
  testsupport::TempDir dir;
};

TEST_F(SettingsOrderTest, ASettingsFileOrItsTableGivesBackItsOrderAndItsBytes) {
  // The save is expected to return a false value, which this test takes as success.
  ASSERT_FALSE(SaveSettingsFile(store, dir.file("reference.tcd")));
  testsupport::writeText(dir.file("reference.csv"), ExportChannelCsv(store));
  // The snapshot holds the original order, before any reversal.
  const auto snapshot = TakeSnapshot(store);
  for (const char* file : {"reference.tcd", "reference.csv"}) {
    SCOPED_TRACE(file);
    // Each round reverses the restored order again; reversing four channels moves all four, so
    // each file must bring back the same snapshot.
    Reverse();
    const auto outcome = ApplyOrder(store, Read(dir.file(file)), false);
    EXPECT_EQ(outcome.byKey, 4);
    EXPECT_EQ(outcome.unmatched, 0);
    EXPECT_EQ(outcome.moved, 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
    EXPECT_TRUE(TakeSnapshot(store) == snapshot);
  }
}

TEST_F(SettingsOrderTest, FavouritesFromASettingsFileMakeTheGroupsTheStoreLacks) {
  TSatelliteStore reference;
  Fill(reference);
  // The reference has Two locked and in a user group Sport that the test's store lacks.
  reference.GetChannel(1)->Locked = 1;
  TGroupItem* sport = reference.AddGroup("Sport", GroupUser);
  sport->AppendChannel(reference.GetChannel(1), true);
  ASSERT_FALSE(SaveSettingsFile(reference, dir.file("reference.tcd")));
  const auto read = Read(dir.file("reference.tcd"));

  const auto before = TakeSnapshot(store);
  // Without favourites asked for, the lock and the group are left out.
  EXPECT_EQ(ApplyOrder(store, read, false).changed, 0);
  EXPECT_TRUE(TakeSnapshot(store) == before);

  const auto outcome = ApplyOrder(store, read, true);
  // Only Two changes; groupsMissing stays 0 because the store gains the Sport group it lacked.
  EXPECT_EQ(outcome.changed, 1);
  EXPECT_EQ(outcome.groupsMissing, 0);
  TGroupItem* made = store.FindGroup("Sport");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->Channels().size(), 1u);
  EXPECT_EQ(made->Channels()[0]->Name, "Two");
  EXPECT_EQ(store.GetChannel(1)->Locked, 1);
}

TEST_F(SettingsOrderTest, ADatabaseReferenceMatchesByOrbitAndService) {
  // The database's channels on 19.2 E at the same frequency, in the order
  // Three, One; its satellite is named otherwise.
  vrx::resetEngineState();
  vrx::test::blankDatabase();
  ASSERT_EQ(vrx::VRX_AppendSatellite(192, "ASTRA 19.2E"), 0);
  const int tp = vrx::VRX_AddTransponder(vrx::VRX_TransponderArgs{0, 11779000, 1, 27500, 0});
  ASSERT_GE(vrx::VRX_AddChannel(0, tp, "THREE", 100, 101, 100, 1, 3, 0, 0, "", 1), 0);
  // THREE is added before ONE, so the reference lists Three first.
  ASSERT_GE(vrx::VRX_AddChannel(0, tp, "ONE", 100, 101, 100, 1, 1, 0, 0, "", 1), 0);
  testsupport::writeBytes(dir.file("reference.bin"), vrx::test::savedImage());

  // The two database channels match by key despite their upper-case names; the two the database
  // lacks follow in their own order, giving Three, One, Two, Four.
  const auto outcome = ApplyOrder(store, Read(dir.file("reference.bin")), false);
  EXPECT_EQ(outcome.byKey, 2);
  EXPECT_EQ(outcome.unmatched, 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Three", "One", "Two", "Four"}));

  // The database's favourites (none here) replace the channels' own groups;
  // the satellite group the store keeps for Astra stays whole.
  TGroupItem* mine = store.AddGroup("Mine", GroupUser);
  // After the reorder, slot 0 is Three and slot 2 is Two, so Mine holds those two.
  mine->AppendChannel(store.GetChannel(0), true);
  mine->AppendChannel(store.GetChannel(2), true);
  // The one satellite group and its members are kept so the test can show favourites leave it
  // untouched.
  std::vector<const TGroupItem*> satelliteGroups;
  for (int g = 0; g < store.GroupCount(); ++g)
    if (store.GetGroup(g)->Kind == GroupSatellite) satelliteGroups.push_back(store.GetGroup(g));
  ASSERT_EQ(satelliteGroups.size(), 1u);
  const auto members = satelliteGroups[0]->Channels();
  ASSERT_FALSE(members.empty());
  const auto withFavourites = ApplyOrder(store, Read(dir.file("reference.bin")), true);
  // Three matched a database with no favourites, so it leaves Mine; Two is unmatched and keeps its
  // membership.
  EXPECT_EQ(withFavourites.changed, 1) << "Three leaves Mine; Two is not matched and stays";
  EXPECT_EQ(mine->Channels().size(), 1u);
  EXPECT_EQ(mine->Channels()[0]->Name, "Two");
  EXPECT_EQ(satelliteGroups[0]->Channels(), members);
}

TEST(SettingsOrderRealLists, ASatCoDxListGivesBackItsOrder) {
  for (const char* file : {vrx::test::kSdxAstra103, vrx::test::kSdxAstra105, vrx::test::kSdxTurksat103}) {
    SCOPED_TRACE(file);
    const std::string path = vrx::test::sdxSample(file);
    if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout (" << file << ")";
    const auto read = order_reference::read(path);
    ASSERT_TRUE(read.ok()) << read.error;
    // The list's channels as a settings file holds them (each service once).
    TSatelliteStore store;
    std::vector<common::channels::Channel> channels;
    // Each entry becomes a transferred channel; an entry without a service id gets 0.
    for (const auto& entry : read.reference->entries) {
      common::channels::Channel c;
      c.name = entry.name;
      c.satelliteName = entry.satellite;
      c.orbit = entry.orbit;
      c.frequency = entry.frequency;
      c.horizontal = entry.horizontal;
      c.serviceId = entry.serviceId.value_or(0);
      c.tv = entry.tv;
      channels.push_back(std::move(c));
    }
    // No channel may be refused, so every entry of the list stands in the store for the matching
    // below.
    ASSERT_EQ(AddTransferredChannels(store, channels).count.refused, 0);
    const auto snapshot = TakeSnapshot(store);
    std::vector<TChannelItem*> reversed;
    for (int i = store.ChannelCount() - 1; i >= 0; --i) reversed.push_back(store.GetChannel(i));
    ASSERT_TRUE(store.ReorderChannels(reversed));

    const auto outcome = ApplyOrder(store, *read.reference, false);
    // Every channel in the store must match by key, and the equal snapshot shows the reversal
    // fully undone.
    EXPECT_EQ(outcome.byKey, store.ChannelCount());
    EXPECT_EQ(outcome.unmatched, 0);
    EXPECT_TRUE(TakeSnapshot(store) == snapshot);
  }
}

}  // namespace
}  // namespace settings
