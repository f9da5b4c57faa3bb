#include "db_engine/duplicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/test_support/test_support.h"
#include "db_engine/database_file.h"
#include "db_engine/database_lists.h"
#include "db_engine/sdx_import.h"
#include "db_engine/test_support/engine_fixture.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

using common::duplicates::Reason;
using dblists::ListKind;

// "S 1 5" for a service group of slots 1 and 5, "N ..." for a name group.
std::vector<std::string> Slots(const std::vector<duplicates::Group>& groups) {
  std::vector<std::string> out;
  for (const auto& group : groups) {
    std::string line = group.reason == Reason::SameService ? "S" : "N";
    for (const auto& channel : group.channels) line += " " + std::to_string(channel.slot);
    out.push_back(line);
  }
  return out;
}

// Gives a channel a service id VRX_AddChannel would have merged it by, as a
// receiver's own list may hold it.
void setServiceId(int32_t ch, uint32_t serviceId) { setField(state().channel(ch), ch_rec::serviceId, serviceId); }

// West and East, with one transponder on West and two on East.
class DuplicatesTest : public test::BlankEngineTest {
 protected:
  void SetUp() override {
    BlankEngineTest::SetUp();
    west = addSatellite(3300, "West");
    east = addSatellite(192, "East");
    westTp = addTransponder(west, 11000000);
    eastTp = addTransponder(east, 12000000);
    eastTp2 = addTransponder(east, 12100000);
  }
  int west = 0, east = 0, westTp = 0, eastTp = 0, eastTp2 = 0;
};

TEST_F(DuplicatesTest, GroupsOfASmallDatabase) {
  addTv(west, westTp, "Alpha", 1);    // 0
  addTv(east, eastTp, "Beta", 2);     // 1
  addRadio(east, eastTp, "Beta", 3);  // 2: Beta's name on East, in the other list
  addTv(east, eastTp, "Alpha", 4);    // 3: Alpha's name on another satellite
  addTv(east, eastTp2, "Gamma", 2);   // 4: Beta's service id on another transponder
  addTv(east, eastTp, "Delta", 5);    // 5: becomes Beta's service
  setServiceId(5, 2);
  addTv(east, eastTp, "Untitled", kUnmatchedServiceId);  // 6, 7: added by hand, no service id
  addTv(east, eastTp, "Untitled", kUnmatchedServiceId);
  addTv(east, eastTp, "Beta", 6);  // 8: deleted, so no longer a channel
  VRX_DeleteChannel(8, 0);
  ASSERT_EQ(VRX_GetChannelCount(), 9);

  const auto groups = duplicates::findDuplicates();
  // The TV list (slots 0 1 3 4 5 6 7), then the radio list (slot 2).
  EXPECT_EQ(Slots(groups), (std::vector<std::string>{"S 1 5", "N 1 2", "N 6 7"}));
  ASSERT_EQ(groups.size(), 3u);
  const auto& beta = groups[1].channels;
  EXPECT_EQ(beta[0].tv, true);
  EXPECT_EQ(beta[0].number, 2);
  EXPECT_EQ(beta[1].tv, false);
  EXPECT_EQ(beta[1].number, 1);
  EXPECT_EQ(beta[1].name, "Beta");
  EXPECT_EQ(beta[1].satellite, "East");
  EXPECT_EQ(groups[2].channels[1].number, 7);

  EXPECT_EQ(duplicates::slotsBeyondFirst(), (std::vector<int32_t>{5, 7, 2}));
  for (const int32_t ch : duplicates::slotsBeyondFirst()) VRX_DeleteChannel(ch, 0);
  EXPECT_TRUE(duplicates::findDuplicates().empty());
  EXPECT_EQ(dblists::rowSlots(ListKind::Tv), (std::vector<int32_t>{0, 1, 3, 4, 6}));
}

TEST_F(DuplicatesTest, NamesAreTheirLatin1Bytes) {
  addTv(east, eastTp, "Caf\xE9", 1);
  addTv(east, eastTp2, "Caf\xE9", 2);
  addTv(east, eastTp2, "Cafe", 3);
  addTv(east, eastTp2, "CAF\xC9", 4);
  const auto groups = duplicates::findDuplicates();
  EXPECT_EQ(Slots(groups), std::vector<std::string>{"N 0 1"});
  EXPECT_EQ(groups.at(0).channels.at(0).name, "Caf\xE9");
}

TEST_F(DuplicatesTest, AnEmptyDatabaseAndOneWithoutChannelTable) {
  EXPECT_TRUE(duplicates::findDuplicates().empty());
  state().channels.reset();
  EXPECT_TRUE(duplicates::findDuplicates().empty());
  EXPECT_TRUE(duplicates::slotsBeyondFirst().empty());
}

// The search over the real lists, against a plain pairwise reading of the
// engine's lists: every pair of rows compared through the engine's getters.
struct Reference {
  struct Row {
    int32_t slot;
    int number;
  };
  std::vector<Row> rows;

