// The database's printed lists: which sections there are, in which order,
// and what a row shows, from a small database built through the engine.
#include "db_engine/channel_report.h"

#include <gtest/gtest.h>

#include "db_engine/test_support/engine_fixture.h"

namespace vrx {
namespace {

using common::report::Row;
using common::report::Section;

class ChannelReportTest : public test::WestEastTest {};

std::vector<std::string> headings(const common::report::ChannelReport& report) {
  std::vector<std::string> out;
  for (const Section& section : report.sections) out.push_back(section.heading);
  return out;
}

TEST_F(ChannelReportTest, ListsInReceiverOrderThenTheGroupsThatHoldChannels) {
  // A name of the longest the receiver stores, with a Latin-1 letter.
  const std::string longest = "Caf\xE9 " + std::string(kChannelNameChars - 5, 'W');
  const int32_t tv = addTv(east, eastTp, longest.c_str(), 6);
  ASSERT_GE(tv, 0);
  const int32_t longSlot = VRX_GetLastChannel();
  VRX_SetChannelLock(0, 1);
  VRX_SetChannelSkip(0, 1);
  VRX_SetChannelScrambled(1, 1);
  // TV group 2 ("Sport") holds two channels, radio group 1 (no name) one;
  // the other groups stay empty and are left out.
  ASSERT_EQ(VRX_RenameFavouriteGroup(kFavouriteKindTv, 1, "Sport"), 0);
  ASSERT_EQ(VRX_SetChannelFavourites(longSlot, 1 << 1), 0);
  ASSERT_EQ(VRX_SetChannelFavourites(0, 1 << 1), 0);
  ASSERT_EQ(VRX_SetChannelFavourites(4, 1 << 0), 0);
  ASSERT_EQ(VRX_RenameFavouriteGroup(kFavouriteKindRadio, 0, ""), 0);

  const auto report = channelReport("west.bin", "2026-01-02");
  EXPECT_EQ(report.title, "west.bin");
  EXPECT_EQ(report.date, "2026-01-02");
  EXPECT_EQ(report.counts, "4 TV channels, 2 radio channels, 2 favourite groups");
  EXPECT_EQ(headings(report), (std::vector<std::string>{"TV channels", "Radio channels", "TV favourites 2: Sport",
                                                        "Radio favourites 1"}));

  const std::vector<Row> tvRows = {
      {"1", "TvWest", "West", "11000 H", "1", "Lock, Skip"},
      {"2", "TvEast", "East", "12000 H", "2", "Scrambled"},
      {"3", "TvEast2", "East", "12000 H", "3", ""},
      {"4", "Caf\u00E9 WWWWWWWWWWWWWW", "East", "12000 H", "6", ""},
  };
  EXPECT_EQ(report.sections[0].rows, tvRows);
  const std::vector<Row> radioRows = {{"1", "RadioEast", "East", "12000 H", "4", ""},
                                      {"2", "RadioWest", "West", "11000 H", "5", ""}};
  EXPECT_EQ(report.sections[1].rows, radioRows);
  // A group's rows keep the list's numbers and order.
  EXPECT_EQ(report.sections[2].rows, (std::vector<Row>{tvRows[0], tvRows[3]}));
  EXPECT_EQ(report.sections[3].rows, (std::vector<Row>{radioRows[1]}));
}

TEST_F(ChannelReportTest, AnEmptyDatabaseStillHasBothLists) {
  resetEngineState();
  test::blankDatabase();
  const auto report = channelReport(common::report::baseName(""), "2026-01-02");
  EXPECT_EQ(report.title, "Untitled");
  EXPECT_EQ(report.counts, "0 TV channels, 0 radio channels, 0 favourite groups");
  EXPECT_EQ(headings(report), (std::vector<std::string>{"TV channels", "Radio channels"}));
}

}  // namespace
}  // namespace vrx
