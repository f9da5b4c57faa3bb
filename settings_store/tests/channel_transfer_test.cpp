// Channels read for the clipboard and added from it: satellites and
// transponders found or made, duplicates skipped, groups filed.
#include "settings_store/channel_transfer.h"

#include <gtest/gtest.h>

#include "common/test_support/channel_sample.h"
#include "settings_store/tests/store_fixture.h"

namespace settings::testing {
namespace {

using common::channels::Channel;

Channel Pasted(const std::string& name, int serviceId) { return testsupport::AstraChannel(name, serviceId); }

class ChannelTransferTest : public StoreTest {
 protected:
  // "Astra" at 19.2E with 11778 H and the channel of service id 1 there.
  void SetUp() override {
    TSatelliteItem* sat = store.AddSatellite("Astra");
    sat->Longitude = 192;
    sat->EastWest = 1;
    TChannelItem* ch = AddChannel("existing", AddTransponder(sat, 11778, 27500, 1));
    ch->ServiceId = 1;
    store.AddChannelToGroups(ch);
  }
};

TEST_F(ChannelTransferTest, ReadsAChannelWithItsSatelliteAndTransponder) {
  TSatelliteItem* west = store.AddSatellite("Hispasat");
  west->Longitude = 300;  // 30.0W
  TChannelItem* ch = AddChannel("Radio \xE9", AddTransponder(west, 12015, 27500, 0), 1);
  ch->ServiceId = 77;
  ch->AudioPid = 200;
  ch->Locked = 1;
  ch->Encrypted = 1;
  Channel expected;
  expected.name = "Radio \xE9";
  expected.satelliteName = "Hispasat";
  expected.orbit = 3300;
  expected.frequency = 12015000;
  expected.symbolRate = 27500;
  expected.serviceId = 77;
  expected.audioPid = 200;
  expected.tv = false;
  expected.locked = true;
  expected.scrambled = true;
  EXPECT_EQ(ChannelForTransfer(*ch), expected);

  // In another store the channel comes back the same, its satellite west.
  TSatelliteStore other;
  const ChannelPaste paste = AddTransferredChannels(other, {expected});
  ASSERT_EQ(paste.count.added, 1);
  EXPECT_EQ(ChannelForTransfer(*paste.channels[0]), expected);
  EXPECT_EQ(other.GetSatellite(0)->Longitude, 300);
  EXPECT_EQ(other.GetSatellite(0)->EastWest, 0);
}

struct PlaceCase {
  const char* what;
  Channel channel;
  int satellites;    // after the paste
  int transponders;  // of the pasted channel's satellite, after the paste
  bool added;
};

TEST_F(ChannelTransferTest, FindsOrMakesSatelliteAndTransponderAndSkipsDuplicates) {
  Channel byName = Pasted("by name", 2);
  byName.orbit.reset();
  Channel otherOrbitSameName = Pasted("orbit unknown here", 2);
  otherOrbitSameName.orbit = 130;
  Channel missing = Pasted("new satellite", 2);
  missing.orbit = 130;
  missing.satelliteName = "Hot Bird";
  Channel otherPolarisation = Pasted("vertical", 1);
  otherPolarisation.horizontal = false;
  Channel database = Pasted("database kHz", 3);
  database.frequency = 11777800;  // rounds to the store's whole MHz
  const PlaceCase cases[] = {
      {"existing satellite and transponder", Pasted("new", 2), 1, 1, true},
      {"satellite found by name without an orbit", byName, 1, 1, true},
      {"satellite found by name when no orbit matches", otherOrbitSameName, 1, 1, true},
      {"missing satellite and transponder made", missing, 2, 1, true},
      {"same service id on another polarisation", otherPolarisation, 1, 2, true},
      {"kHz rounded to the transponder's MHz", database, 1, 1, true},
      {"same transponder and service id", Pasted("duplicate", 1), 1, 1, false},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    store.Clear();
    SetUp();
    const ChannelPaste paste = AddTransferredChannels(store, {c.channel});
    EXPECT_EQ(paste.count.added, c.added ? 1 : 0);
    EXPECT_EQ(paste.count.skipped, c.added ? 0 : 1);
    EXPECT_EQ(store.SatelliteCount(), c.satellites);
    EXPECT_EQ(store.ChannelCount(), c.added ? 2 : 1);
    ASSERT_EQ(paste.channels.size(), 1u);
    const TChannelItem* ch = paste.channels[0];
    EXPECT_EQ(ch->Name, c.added ? c.channel.name : "existing");
    EXPECT_EQ(ch->Transponder->Satellite->TransponderCount(), c.transponders);
    EXPECT_EQ(ch->Transponder->Polarization, c.channel.horizontal ? 1 : 0);
    // Filed under TV like a channel added by hand, once.
    EXPECT_EQ(ChannelNames(store.GetGroup(1)), (c.added ? std::vector<std::string>{"existing", ch->Name}
                                                         : std::vector<std::string>{"existing"}));
    // What the database has and the store lacks is dropped; the store's own
    // fields take their defaults.
    EXPECT_EQ(ch->PmtPid, 0);
  }
}

TEST_F(ChannelTransferTest, FullTableRefusesAndThePasteGoesOn) {
  for (int i = 1; i < TSatelliteStore::MaxSatellites; ++i) store.AddSatellite("S" + std::to_string(i));
  Channel tooMany = Pasted("no room", 5);
  tooMany.orbit = 130;
  tooMany.satelliteName = "Hot Bird";
  const ChannelPaste paste = AddTransferredChannels(store, {tooMany, Pasted("fits", 6)});
  EXPECT_EQ(paste.count.refused, 1);
  EXPECT_EQ(paste.count.added, 1);
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"existing", "fits"}));
}

}  // namespace
}  // namespace settings::testing
