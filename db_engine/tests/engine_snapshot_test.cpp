#include "db_engine/engine_snapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db_engine/database_file.h"
#include "db_engine/test_support/engine_fixture.h"

namespace vrx::test {
namespace {

std::vector<uint8_t> savedBytes() { return savedImage(); }

std::vector<uint16_t> serviceList() {
  const auto list = VRX_ServiceList();
  return {list.begin(), list.end()};
}

class EngineSnapshotTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const int sat = addSatellite(192, "Astra");
    const int tp = addTransponder(sat, 11303000);
    for (int i = 0; i < 6; ++i) addTv(sat, tp, ("TV " + std::to_string(i)).c_str(), 100 + i);
    addRadio(sat, tp, "Radio", 300);
    VRX_BuildServiceList(0);
  }
};

struct Change {
  const char* name;
  std::function<void()> apply;
};

// Each change, undone by restoring the snapshot taken before it, leaves a
// database that saves to the same bytes and a snapshot equal to the first;
// the snapshot after it, restored, gives the changed bytes again.
TEST_F(EngineSnapshotTest, RestoreGivesBackTheSavedBytesAndTheWholeState) {
  const Change changes[] = {
      {"delete a channel", [] { VRX_DeleteChannel(2, 0); }},
      {"rename a channel", [] { VRX_SetChannelNamePids(1, "Renamed", 100, 101, 100); }},
      {"delete the satellite with its channels", [] { VRX_DeleteSatellite(VRX_GetSatelliteCount(0) - 1, 1); }},
      {"reset the database", [] { DatabaseFile::resetDatabase(); }},
      {"rebuild the service list of the radio", [] { VRX_BuildServiceList(6); }},
      {"free the channel table", [] { VRX_FreeChannelTable(); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // Saved first: a save brings the flash tables up to date, which is part
    // of the snapshot.
    const std::vector<uint8_t> bytesBefore = savedBytes();
    const EngineSnapshot before = takeSnapshot();
    const std::vector<uint16_t> listBefore = serviceList();
    const bool tableBefore = state().hasChannelTable();

    change.apply();
    const EngineSnapshot after = takeSnapshot();
    ASSERT_FALSE(after == before);
    const std::vector<uint8_t> bytesAfter = state().hasChannelTable() ? savedBytes() : std::vector<uint8_t>();

    ASSERT_TRUE(restoreSnapshot(before));
    EXPECT_EQ(state().hasChannelTable(), tableBefore);
    EXPECT_EQ(serviceList(), listBefore);
    EXPECT_TRUE(takeSnapshot() == before);
    EXPECT_TRUE(savedBytes() == bytesBefore);

    ASSERT_TRUE(restoreSnapshot(after));
    if (!bytesAfter.empty()) {
      EXPECT_TRUE(savedBytes() == bytesAfter);
    }
    ASSERT_TRUE(restoreSnapshot(before));
  }
}

TEST_F(EngineSnapshotTest, ARestoreOfAnotherSizeIsRefusedAndChangesNothing) {
  const EngineSnapshot before = takeSnapshot();
  EngineSnapshot wrong = before;
  wrong.pop_back();
  VRX_DeleteChannel(0, 0);
  const EngineSnapshot changed = takeSnapshot();
  EXPECT_FALSE(restoreSnapshot(wrong));
  EXPECT_FALSE(restoreSnapshot({}));
  EXPECT_TRUE(takeSnapshot() == changed);
}

// The delta holds one side; swapping it into the other side gives the first
// and leaves the delta holding the second, back and forth.
TEST_F(EngineSnapshotTest, DeltaSwapsBetweenTheTwoSnapshotsAndStaysSmallForSmallEdits) {
  const EngineSnapshot before = takeSnapshot();
  VRX_SetChannelNamePids(3, "Other name", 100, 101, 100);
  EngineSnapshot current = takeSnapshot();
  const EngineSnapshot after = current;

  SnapshotDelta delta = SnapshotDelta::between(before, after);
  ASSERT_FALSE(delta.empty());
  // One channel's record (and whatever counts it touched): far below a page.
  EXPECT_LT(delta.memoryBytes(), 512u);
  delta.swapWith(current);
  EXPECT_TRUE(current == before);
  delta.swapWith(current);
  EXPECT_TRUE(current == after);

  EXPECT_TRUE(SnapshotDelta::between(before, before).empty());
}

TEST(SnapshotDeltaTest, RangesCoverEveryDifferenceAtTheEdgesAndAcrossGaps) {
  const std::vector<uint8_t> from(100, 0);
  struct Case {
    const char* name;
    std::vector<size_t> changed;
  };
  const Case cases[] = {
      {"first byte", {0}},
      {"last byte", {99}},
      {"near ones joined", {10, 12, 17}},
      {"far ones apart", {5, 60, 61, 98}},
      {"a long run", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> to = from;
    for (size_t at : c.changed) to[at] = uint8_t(at + 1);
    SnapshotDelta delta = SnapshotDelta::between(from, to);
    std::vector<uint8_t> current = to;
    delta.swapWith(current);
    EXPECT_EQ(current, from);
    delta.swapWith(current);
    EXPECT_EQ(current, to);
  }
}

}  // namespace
}  // namespace vrx::test