  Reference() {
    for (const ListKind kind : {ListKind::Tv, ListKind::Radio}) {
      int number = 0;
      for (const int32_t slot : dblists::rowSlots(kind)) rows.push_back({slot, ++number});
    }
  }

  static bool sameService(int32_t a, int32_t b) {
    return VRX_GetChannelServiceId(a) != kUnmatchedServiceId &&
           VRX_GetChannelTransponder(a) == VRX_GetChannelTransponder(b) &&
           VRX_GetChannelServiceId(a) == VRX_GetChannelServiceId(b);
  }
  static bool sameName(int32_t a, int32_t b) {
    return !VRX_GetChannelName(a).empty() && VRX_GetChannelSatellite(a) == VRX_GetChannelSatellite(b) &&
           VRX_GetChannelName(a) == VRX_GetChannelName(b);
  }

  std::vector<std::string> groups() const {
    std::vector<std::pair<std::pair<size_t, int>, std::string>> found;
    for (const int kind : {0, 1}) {
      std::vector<bool> placed(rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        if (placed[i]) continue;
        std::string line = kind == 0 ? "S" : "N";
        int members = 0;
        for (size_t j = i; j < rows.size(); ++j) {
          const bool same =
              j == i || (kind == 0 ? sameService(rows[i].slot, rows[j].slot) : sameName(rows[i].slot, rows[j].slot));
          if (!same) continue;
          placed[j] = true;
          line += " " + std::to_string(rows[j].slot);
          ++members;
        }
        if (members > 1) found.push_back({{i, kind}, line});
      }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& entry : found) out.push_back(entry.second);
    return out;
  }
};

struct RealList {
  const char* file;
  size_t serviceGroups;
  size_t nameGroups;
  size_t deleted;
};

// The import merges a record into the channel with its transponder and
// service id, so no list leaves a service group. The names are cut to 19
// characters: the Astra list's 21 "Sky Sport Bundeslig" feeds and 28 "."
// make most of its groups; 15 channels without a name are in none.
const RealList kRealLists[] = {
    {test::kSdxAstra103, 0, 29, 74},
    {test::kSdxAstra105, 0, 10, 28},
    {test::kSdxTurksat103, 0, 10, 13},
};

TEST(DuplicatesOfRealLists, MatchAPairwiseReadingAndKeepingTheFirstLeavesNone) {
  for (const RealList& list : kRealLists) {
    SCOPED_TRACE(list.file);
    const std::string path = test::sdxSample(list.file);
    if (path.empty()) GTEST_SKIP() << "the shared SatCoDx lists are not beside the checkout";
    resetEngineState();
    DatabaseFile document;
    document.newDatabase();
    sdx::importList(testsupport::readBytes(path));

    const auto groups = duplicates::findDuplicates();
    const Reference reference;
    EXPECT_EQ(Slots(groups), reference.groups());
    size_t service = 0, name = 0;
    for (const auto& group : groups) {
      (group.reason == Reason::SameService ? service : name) += 1;
      for (const auto& channel : group.channels) {
        const auto row = std::find_if(reference.rows.begin(), reference.rows.end(),
                                      [&](const Reference::Row& r) { return r.slot == channel.slot; });
        ASSERT_NE(row, reference.rows.end());
        EXPECT_EQ(channel.number, row->number);
        EXPECT_EQ(channel.tv, VRX_IsTvChannel(channel.slot) != 0);
        EXPECT_EQ(channel.satellite, VRX_GetSatelliteName(VRX_GetChannelSatellite(channel.slot)));
      }
    }
    EXPECT_EQ(service, list.serviceGroups);
    EXPECT_EQ(name, list.nameGroups);

    // What each channel deleted was, read before it goes.
    struct Gone {
      int32_t transponder, serviceId, satellite;
      std::string name;
    };
    std::vector<Gone> gone;
    const std::vector<int32_t> doomed = duplicates::slotsBeyondFirst();
    EXPECT_EQ(doomed.size(), list.deleted);
    for (const int32_t ch : doomed)
      gone.push_back({VRX_GetChannelTransponder(ch), VRX_GetChannelServiceId(ch), VRX_GetChannelSatellite(ch),
                      VRX_GetChannelName(ch)});
    for (const int32_t ch : doomed) VRX_DeleteChannel(ch, 0);
    EXPECT_TRUE(duplicates::findDuplicates().empty());
    // Every channel deleted has its like among those that stay.
    for (const Gone& g : gone) {
      bool kept = false;
      for (const auto& row : Reference().rows) {
        const int32_t ch = row.slot;
        kept = kept ||
               (g.serviceId != kUnmatchedServiceId && g.transponder == VRX_GetChannelTransponder(ch) &&
                g.serviceId == VRX_GetChannelServiceId(ch)) ||
               (!g.name.empty() && g.satellite == VRX_GetChannelSatellite(ch) && g.name == VRX_GetChannelName(ch));
      }
      EXPECT_TRUE(kept) << g.name;
    }
  }
}

}  // namespace

}  // namespace vrx
