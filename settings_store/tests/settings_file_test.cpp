/*
 * Tests the binary settings file that a satellite store saves and loads: a little-endian header,
 * then counted sections of satellites, transponders, channels and groups, where later records
 * refer to earlier ones by position. FileBuilder assembles such files by hand, and the fixture
 * loads them from disk (Load), decodes them from memory (Decode) or saves the store and reads the
 * bytes back (Saved). The tests pin the byte layout and record sizes, check that a save followed
 * by a load gives the same bytes, and cover how refused records, bad group members, truncation,
 * negative counts and trailing bytes are reported. The last tests cover open and save failures,
 * where a failed save must keep the previous file and leave no temporary file.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "settings_store/settings_file.h"
#include "settings_store/tests/store_fixture.h"
#include "common/test_support/failing_writes.h"
#include "common/test_support/test_support.h"

namespace settings::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds file content piece by piece, little-endian.
class FileBuilder {
 public:
  // Appends v as four bytes, low byte first; casting to uint32_t keeps the shift well defined for
  // negatives, so -1 becomes FF FF FF FF and 0x01020304 becomes 04 03 02 01.
  FileBuilder& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return *this;
  }
  FileBuilder& Byte(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  FileBuilder& Text(const std::string& s) {
    // A string is its byte count as an I32 followed by the raw characters with no terminator, so
    // "All" takes 4 + 3 = 7 bytes.
    I32(int32_t(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  FileBuilder& Satellite(const std::string& name) {
    // A whole satellite record with fixed values: name, a byte, two I32, a byte, five I32 and a
    // closing byte, 35 bytes plus the name, which is the 51 bytes a 16-character name adds in
    // RecordSizesGrowWithNamesAndMembers.
    Text(name).Byte(1).I32(1).I32(2).Byte(1).I32(3).I32(4).I32(10600).I32(9750).I32(192).Byte(1);
    return *this;
  }
  FileBuilder& Transponder(int32_t satPosition, int32_t frequency) {
    // Five I32 fields, 20 bytes; the first is the satellite's position in the file's satellite
    // section.
    return I32(satPosition).I32(1).I32(3).I32(frequency).I32(27500);
  }
  FileBuilder& Channel(int32_t tpPosition, const std::string& name, uint8_t serviceType) {
    // Transponder position, name, six I32 fields numbered 1 to 6 (the fifth reads back as PmtPid),
    // then the service type byte (1 marks radio in these tests) and five zero flag bytes: 38 bytes
    // plus the name.
    I32(tpPosition).Text(name).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6);
    return Byte(serviceType).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0);
  }
  FileBuilder& Group(const std::string& name, int32_t kind, std::vector<int32_t> members) {
    // Name, kind and member count, then each member as a channel position; the kinds used here are
    // 0 All, 1 TV, 2 Radio, 3 for a satellite's group and 4 for a user group.
    Text(name).I32(kind).I32(int32_t(members.size()));
    for (int32_t m : members) I32(m);
    return *this;
  }
  // The three fixed groups with the given members.
  FileBuilder& FixedGroups(std::vector<int32_t> tv = {}, std::vector<int32_t> radio = {}) {
    // A cleared store keeps All, TV and Radio at positions 0 to 2, and records of kinds up to 2
    // bind to the group at their own position, so these must come first.
    return Group("All", 0, {}).Group("TV", 1, tv).Group("Radio", 2, radio);
  }
  const Bytes& Get() const { return bytes_; }

 private:
  Bytes bytes_;
};

// StoreTest supplies the store, the collected messages and the item helpers used below.
class SettingsFileTest : public StoreTest {
 protected:
  // Loads `content` into a cleared store; returns the damage reported, if any.
  std::string Load(const Bytes& content) {
    // Clearing first means the assertions see only what this file added, since reading adds to
    // whatever the store already holds.
    store.Clear();
    testsupport::writeBytes(path, content);
    try {
      store.LoadFromFile(path);
    } catch (const SettingsFileError& e) {
      // Damage comes back as the exception text, which callers search for "is damaged" and for the
      // path.
      return e.what();
    }
    return "";
  }
  // The same without the disk, for many small variations.
  std::string Decode(const Bytes& content) {
    store.Clear();
    try {
      // Same decoding without writing a file, so the 300 truncations of SampleFile need no disk
      // writes.
      DecodeSettings(store, content, path);
    } catch (const SettingsFileError& e) {
      return e.what();
    }
    return "";
  }
  Bytes Saved() {
    // Goes through the real save path, then returns exactly the bytes on disk.
    store.SaveToFile(path);
    return testsupport::readBytes(path);
  }

  testsupport::TempDir dir;
  // dir is declared before path, so it is constructed first and path can be made inside it;
  // reversing the two members would call file() on an unbuilt TempDir.
  std::string path = dir.file("settings.tcd");
};

// Header 1, three zero counts, group count 3, then All, TV and Radio without members: 20 + 15 + 14
// + 17 = 66 bytes.
const Bytes ClearedStoreFile = {
    0x01, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0x03, 0, 0, 0,
    0x03, 0, 0, 0, 'A', 'l', 'l', 0, 0, 0, 0, 0, 0, 0, 0,
    0x02, 0, 0, 0, 'T', 'V', 0x01, 0, 0, 0, 0, 0, 0, 0,
    0x05, 0, 0, 0, 'R', 'a', 'd', 'i', 'o', 0x02, 0, 0, 0, 0, 0, 0, 0,
};

TEST_F(SettingsFileTest, ClearedStoreSavesTheSixtySixByteFile) {
  store.Clear();
  ASSERT_EQ(ClearedStoreFile.size(), 66u);
  EXPECT_EQ(Saved(), ClearedStoreFile);

  // A store that was never cleared writes the same bytes except for a header of 0, whereas Clear
  // sets it to 1.
  TSatelliteStore fresh;
  fresh.SaveToFile(path);
  Bytes freshBytes = ClearedStoreFile;
  freshBytes[0] = 0;
  EXPECT_EQ(testsupport::readBytes(path), freshBytes);

  // Reading back binds the three fixed groups instead of adding three more.
  EXPECT_EQ(Load(ClearedStoreFile), "");
  EXPECT_EQ(store.Header, 1);
  EXPECT_EQ(store.GroupCount(), 3);
  EXPECT_EQ(store.GetGroup(2)->Name, "Radio");
  EXPECT_EQ(store.GetGroup(2)->ChannelCount(), 0);
}

TEST_F(SettingsFileTest, RecordsHaveTheirByteLayout) {
  // Every field gets a distinct value so a swapped or misplaced field changes the bytes;
  // DiseqcPort -1 checks the signed encoding.
  store.Header = 0x01020304;
  TSatelliteItem* sat = store.AddSatellite("Sat");
  sat->UseFlag = 1;
  sat->LnbType = 0x11;
  sat->MotorMode = 0x12;
  sat->Tone22k = 1;
  sat->DiseqcPort = -1;
  sat->MotorPosition = 0x14;
  sat->LnbFreqHigh = 10600;
  sat->LnbFreqLow = 9750;
  sat->Longitude = 192;
  sat->EastWest = 1;
  TTransponderItem* tp = AddTransponder(sat, 11778, 27500, 1, 5);
  TChannelItem* ch = AddChannel("Ch", tp, 1);
  ch->ServiceId = 0x21;
  ch->VideoPid = 0x22;
  ch->AudioPid = 0x23;
  ch->PcrPid = 0x24;
  ch->PmtPid = 0x25;
  ch->AgeLimit = 0x26;
  ch->Locked = 1;
  ch->ReservedByte = 0x5A;
  store.GetGroup(2)->AppendChannel(ch, true);
  TGroupItem* user = store.AddGroup("Fav", GroupUser);
  // Appending with false keeps the duplicates, so Fav lists member 0 three times.
  for (int i = 0; i < 3; ++i) user->AppendChannel(ch, false);

  // Locked and Encrypted each appear twice in the channel's six bytes, before and after
  // ReservedByte 0x5A; TheLastTwoFlagBytesWinOverTheBlockCopies shows which copy reading uses.
  const Bytes expected =
      FileBuilder()
          .I32(0x01020304)
          .I32(1).Text("Sat").Byte(1).I32(0x11).I32(0x12).Byte(1).I32(-1).I32(0x14).I32(10600).I32(9750).I32(192).Byte(1)
          .I32(1).I32(0).I32(1).I32(5).I32(11778).I32(27500)
          .I32(1).I32(0).Text("Ch").I32(0x21).I32(0x22).I32(0x23).I32(0x24).I32(0x25).I32(0x26)
          .Byte(1).Byte(1).Byte(0).Byte(0x5A).Byte(1).Byte(0)
          .I32(4).Group("All", 0, {}).Group("TV", 1, {}).Group("Radio", 2, {0}).Group("Fav", 4, {0, 0, 0})
          .Get();
  EXPECT_EQ(Saved(), expected);
}

TEST_F(SettingsFileTest, RecordSizesGrowWithNamesAndMembers) {
  const std::string name16 = "ABCDEFGHIJKLMNOP";
  // base is what the store writes before the additions, so each step checks only the growth: 35 +
  // 16 for the satellite, 20 for the transponder, 38 + 16 for the channel and 4 + 5 + 8 + 3 × 4 =
  // 29 for the group.
  const size_t base = Saved().size();
  TSatelliteItem* sat = store.AddSatellite(name16);
  EXPECT_EQ(Saved().size(), base + 51);
  TTransponderItem* tp = store.AddTransponder(sat);
  EXPECT_EQ(Saved().size(), base + 51 + 20);
  TChannelItem* ch = store.AddChannel(name16, tp);
  EXPECT_EQ(Saved().size(), base + 51 + 20 + 54);
  TGroupItem* group = store.AddGroup("Five5", GroupUser);
  for (int i = 0; i < 3; ++i) group->AppendChannel(ch, false);
  EXPECT_EQ(Saved().size(), base + 51 + 20 + 54 + 29);
}

TEST_F(SettingsFileTest, TranspondersAreWrittenInCreationOrder) {
  TSatelliteItem* a = store.AddSatellite("A");
  TSatelliteItem* b = store.AddSatellite("B");
  for (int i = 0; i < 3; ++i) {
    AddTransponder(a, 100 + i);
    AddTransponder(b, 200 + i);
  }
  const Bytes file = Saved();
  // Header and satellite count take 8 bytes, the two one-letter satellites 36 each, then the
  // transponder count: the first transponder starts at 8 + 72 + 4 = 84.
  const size_t transponders = 4 + 4 + 2 * 36 + 4;
  // Each transponder is 20 bytes and starts with its satellite position, so its low byte
  // alternates 0, 1, 0 because A and B got theirs alternately and no grouping by satellite
  // happens.
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(file[transponders + 20 * i], i % 2) << "transponder " << i;
}

TEST_F(SettingsFileTest, RoundTripRebuildsItemsLinksAndUnknownBytes) {
  store.Header = 77;
  TSatelliteItem* a = store.AddSatellite("A");
  TSatelliteItem* b = store.AddSatellite("B");
  a->Longitude = 130;
  // tpB is created before tpA, so satellite B (position 1) owns transponder 0 after reading.
  TTransponderItem* tpB = AddTransponder(b, 12000);
  TTransponderItem* tpA = AddTransponder(a, 11000);
  TChannelItem* radio = AddChannel("Jazz", tpA, 1);
  radio->ReservedByte = 0xC3;
  radio->Encrypted = 1;
  TChannelItem* news = AddChannel("News", tpB);
  TChannelItem* film = AddChannel("Film", tpA);
  for (TChannelItem* ch : {news, radio, film}) store.AddChannelToGroups(ch);
  TGroupItem* fav = store.AddGroup("Fav", GroupUser);
  fav->AppendChannel(film, true);
  fav->AppendChannel(radio, true);
  store.GetGroup(0)->AppendChannel(news, true);
  // Loading these bytes and saving again must reproduce them exactly, Header 77 and ReservedByte
  // 0xC3 included.
  const Bytes first = Saved();

  ASSERT_EQ(Load(first), "");
  EXPECT_EQ(store.Header, 77);
  EXPECT_EQ(Saved(), first);
  EXPECT_EQ(store.GetSatellite(0)->Longitude, 130);
  EXPECT_EQ(store.GetSatellite(1)->Transponders(), (std::vector<TTransponderItem*>{store.GetTransponder(0)}));
  // Channels return in creation order, independent of the order they were added to groups.
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"Jazz", "News", "Film"}));
  EXPECT_EQ(store.GetChannel(1)->Satellite, store.GetSatellite(1));
  EXPECT_EQ(store.GetChannel(0)->ReservedByte, 0xC3);
  EXPECT_EQ(store.GetChannel(0)->Encrypted, 1);
  EXPECT_EQ(ChannelNames(store.FindGroup("Fav")), (std::vector<std::string>{"Film", "Jazz"}));
  EXPECT_EQ(ChannelNames(store.GetGroup(0)), (std::vector<std::string>{"News"}));
  EXPECT_EQ(ChannelNames(store.FindGroup("A")), (std::vector<std::string>{"Jazz"}));
  // Satellite groups read back link their satellites again.
  EXPECT_EQ(store.GetSatellite(0)->SatGroup, store.FindGroup("A"));
  EXPECT_EQ(store.GetSatellite(1)->SatGroup, store.FindGroup("B"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsFileTest, TheLastTwoFlagBytesWinOverTheBlockCopies) {
  FileBuilder f;
  f.I32(1).I32(1).Satellite("S").I32(1).Transponder(0, 11000).I32(1);
  // After service type 0 come the copies 1 and 1, reserved byte 9 and the last pair 0 and 1.
  f.I32(0).Text("C").I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).Byte(0).Byte(1).Byte(1).Byte(9).Byte(0).Byte(1);
  // A group count of 0 leaves the cleared store's fixed groups as they are.
  f.I32(0);
  ASSERT_EQ(Load(f.Get()), "");
  const TChannelItem* ch = store.GetChannel(0);
  EXPECT_EQ(ch->Locked, 0);
  EXPECT_EQ(ch->Encrypted, 1);
  EXPECT_EQ(ch->ReservedByte, 9);
}

TEST_F(SettingsFileTest, ARefusedSatelliteEndsItsSectionAfterItsName) {
  FileBuilder f;
  // The second satellite repeats the name "A", which is refused once that name has been read.
  f.I32(1).I32(2).Satellite("A").Text("A");
  // The rest of the refused record is read as the next sections: its zero
  // fields make empty transponder, channel and group sections.
  f.Byte(0).I32(0).I32(0).Byte(0).I32(0).I32(0).I32(0).I32(0).I32(0).Byte(0);
  ASSERT_EQ(Load(f.Get()), "");
  EXPECT_EQ(messages, (std::vector<std::string>{"a satelite name already exist"}));
  // Only the first A stays; TheReportCountsWhatWasNotRead counts the second as 1 of 2 satellites
  // not read.
  EXPECT_EQ(store.SatelliteCount(), 1);
  EXPECT_EQ(store.TransponderCount() + store.ChannelCount(), 0);
}

TEST_F(SettingsFileTest, RefusedRecordsAreReportedAndEndTheirSection) {
  struct Case {
    const char* what;
    Bytes file;
    std::vector<std::string> messages;
    int transponders, channels;
  };
  // Transponder 7 names a satellite beyond the three, channel 9 a transponder beyond the one; the
  // refusal ends the section, so the third transponder the first case declares is not read either.
  const Case cases[] = {
      {"transponder names a missing satellite",
       FileBuilder().I32(1).I32(3).Satellite("A").Satellite("B").Satellite("C")
           .I32(3).Transponder(0, 1).Transponder(7, 2).I32(0).I32(0).I32(0).I32(0).I32(0).Get(),
       {"not exist a Sat.Info of a Transponder"}, 1, 0},
      {"channel names a missing transponder",
       FileBuilder().I32(1).I32(1).Satellite("A").I32(1).Transponder(0, 1)
           .I32(2).Channel(0, "ok", 0).Channel(9, "bad", 0).Get(),
       {"List index out of bounds (9)"}, 1, 1},
  };
  for (const Case& c : cases) {
    messages.clear();
    // Only messages and counts are checked here, not Load's result.
    Load(c.file);
    EXPECT_EQ(messages, c.messages) << c.what;
    EXPECT_EQ(store.TransponderCount(), c.transponders) << c.what;
    EXPECT_EQ(store.ChannelCount(), c.channels) << c.what;
  }
}

TEST_F(SettingsFileTest, GroupMembersAreBoundByKindAndPosition) {
  FileBuilder f;
  f.I32(5).I32(1).Satellite("A").I32(1).Transponder(0, 1);
  f.I32(3).Channel(0, "tv", 0).Channel(0, "radio", 1).Channel(0, "tv2", 0);
  // TV lists channels 0, 1 and 2; Radio lists 1, 99 and 1.
  f.I32(7).FixedGroups({0, 1, 2}, {1, 99, 1});
  f.Group("Fav", 4, {2, 42, 0});
  f.Group("A", 3, {0});
  // Kinds up to 2 bind to the group at the record's own position, which a
  // cleared store does not have beyond the fixed three.
  f.Group("dropped", 1, {2, 1});
  f.Group("dropped", -3, {0});
  ASSERT_EQ(Load(f.Get()), "");

  EXPECT_EQ(store.Header, 5);
  // TV takes tv, then refuses radio with this message and ends its list, so tv2 never joins it.
  EXPECT_EQ(messages, (std::vector<std::string>{"this Channel's ServiceType is not a TV   : radio(2)"}));
  EXPECT_EQ(ChannelNames(store.GetGroup(1)), (std::vector<std::string>{"tv"}));
  // 99 names no channel and is skipped without a message, so Radio keeps both copies of radio.
  EXPECT_EQ(ChannelNames(store.GetGroup(2)), (std::vector<std::string>{"radio", "radio"}));
  // Fav skips 42 the same way, leaving tv2 then tv.
  EXPECT_EQ(ChannelNames(store.GetGroup(3)), (std::vector<std::string>{"tv2", "tv"}));
  EXPECT_EQ(ChannelNames(store.GetGroup(4)), (std::vector<std::string>{"tv"}));
  // The kind 3 record named A becomes group 4 and is linked as satellite A's group.
  EXPECT_EQ(store.GetSatellite(0)->SatGroup, store.GetGroup(4));
  // Neither dropped record adds a group or a message, so five groups remain.
  EXPECT_EQ(store.GroupCount(), 5);

  // Reading adds to the store: a radio-kind record at position 3 now lands
  // in the user group there, without the radio rule.
  testsupport::writeBytes(path, FileBuilder().I32(5).I32(0).I32(0).I32(0).I32(4).FixedGroups()
                                    .Group("x", 2, {0}).Get());
  store.LoadFromFile(path);
  EXPECT_EQ(ChannelNames(store.GetGroup(3)), (std::vector<std::string>{"tv2", "tv", "tv"}));
  EXPECT_EQ(store.GroupCount(), 5);
}

// The All group may be renamed, and its name comes back from the file; the
// names of TV and Radio in the file are ignored. A name that another group
// of the file has (one made after an earlier reading lost the rename) or
// an empty one leaves "All".
TEST_F(SettingsFileTest, TheAllGroupsNameIsReadBackWhenNoOtherGroupHasIt) {
  const struct {
    const char* allName;
    const char* tvName;
    const char* userGroup;  // nullptr: none
    std::vector<std::string> groups;
  } cases[] = {
      {"Sport", "TV", nullptr, {"Sport", "TV", "Radio"}},
      {"Sport", "Telly", "Mine", {"Sport", "TV", "Radio", "Mine"}},
      {"", "TV", nullptr, {"All", "TV", "Radio"}},
      {"TV", "TV", nullptr, {"All", "TV", "Radio"}},
      {"Mine", "TV", "Mine", {"All", "TV", "Radio", "Mine"}},
  };
  // In the fourth case the All record is named TV, which the same file's TV record has too, so All
  // stays; in the second, Telly is ignored and TV keeps its name.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.allName) + " / " + c.tvName);
    FileBuilder f;
    // No satellites, transponders or channels, then three groups, or four with a user group.
    f.I32(1).I32(0).I32(0).I32(0).I32(c.userGroup ? 4 : 3);
    f.Group(c.allName, 0, {}).Group(c.tvName, 1, {}).Group("Radio", 2, {});
    if (c.userGroup) f.Group(c.userGroup, 4, {});
    ASSERT_EQ(Load(f.Get()), "");
    std::vector<std::string> names;
    for (int g = 0; g < store.GroupCount(); ++g) names.push_back(store.GetGroup(g)->Name);
    EXPECT_EQ(names, c.groups);
    EXPECT_TRUE(messages.empty());
  }
  // And a renamed All survives a save and a load.
  store.Clear();
  store.GetGroup(0)->Name = "Everything";
  const Bytes saved = Saved();
  ASSERT_EQ(Load(saved), "");
  EXPECT_EQ(store.GetGroup(0)->Name, "Everything");
  EXPECT_EQ(Saved(), saved);
}

TEST_F(SettingsFileTest, ARefusedGroupEndsReadingWithAMessage) {
  FileBuilder f;
  // The kind 4 record named TV clashes with the fixed TV group; the refusal stops reading, so the
  // valid Next record is never added.
  f.I32(1).I32(0).I32(0).I32(0).I32(5).FixedGroups().Group("TV", 4, {}).Group("Next", 4, {});
  ASSERT_EQ(Load(f.Get()), "");
  EXPECT_EQ(messages, (std::vector<std::string>{"a group name already exist"}));
  EXPECT_EQ(store.GroupCount(), 3);
}

TEST_F(SettingsFileTest, NonPositiveCountsReadAsEmptySections) {
  ASSERT_EQ(Load(FileBuilder().I32(1).I32(0).I32(0).I32(0).I32(0).Get()), "");
  EXPECT_EQ(store.GroupCount(), 3);
  // A negative count empties its section too, and no store ever writes one:
  // the file is damaged.
  EXPECT_NE(Load(FileBuilder().I32(1).I32(0).I32(-5).I32(INT32_MIN).I32(-1).Get()).find("is damaged"),
            std::string::npos);
  // Whichever negative count stops reading, the store ends up holding only its fixed groups.
  EXPECT_EQ(store.GroupCount(), 3);
  EXPECT_EQ(store.SatelliteCount() + store.TransponderCount() + store.ChannelCount(), 0);
}

// --- damaged files

Bytes SampleFile() {
  // Alpha and Beta, one transponder each, TV channel News on Alpha, radio channel Jazz on Beta and
  // four groups: 300 bytes, with the group section starting at byte 219.
  return FileBuilder().I32(1).I32(2).Satellite("Alpha").Satellite("Beta")
      .I32(2).Transponder(0, 11000).Transponder(1, 12000)
      .I32(2).Channel(0, "News", 0).Channel(1, "Jazz", 1)
      .I32(4).FixedGroups({0}, {1}).Group("Fav", 4, {1, 0}).Get();
}

TEST_F(SettingsFileTest, EveryTruncationKeepsWhatWasReadAndReportsDamage) {
  const Bytes whole = SampleFile();
  ASSERT_EQ(Load(whole), "");
  // Every prefix from the empty file up to 299 bytes must be reported as damage that names the
  // path.
  for (size_t length = 0; length < whole.size(); ++length) {
    const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
    const std::string damage = Decode(cut);
    EXPECT_NE(damage.find("is damaged"), std::string::npos) << "length " << length;
    EXPECT_NE(damage.find(path), std::string::npos) << "length " << length;
  }
  // Cut inside the second channel's fields: the first channel stays complete.
  const size_t secondChannelFields = whole.size() - (4 + 4 + 3 + 8 + 4 + 2 + 8 + 4 + 5 + 8 + 4 + 3 + 8 + 8) - 10;
  Decode(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(secondChannelFields)));
  // Everything read before the cut stays, including Jazz with its name, although its flag bytes
  // were not read.
  EXPECT_EQ(store.SatelliteCount(), 2);
  EXPECT_EQ(store.TransponderCount(), 2);
  ASSERT_EQ(store.ChannelCount(), 2);
  EXPECT_EQ(store.GetChannel(0)->PmtPid, 5);
  EXPECT_EQ(store.GetChannel(1)->Name, "Jazz");
}

TEST_F(SettingsFileTest, LengthsBeyondTheFileEndReadingAsDamage) {
  struct Case {
    const char* what;
    Bytes file;
    int satellites, channels;
  };
  // The absurd name belongs to the second satellite, the negative one to the first; the huge
  // transponder count follows one satellite and the huge member count is the TV record's, after
  // one channel.
  const Case cases[] = {
      {"absurd name length", FileBuilder().I32(1).I32(2).Satellite("A").I32(0x7FFFFFFF).Text(std::string(40, 'x')).Get(),
       1, 0},
      {"negative name length", FileBuilder().I32(1).I32(1).I32(-4).Byte(0).Get(), 0, 0},
      {"count beyond the file", FileBuilder().I32(1).I32(1).Satellite("A").I32(0x10000000).Transponder(0, 1).Get(), 1, 0},
      {"member count beyond the file",
       FileBuilder().I32(1).I32(1).Satellite("A").I32(1).Transponder(0, 1).I32(1).Channel(0, "c", 0)
           .I32(3).Group("All", 0, {}).Text("TV").I32(1).I32(0x40000000).I32(0).Get(), 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Load(c.file).find("is damaged"), std::string::npos) << c.what;
    EXPECT_EQ(store.SatelliteCount(), c.satellites) << c.what;
    EXPECT_EQ(store.ChannelCount(), c.channels) << c.what;
    EXPECT_EQ(store.GroupCount(), 3) << c.what;
  }
}

// Content of another kind, such as a database image, must not pass as a
// settings file.
TEST_F(SettingsFileTest, NegativeCountsAndBytesAfterTheLastSectionAreDamage) {
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
    int satellites, channels;
  };
  Bytes trailing = SampleFile();
  trailing.push_back(0);
  // The trailing byte is found only after the last section, so all of SampleFile stays; the 256
  // KiB of 0xFF read a header of -1 and then a satellite count of -1, which is the first value
  // rejected.
  const Case cases[] = {
      {"negative satellite count", FileBuilder().I32(1).I32(-1).I32(0).I32(0).I32(0).Get(), "negative count -1", 0,
       0},
      {"negative channel count", FileBuilder().I32(1).I32(1).Satellite("A").I32(0).I32(-2).I32(0).Get(),
       "negative count -2", 1, 0},
      {"negative member count",
       FileBuilder().I32(1).I32(0).I32(0).I32(0).I32(3).Group("All", 0, {}).Text("TV").I32(1).I32(-1)
           .Group("Radio", 2, {}).Get(),
       "negative member count -1", 0, 0},
      {"a byte after the last section", trailing, "1 bytes follow the last section", 2, 2},
      {"an image of erased flash", Bytes(262144, 0xFF), "negative count -1", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string damage = Decode(c.file);
    EXPECT_NE(damage.find("is damaged"), std::string::npos) << c.what << ": " << damage;
    EXPECT_NE(damage.find(c.reason), std::string::npos) << c.what << ": " << damage;
    EXPECT_EQ(store.SatelliteCount(), c.satellites) << c.what;
    EXPECT_EQ(store.ChannelCount(), c.channels) << c.what;
  }
}

TEST_F(SettingsFileTest, AGroupOfAnUnknownKindIsRefusedAndReadingGoesOn) {
  // 256 and 259 have the low bytes of kinds 0 and 3, and INT32_MAX is far out of range; all are
  // refused, so the kind is judged by its full value.
  for (const int32_t kind : {5, 255, 256, 259, INT32_MAX}) {
    FileBuilder f;
    f.I32(1).I32(1).Satellite("A").I32(1).Transponder(0, 1).I32(1).Channel(0, "tv", 0);
    // The refused record takes no position: Fav, read next, becomes group 3 and its member 0 still
    // binds.
    f.I32(5).FixedGroups().Group("odd", kind, {0}).Group("Fav", 4, {0});
    messages.clear();
    ASSERT_EQ(Load(f.Get()), "") << kind;
    EXPECT_EQ(messages, (std::vector<std::string>{"the group \"odd\" has the unknown kind " + std::to_string(kind)}));
    ASSERT_EQ(store.GroupCount(), 4) << kind;
    EXPECT_EQ(store.GetGroup(3)->Name, "Fav");
    EXPECT_EQ(ChannelNames(store.GetGroup(3)), (std::vector<std::string>{"tv"}));
  }
}

TEST_F(SettingsFileTest, TheReportCountsWhatWasNotRead) {
  FileBuilder transponderLimit;
  // MaxTransponders + 1 all-zero transponders, each naming satellite 0; the expected text puts the
  // limit at 60000.
  transponderLimit.I32(1).I32(1).Satellite("A").I32(TSatelliteStore::MaxTransponders + 1);
  for (int i = 0; i <= TSatelliteStore::MaxTransponders; ++i) transponderLimit.I32(0).I32(0).I32(0).I32(0).I32(0);
  FileBuilder refusedSatellite;
  refusedSatellite.I32(1).I32(2).Satellite("A").Text("A");
  refusedSatellite.Byte(0).I32(0).I32(0).Byte(0).I32(0).I32(0).I32(0).I32(0).I32(0).Byte(0);
  FileBuilder channels;
  channels.I32(1).I32(1).Satellite("A").I32(1).Transponder(0, 1).I32(2).Channel(0, "tv", 0).Channel(0, "radio", 1);
  struct Case {
    const char* what;
    Bytes file;
    std::string notRead;
  };
  // TV reads 0, refuses 1 and drops the 0 after it; Radio reads 1 and cannot bind 7: 3 of the 5
  // listed members are not read.
  const Case cases[] = {
      {"a file read completely", SampleFile(), ""},
      {"a refused satellite", refusedSatellite.Get(), "1 of 2 satellites"},
      {"one transponder beyond the limit", transponderLimit.Get(), "1 of 60001 transponders"},
      // TV: the radio channel is refused and ends the list; Radio: 7 names
      // no channel.
      {"refused and missing members", FileBuilder(channels).I32(3).FixedGroups({0, 1, 0}, {1, 7}).Get(),
       "3 of 5 group members"},
      {"a group of an unknown kind", FileBuilder(channels).I32(4).FixedGroups().Group("odd", 9, {0}).Get(),
       "1 of 4 groups, 1 of 1 group members"},
  };
  for (const Case& c : cases) {
    store.Clear();
    // Without damage DecodeSettings returns its report instead of throwing.
    const SettingsReadReport report = DecodeSettings(store, c.file, path);
    EXPECT_EQ(report.NotReadSummary(), c.notRead) << c.what;
    EXPECT_EQ(report.Complete(), c.notRead.empty()) << c.what;
  }

  // What a store writes reads back completely, the All group's list included.
  Load(SampleFile());
  // Putting a channel into All checks that All's own member list is written and read back too.
  store.GetGroup(0)->AppendChannel(store.GetChannel(1), false);
  const Bytes saved = Saved();
  store.Clear();
  EXPECT_TRUE(DecodeSettings(store, saved, path).Complete());
}

TEST_F(SettingsFileTest, LoadAndSaveOutcomesCarryTheirKind) {
  const std::string missing = dir.file("missing.tcd");
  store.AddSatellite("dropped");
  // LoadSettingsFile clears the store even when the file cannot be opened and returns the error
  // instead of throwing, unlike LoadFromFile in the next test.
  SettingsLoadOutcome outcome = LoadSettingsFile(store, missing);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->Kind(), SettingsFileProblem::CannotOpen);
  EXPECT_EQ(outcome.error->SystemError(), ENOENT);
  // what() joins the message and the system's reason with a colon.
  EXPECT_STREQ(outcome.error->what(), ("Cannot open file " + missing + ": No such file or directory").c_str());
  EXPECT_EQ(store.SatelliteCount(), 0) << "the store is cleared first";

  const Bytes sample = SampleFile();
  // Dropping the last 3 bytes cuts into Fav's member, after both channels are complete.
  testsupport::writeBytes(path, Bytes(sample.begin(), sample.end() - 3));
  outcome = LoadSettingsFile(store, path);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->Kind(), SettingsFileProblem::Damaged);
  EXPECT_FALSE(outcome.Complete());
  EXPECT_EQ(store.ChannelCount(), 2) << "what was read stays";

  // TV lists member 7 with no channels loaded: no error, but the outcome is not complete.
  testsupport::writeBytes(path, FileBuilder().I32(1).I32(0).I32(0).I32(0).I32(3).FixedGroups({7}).Get());
  outcome = LoadSettingsFile(store, path);
  EXPECT_FALSE(outcome.error);
  EXPECT_FALSE(outcome.Complete()) << "a member naming no channel was not read";

  // A save error is returned rather than thrown.
  const auto saveError = SaveSettingsFile(store, dir.file("no/such/folder.tcd"));
  ASSERT_TRUE(saveError);
  EXPECT_EQ(saveError->Kind(), SettingsFileProblem::CannotCreate);
  EXPECT_EQ(saveError->Reason(), "No such file or directory");
}

TEST_F(SettingsFileTest, AFileThatCannotBeOpenedLeavesTheStoreAlone) {
  store.AddSatellite("kept");
  const std::string missing = dir.file("missing.tcd");
  try {
    store.LoadFromFile(missing);
    FAIL() << "no error";
  } catch (const SettingsFileError& e) {
    // Message holds the action and path; the system's reason is kept apart in Reason.
    EXPECT_EQ(e.Message(), "Cannot open file " + missing);
    EXPECT_EQ(e.Reason(), "No such file or directory");
  }
  EXPECT_EQ(store.SatelliteCount(), 1);
  // The satellite and the starting Header 0 remain, so nothing was cleared or read.
  EXPECT_EQ(store.Header, 0);
}

TEST_F(SettingsFileTest, AFailedSaveLeavesThePreviousFileUntouched) {
  store.Clear();
  store.SaveToFile(path);
  store.AddSatellite("new");
  // A folder standing in the way of the rename.
  const std::string blocked = dir.file("blocked.tcd");
  // blocked.tcd is a non-empty directory, so replacing it with the new file fails; the second
  // target fails because its folder does not exist.
  std::filesystem::create_directories(blocked + "/inside");
  for (const std::string& target : {blocked, dir.file("no/such/folder.tcd")}) {
    try {
      store.SaveToFile(target);
      ADD_FAILURE() << "no error for " << target;
    } catch (const SettingsFileError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + target);
      EXPECT_FALSE(e.Reason().empty());
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
  // path still holds the 66 bytes saved before the additions.
  EXPECT_EQ(testsupport::readBytes(path), ClearedStoreFile);
  std::vector<std::string> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) leftovers.push_back(entry.path().filename());
  // Only settings.tcd and blocked.tcd may remain, so neither failure left a temporary file.
  EXPECT_EQ(leftovers.size(), 2u) << "temporary files left behind";
}

// A save that fails at any step of the write (the store's file is well
// over 100 bytes) keeps the previous file, leaves no temporary beside it and
// gives the system's reason.
TEST_F(SettingsFileTest, ASaveFailingAtAnyStepKeepsThePreviousFileAndSaysWhy) {
  store.Clear();
  // These are the bytes every failed save below must leave at path.
  store.SaveToFile(path);
  TSatelliteItem* sat = store.AddSatellite("A satellite with a long name");
  store.AddChannelToGroups(store.AddChannel("A channel with a long name", store.AddTransponder(sat)));
  ASSERT_GT(EncodeSettings(store).size(), 100u);

  for (const auto& fault : testsupport::saveFaults()) {
    SCOPED_TRACE(std::string("failing ") + fault.what);
    testsupport::FailingWrites failing(fault.step, fault.afterBytes);
    const auto error = SaveSettingsFile(store, path);
    // A fault placed beyond where the save writes would never fire, so the save could succeed and
    // the checks below would prove nothing; this guards against that.
    EXPECT_GT(failing.failures(), 0) << "the fault was not reached";
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Kind(), SettingsFileProblem::CannotCreate);
    EXPECT_EQ(error->Message(), "Cannot create file " + path);
    // The reason reported is the one produced by the injected failure.
    EXPECT_EQ(error->Reason(), failing.reason());
    EXPECT_EQ(testsupport::readBytes(path), ClearedStoreFile);
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"settings.tcd"});
  }
}

}  // namespace
}  // namespace settings::testing
