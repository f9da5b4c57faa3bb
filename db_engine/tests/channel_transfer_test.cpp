// Channels read for the clipboard and added from it: satellites and
// transponders found or made, duplicates skipped, the new channels placed.
#include "db_engine/channel_transfer.h"

#include <gtest/gtest.h>

#include "common/test_support/channel_sample.h"
#include "db_engine/test_support/engine_fixture.h"

namespace vrx {

namespace {

using common::channels::Channel;
using vrx::test::BlankEngineTest;

// The tests below expect this sample channel to find the seeded Astra satellite at 19.2 E and its
// 11778 H transponder, with the name and service id given.
Channel Pasted(const std::string& name, int serviceId) { return testsupport::AstraChannel(name, serviceId); }

class ChannelTransferTest : public BlankEngineTest {};

TEST_F(ChannelTransferTest, ReadsAChannelWithItsSatelliteAndTransponder) {
  const int sat = addSatellite(130, "Hot Bird");
  const int tp = addTransponder(sat, 12111000, 0, 29900);
  // Video PID 0x1FFF with service type 0 stores a radio channel; polarisation 0 reads back as
  // vertical, and scrambled 1 with CA mask 0x0300 is kept as both flags.
  ASSERT_GE(VRX_AddChannel(sat, tp, "Radio \xE9", 0x1FFF, 200, 201, 0, 77, 1, 0x0300, "Net", 1), 0);
  const int32_t ch = VRX_GetLastChannel();
  VRX_SetChannelLock(ch, 1);
  // channelOfSlot gathers the record's fields together with its satellite's name and orbit.
  const Channel c = transfer::channelOfSlot(ch);
  EXPECT_EQ(c.name, "Radio \xE9");
  EXPECT_EQ(c.satelliteName, "Hot Bird");
  EXPECT_EQ(c.orbit, 130);
  EXPECT_EQ(c.frequency, 12111000);
  EXPECT_FALSE(c.horizontal);
  EXPECT_EQ(c.symbolRate, 29900);
  EXPECT_EQ(c.serviceId, 77);
  EXPECT_EQ(c.videoPid, 0x1FFF);
  EXPECT_EQ(c.audioPid, 200);
  EXPECT_EQ(c.pcrPid, 201);
  EXPECT_FALSE(c.tv);
  EXPECT_TRUE(c.locked);
  EXPECT_TRUE(c.scrambled);
  EXPECT_EQ(c.casMask, 0x0300);
  EXPECT_EQ(c.network, "Net");
  // Read back in another database, the channel is the same.
  resetEngineState();
  test::blankDatabase();
  ASSERT_EQ(transfer::addChannels({c}).count.added, 1);
  EXPECT_EQ(transfer::channelOfSlot(VRX_GetLastChannel()), c);
}

// One paste and the counts the database must show after it.
struct PlaceCase {
  const char* what;
  Channel channel;
  int satellites;    // after the paste
  int transponders;  // of the pasted channel's satellite's, after the paste
  bool added;
};

// The database holds "Astra" at 19.2E with 11778 H and the channel of
// service id 1 there.
TEST_F(ChannelTransferTest, FindsOrMakesSatelliteAndTransponderAndSkipsDuplicates) {
  Channel byName = Pasted("by name", 2);
  // Without an orbit, the satellite can only be found by its name.
  byName.orbit.reset();
  Channel otherOrbit = Pasted("new satellite", 2);
  // Orbit 130 with another name has no satellite to match, so one is made with it.
  otherOrbit.orbit = 130;
  otherOrbit.satelliteName = "Hot Bird";
  Channel nearFrequency = Pasted("within tolerance", 3);
  // 11779000 is 1000 kHz from the stored 11778000 and is still taken as the same transponder.
  nearFrequency.frequency = 11779000;
  Channel otherPolarisation = Pasted("vertical", 1);
  // Service id 1 on the vertical side is another transponder, so it is no duplicate of the
  // existing channel.
  otherPolarisation.horizontal = false;
  const PlaceCase cases[] = {
      {"existing satellite and transponder", Pasted("new", 2), 1, 1, true},
      {"satellite found by name without an orbit", byName, 1, 1, true},
      {"missing satellite made with its transponder", otherOrbit, 2, 2, true},
      {"transponder matched within tolerance", nearFrequency, 1, 1, true},
      {"same service id on another polarisation", otherPolarisation, 1, 2, true},
      {"same transponder and service id", Pasted("duplicate", 1), 1, 1, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from its own database, so the counts do not add up across cases.
    resetEngineState();
    test::blankDatabase();
    const int sat = addSatellite(192, "Astra");
    addTv(sat, addTransponder(sat, 11778000), "existing", 1);
    const int channels = VRX_GetChannelCount();

    const transfer::AddOutcome outcome = transfer::addChannels({c.channel});
    EXPECT_EQ(outcome.count.added, c.added ? 1 : 0);
    EXPECT_EQ(outcome.count.skipped, c.added ? 0 : 1);
    EXPECT_EQ(VRX_GetSatelliteCount(0), c.satellites);
    EXPECT_EQ(VRX_GetChannelCount(), channels + (c.added ? 1 : 0));
    // A skipped paste adds no slot, so only its counts are checked.
    if (!c.added) continue;
    const int32_t ch = outcome.addedSlots.at(0);
    EXPECT_EQ(VRX_GetChannelName(ch), c.channel.name);
    EXPECT_EQ(VRX_GetSatelliteName(VRX_GetChannelSatellite(ch)), c.channel.satelliteName);
    int transponders = 0;
    for (int tp = 0; tp < VRX_GetTransponderCount(); ++tp)
      if (VRX_GetTransponderSatellite(tp) == VRX_GetChannelSatellite(ch)) ++transponders;
    EXPECT_EQ(transponders, c.transponders);
    // What the other editor does not have takes the database's defaults.
    EXPECT_EQ(VRX_GetChannelCas(ch), 0);
    EXPECT_EQ(VRX_GetNetworkName(VRX_GetChannelNetwork(ch)), defaults::kDefaultNetworkName);
  }
}

// Three old channels take slots 0 to 2; "old1 again" repeats service id 1 on the same transponder
// and is skipped.
TEST_F(ChannelTransferTest, NewChannelsStandTogetherBeforeTheGivenSlot) {
  const int sat = addSatellite(192, "Astra");
  const int tp = addTransponder(sat, 11778000);
  for (int sid : {1, 2, 3}) addTv(sat, tp, ("old" + std::to_string(sid)).c_str(), sid);
  const transfer::AddOutcome outcome =
      transfer::addChannels({Pasted("new1", 10), Pasted("old1 again", 1), Pasted("new2", 11)}, 1);
  EXPECT_EQ(outcome.count.added, 2);
  EXPECT_EQ(outcome.count.skipped, 1);
  EXPECT_EQ(outcome.addedSlots, (std::vector<int32_t>{1, 2}));
  std::vector<std::string> names;
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch) names.push_back(VRX_GetChannelName(ch));
  EXPECT_EQ(names, (std::vector<std::string>{"old1", "new1", "new2", "old2", "old3"}));
}

}  // namespace

}  // namespace vrx
