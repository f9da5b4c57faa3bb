// The database put into a reference's order, the reference read from each
// kind of file the way the editor and the tool read it.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/test_support/test_support.h"
#include "db_engine/channel_csv.h"
#include "db_engine/channel_order.h"
#include "db_engine/database_lists.h"
#include "db_engine/engine_snapshot.h"
#include "db_engine/sdx_import.h"
#include "db_engine/test_support/engine_fixture.h"
#include "order_reference/reference_file.h"

namespace {

using vrx::dblists::ListKind;

// Collects channel names in the row order the list shows, so a test can compare a whole list's
// order at once.
std::vector<std::string> names(ListKind kind) {
  std::vector<std::string> out;
  for (const int32_t ch : vrx::dblists::rowSlots(kind)) out.push_back(vrx::VRX_GetChannelName(ch));
  return out;
}

// Reverses the TV list and the radio list, each in the slots it holds.
void reverseLists() {
  // Starts from the identity map target[i] = i, so slots in neither list keep their channel.
  std::vector<int32_t> target(static_cast<size_t>(vrx::VRX_GetChannelCount()));
  for (size_t i = 0; i < target.size(); ++i) target[i] = int32_t(i);
  for (const auto kind : {ListKind::Tv, ListKind::Radio}) {
    const auto slots = vrx::dblists::rowSlots(kind);
    // For a list in slots {0, 1, 4} this sets target[0] = 4, target[1] = 1 and target[4] = 0: the
    // list is reversed within its own slots, and its middle item stays.
    for (size_t i = 0; i < slots.size(); ++i) target[size_t(slots[i])] = slots[slots.size() - 1 - i];
  }
  vrx::channel_order::moveChannelsTo(target);
}

// EXPECT rather than ASSERT lets a failed read log its error and give an empty Reference, so the
// test goes on and fails on the results.
common::order::Reference referenceOf(const std::string& path) {
  const auto read = order_reference::read(path);
  EXPECT_TRUE(read.ok()) << read.error;
  return read.reference.value_or(common::order::Reference{});
}

class DatabaseOrderTest : public vrx::test::WestEastTest {
 protected:
  testsupport::TempDir dir;
};

TEST_F(DatabaseOrderTest, ADatabaseReferenceGivesBackItsOrderAndItsBytes) {
  const auto image = vrx::test::savedImage();
  testsupport::writeBytes(dir.file("reference.bin"), image);
  // Reversing the three-channel TV list and the two-channel radio list moves four channels, as the
  // middle TV channel keeps its slot.
  reverseLists();
  ASSERT_EQ(names(ListKind::Tv), (std::vector<std::string>{"TvEast2", "TvEast", "TvWest"}));

  // Reading the reference goes through the engine's tables; the document
  // must come out of it as it went in.
  const auto before = vrx::takeSnapshot();
  const auto reference = referenceOf(dir.file("reference.bin"));
  // Comparing snapshots taken before and after the read fails the test if reading the reference
  // left the engine's tables changed.
  EXPECT_TRUE(vrx::takeSnapshot() == before);
  EXPECT_TRUE(reference.carriesFavourites);

  const auto outcome = vrx::channel_order::apply(reference, false);
  // All five channels match by key and four move back; byte equality with the first image below
  // shows that the order, and nothing else, was restored.
  EXPECT_EQ(outcome.byKey, 5);
  EXPECT_EQ(outcome.byName, 0);
  EXPECT_EQ(outcome.unmatched, 0);
  EXPECT_EQ(outcome.moved, 4);
  EXPECT_EQ(names(ListKind::Tv), (std::vector<std::string>{"TvWest", "TvEast", "TvEast2"}));
  EXPECT_EQ(names(ListKind::Radio), (std::vector<std::string>{"RadioEast", "RadioWest"}));
  EXPECT_TRUE(vrx::test::savedImage() == image);
}

TEST_F(DatabaseOrderTest, ChannelsTheReferenceLacksFollowInTheirOrderAndNamesMatchOnTheirSatellite) {
  // The reference: TvEast2, TvWest under another service id (a fresh list's
  // channel), the radio channels, and before them all a channel named as
  // TvEast on another satellite. TvEast itself is not there.
  common::order::Reference reference;
  reference.entries = vrx::channel_order::entries();
  ASSERT_EQ(reference.entries.size(), 5u);
  // Builds the reference TvEast2, then TvWest renamed "TVWEST" under service id 77, then the radio
  // channels, and puts in front a copy of TvEast renamed "tveast" at orbit 130; the original
  // TvEast entry is erased.
  std::swap(reference.entries[0], reference.entries[2]);
  reference.entries[2].serviceId = 77;
  reference.entries[2].name = "TVWEST";
  common::order::Entry elsewhere = reference.entries[1];
  reference.entries.erase(reference.entries.begin() + 1);
  elsewhere.name = "tveast";
  elsewhere.orbit = 130;
  reference.entries.insert(reference.entries.begin(), elsewhere);

  // TvEast matches nothing and follows the matched TV channels, giving TvEast2, TvWest, TvEast.
  const auto outcome = vrx::channel_order::apply(reference, false);
  EXPECT_EQ(outcome.byKey, 3) << "TvEast2 and the two radio channels";
  EXPECT_EQ(outcome.byName, 1) << "TvWest by its name in another letter case; TvEast's is on another satellite";
  EXPECT_EQ(outcome.unmatched, 1);
  EXPECT_EQ(names(ListKind::Tv), (std::vector<std::string>{"TvEast2", "TvWest", "TvEast"}));
}

TEST_F(DatabaseOrderTest, FavouritesComeFromTheReferenceWhenAsked) {
  // Group 0 is Sport and group 1 is Kids; as the comments below show, the favourites mask has one
  // bit per group, bit 0 for group 0.
  ASSERT_EQ(vrx::VRX_RenameFavouriteGroup(vrx::kFavouriteKindTv, 0, "Sport"), 0);
  ASSERT_EQ(vrx::VRX_RenameFavouriteGroup(vrx::kFavouriteKindTv, 1, "Kids"), 0);
  ASSERT_EQ(vrx::VRX_SetChannelFavourites(1, 0b01), 0);  // TvEast in Sport
  ASSERT_EQ(vrx::VRX_SetChannelFavourites(0, 0b10), 0);  // TvWest in Kids
  vrx::VRX_SetChannelLock(1, 1);
  vrx::VRX_SetChannelSkip(2, 1);
  testsupport::writeBytes(dir.file("reference.bin"), vrx::test::savedImage());
  // The reference carries TvEast in Sport and locked, TvWest in Kids, and TvEast2 skipped.
  const auto reference = referenceOf(dir.file("reference.bin"));

  // The document names its groups otherwise and has no Kids.
  SetUp();
  ASSERT_EQ(vrx::VRX_RenameFavouriteGroup(vrx::kFavouriteKindTv, 0, "News"), 0);
  ASSERT_EQ(vrx::VRX_RenameFavouriteGroup(vrx::kFavouriteKindTv, 3, "Sport"), 0);
  ASSERT_EQ(vrx::VRX_SetChannelFavourites(2, 0b01), 0);  // TvEast2 in News
  const auto unasked = vrx::test::savedImage();
  // With favourites not asked for, neither flags nor groups change and the saved bytes stay equal.
  EXPECT_EQ(vrx::channel_order::apply(reference, false).changed, 0);
  EXPECT_TRUE(vrx::test::savedImage() == unasked) << "flags and groups are left alone unless asked";

  const auto outcome = vrx::channel_order::apply(reference, true);
  EXPECT_EQ(outcome.changed, 2) << "TvEast joins Sport and is locked; TvEast2 leaves News and is skipped";
  EXPECT_EQ(outcome.groupsMissing, 1) << "Kids";
  // 0b1000 is bit 3: groups are matched by name, so the reference's Sport in group 0 lands in the
  // document's Sport in group 3.
  EXPECT_EQ(vrx::VRX_GetChannelFavourites(1), 0b1000);
  EXPECT_EQ(vrx::VRX_GetChannelFavourites(2), 0);
  // The document has no group named Kids, so TvWest joins nothing and that group is counted in
  // groupsMissing.
  EXPECT_EQ(vrx::VRX_GetChannelFavourites(0), 0);
  EXPECT_TRUE(vrx::VRX_IsChannelLocked(1));
  EXPECT_TRUE(vrx::VRX_IsChannelSkipped(2));
  EXPECT_FALSE(vrx::VRX_IsChannelLocked(0));
}

TEST_F(DatabaseOrderTest, AnExportedTableGivesBackItsOrderAndAnUnchangedOneChangesNothing) {
  const auto image = vrx::test::savedImage();
  // The table is exported from the unchanged document, so applying it first must match all five
  // channels, move none and keep the same bytes.
  testsupport::writeText(dir.file("reference.csv"), vrx::channel_csv::exportText());
  const auto unchanged = vrx::channel_order::apply(referenceOf(dir.file("reference.csv")), false);
  EXPECT_EQ(unchanged.byKey, 5);
  EXPECT_EQ(unchanged.moved, 0);
  EXPECT_TRUE(vrx::test::savedImage() == image);

  reverseLists();
  const auto reference = order_reference::read(dir.file("reference.csv"));
  ASSERT_TRUE(reference.ok()) << reference.error;
  EXPECT_EQ(reference.kind, order_reference::Kind::DatabaseTable);
  // readTable never sets carriesFavourites, so a table reference reports it as false.
  EXPECT_FALSE(reference.reference->carriesFavourites);
  EXPECT_EQ(vrx::channel_order::apply(*reference.reference, false).moved, 4);
  EXPECT_TRUE(vrx::test::savedImage() == image);
}

TEST(DatabaseOrderRealLists, ASatCoDxListGivesBackItsOrderRadioIncluded) {
  // Each list is imported into a fresh database and then read back as its own reference, so every
  // channel, radio included, must match by key.
  for (const char* file : {vrx::test::kSdxAstra103, vrx::test::kSdxAstra105, vrx::test::kSdxTurksat103}) {
    SCOPED_TRACE(file);
    const std::string path = vrx::test::sdxSample(file);
    // GTEST_SKIP returns from the whole test, so the files after a missing one are skipped too.
    if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout (" << file << ")";
    vrx::resetEngineState();
    vrx::resetServiceList();
    vrx::test::newDatabase();
    // MPEG-1 radio is accepted so that the radio list is not empty, as the ASSERT below requires.
    vrx::sdx::importList(testsupport::readBytes(path), {}, {.acceptMpeg1Radio = true});
    const auto tv = names(ListKind::Tv), radio = names(ListKind::Radio);
    ASSERT_GT(radio.size(), 0u);
    const auto image = vrx::test::savedImage();
    reverseLists();
    ASSERT_NE(names(ListKind::Tv), tv);

    const auto read = order_reference::read(path);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.kind, order_reference::Kind::SatCoDx);
    const auto outcome = vrx::channel_order::apply(*read.reference, false);
    EXPECT_EQ(outcome.unmatched, 0);
    EXPECT_EQ(size_t(outcome.byKey), tv.size() + radio.size());
    EXPECT_EQ(names(ListKind::Tv), tv);
    EXPECT_EQ(names(ListKind::Radio), radio);
    EXPECT_TRUE(vrx::test::savedImage() == image);
  }
}

