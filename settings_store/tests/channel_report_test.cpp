// The settings file's printed lists: the TV and radio channels in the
// store's order with the numbers the lists show, then each group that
// holds channels.
#include "settings_store/channel_report.h"

#include <gtest/gtest.h>

#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/tests/store_fixture.h"
#include "settings_store/transponder_item.h"

namespace settings {
namespace {

using common::report::Row;

class SettingsReportTest : public testing::StoreTest {};

TEST_F(SettingsReportTest, TvAndRadioInStoreOrderThenTheGroupsThatHoldChannels) {
  auto* west = store.AddSatellite("West");
  auto* tp = AddTransponder(west, 11000, 27500, 1, 2);
  const struct {
    const char* name;
    uint8_t type;
    bool locked, encrypted;
  } channels[] = {{"Caf\xE9 TV", 0, true, false}, {"Jazz", 1, false, true}, {"News", 0, true, true}};
  int sid = 10;
  for (const auto& c : channels) {
    TChannelItem* ch = AddChannel(c.name, tp, c.type);
    ch->ServiceId = sid++;
    ch->Locked = c.locked;
    ch->Encrypted = c.encrypted;
  }
  TGroupItem* evening = store.AddGroup("Ev\xE9ning", GroupUser);
  evening->AppendChannel(store.GetChannel(2), false);
  evening->AppendChannel(store.GetChannel(1), false);
  store.AddGroup("Empty", GroupUser);

  const auto report = ChannelReport(store, "home.tcd", "2026-01-02");
  EXPECT_EQ(report.title, "home.tcd");
  EXPECT_EQ(report.counts, "2 TV channels, 1 radio channel, 1 favourite group");
  ASSERT_EQ(report.sections.size(), 3u);
  EXPECT_EQ(report.sections[0].heading, "TV channels");
  EXPECT_EQ(report.sections[1].heading, "Radio channels");
  EXPECT_EQ(report.sections[2].heading, "Group: Ev\u00E9ning");
  const Row tv1{"1", "Caf\u00E9 TV", "West", "11000 H", "10", "Lock"};
  const Row radio{"2", "Jazz", "West", "11000 H", "11", "Encrypted"};
  const Row tv2{"3", "News", "West", "11000 H", "12", "Lock, Encrypted"};
  EXPECT_EQ(report.sections[0].rows, (std::vector<Row>{tv1, tv2}));
  EXPECT_EQ(report.sections[1].rows, (std::vector<Row>{radio}));
  // A group keeps its own order and the numbers of the channel list.
  EXPECT_EQ(report.sections[2].rows, (std::vector<Row>{tv2, radio}));
}

}  // namespace
}  // namespace settings
