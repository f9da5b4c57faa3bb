#include "settings_store/duplicates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings_store/tests/store_fixture.h"

namespace settings::testing {
namespace {

using common::duplicates::Reason;

// "S 0 2" for a service group of positions 0 and 2, "N ..." for a name group.
std::vector<std::string> Positions(const std::vector<DuplicateGroup>& groups) {
  std::vector<std::string> out;
  for (const auto& group : groups) {
    std::string line = group.Reason == Reason::SameService ? "S" : "N";
    for (const auto& channel : group.Channels) line += " " + std::to_string(channel.Position);
    out.push_back(line);
  }
  return out;
}

TEST_F(StoreTest, DuplicateGroupsOfASmallStore) {
  TSatelliteItem* astra = store.AddSatellite("Astra");
  TSatelliteItem* hotbird = store.AddSatellite("Hotbird");
  TTransponderItem* astra1 = AddTransponder(astra, 11778);
  TTransponderItem* astra2 = AddTransponder(astra, 12000);
  // The same values as astra1 in a record of its own: another transponder.
  TTransponderItem* astra1Again = AddTransponder(astra, 11778);
  TTransponderItem* hotbird1 = AddTransponder(hotbird, 11778);
  const struct {
    const char* name;
    TTransponderItem* transponder;
    int32_t serviceId;
  } channels[] = {
      {"ZDF", astra1, 1},        {"ZDF", hotbird1, 1},  // the name and service id on another satellite
      {"ZDF HD", astra1, 1},                            // ZDF's service
      {"Sport", astra1Again, 1},                        // ZDF's service id on another transponder record
      {"Sport", astra2, 5},                             // Sport's name on Astra
      {"ZDF", astra2, 9},                               // ZDF's name on Astra
  };
  for (const auto& c : channels) AddChannel(c.name, c.transponder)->ServiceId = c.serviceId;

  const std::vector<DuplicateGroup> groups = FindDuplicates(store);
  EXPECT_EQ(Positions(groups), (std::vector<std::string>{"S 0 2", "N 0 5", "N 3 4"}));
  ASSERT_EQ(groups.size(), 3u);
  const DuplicateChannel& last = groups[1].Channels[1];
  EXPECT_EQ(last.Number, 6);
  EXPECT_EQ(last.Name, "ZDF");
  EXPECT_EQ(last.Satellite, "Astra");

  const std::vector<TChannelItem*> doomed = ChannelsBeyondFirst(store);
  EXPECT_EQ(doomed, (std::vector<TChannelItem*>{store.GetChannel(2), store.GetChannel(4), store.GetChannel(5)}));
  store.DeleteChannels(doomed);
  EXPECT_TRUE(FindDuplicates(store).empty());
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"ZDF", "ZDF", "Sport"}));
}

TEST_F(StoreTest, NoDuplicatesInAnEmptyStore) {
  EXPECT_TRUE(FindDuplicates(store).empty());
  EXPECT_TRUE(ChannelsBeyondFirst(store).empty());
}

}  // namespace
}  // namespace settings::testing