TEST(DatabaseOrderRealLists, AFullDatabaseAgainstItselfComesBackWhole) {
  vrx::resetEngineState();
  vrx::resetServiceList();
  ASSERT_TRUE(vrx::test::fullDatabase());
  const auto image = vrx::test::savedImage();
  common::order::Reference reference;
  // The entries are taken before reverseLists, so they hold the original order.
  reference.entries = vrx::channel_order::entries();
  reverseLists();
  const auto outcome = vrx::channel_order::apply(reference, false);
  EXPECT_EQ(outcome.unmatched, 0);
  EXPECT_TRUE(vrx::test::savedImage() == image);
}

TEST_F(DatabaseOrderTest, BadReferencesNameTheFileAndTheReason) {
  struct Case {
    const char* file;
    std::string content;
    std::string error;
  };
  const std::string heading = "Slot,No.,Name,Satellite,Orbit,Frequency,Polarisation,Service id\r\n";
  const Case cases[] = {
      {"notes.txt", "just some text\n", "is not a database (.bin), a SatCoDx list"},
      {"short.bin", "too short", ".bin: "},
      {"quote.csv", heading + "0,1,\"Open,East,19.2 E,12000,H,2\r\n", "line 2"},
      {"columns.csv", heading + "0,1,TvWest,West,30.0 W,11000,H\r\n", "line 2"},
      {"latin.csv", heading + "0,1,TvWest,West,30.0 W,11000,H,1\r\n1,2,\xE2\x82\xAC TV,East,19.2 E,12000,H,2\r\n",
       "line 3: the name \"\xE2\x82\xAC TV\" holds a character the receiver cannot store"},
      {"orbit.csv", heading + "0,1,TvWest,West,west,11000,H,1\r\n", "line 2: Orbit"},
      {"heading.csv", "Slot,Name\r\n0,TvWest\r\n", "line 1: the heading needs"},
      {"none.sdx", "SATCODX103 nothing usable\n", "holds no channel this receiver can take"},
      {"damaged.tcd", "not a settings file", "damaged.tcd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::writeText(dir.file(c.file), c.content);
    const auto read = order_reference::read(dir.file(c.file));
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    // rfind from position 0 checks that the error starts with the file's path.
    EXPECT_EQ(read.error.rfind(dir.file(c.file), 0), 0u) << read.error;
  }
  // A file that does not exist is only checked to name the file somewhere, since read passes the
  // reading error through without the path prefix.
  const auto missing = order_reference::read(dir.file("missing.bin"));
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("missing.bin"), std::string::npos);
}

}  // namespace
