/*
 * Tests how DatabaseFile moves the engine's working tables (transponders, satellites, networks,
 * favourites and channels) to and from a file of exactly kFileSize bytes. Each test starts from a
 * reset engine and gets a database from newDatabase or open. It then changes the shared state
 * through VRX_ calls or raw record fields. Finally it either saves through saveAndRead and checks
 * bytes at the table offsets, or reopens the file and compares a Tables snapshot taken before.
 * Failed opens and saves are judged by their result, the tables they leave untouched and the path
 * the document keeps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "db_engine/database_file.h"
#include "db_engine/database_lists.h"
#include "common/test_support/test_support.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_records.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

// Every saved file is this size (256 KiB). A file one byte shorter is refused, and bytes past this
// size are reported in notes().ignoredBytes.
constexpr size_t kFileSize = 262144;
// File offsets of the satellite table and the channel table. The tests index satellite records in
// 32-byte steps, and channel slot 0 starts right at kChannelsAt.
constexpr size_t kSatellitesAt = 0x8000;
constexpr size_t kChannelsAt = 0x10000;

// Copies size bytes starting at offset. No bound check is made, so callers keep offset + size
// within bytes.
std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
  return {bytes.begin() + offset, bytes.begin() + offset + size};
}

// A copy of the working tables, to compare databases before and after a file
// round trip.
struct Tables {
  std::vector<uint8_t> transponders, satellites, networks, favourites, channels;
  int satelliteCount, transponderCount, channelCount, networkCount;

  // Takes both the raw table bytes and the counts the engine derives from them, so an equal
  // snapshot shows the data came back and is read the same way. Channels are copied for the whole
  // kChannelRegionBytes block, not just the counted slots.
  static Tables current() {
    auto& s = vrx::state();
    Tables t;
    t.transponders.assign(s.transponders.begin(), s.transponders.end());
    t.satellites.assign(s.satellites.begin(), s.satellites.end());
    t.networks.assign(s.networks.begin(), s.networks.end());
    t.favourites.assign(s.favourites.begin(), s.favourites.end());
    t.channels.assign(s.channels.get(), s.channels.get() + vrx::kChannelRegionBytes);
    t.satelliteCount = VRX_GetSatelliteCount(0);
    t.transponderCount = VRX_GetTransponderCount();
    t.channelCount = VRX_GetChannelCount();
    t.networkCount = VRX_GetNetworkCount();
    return t;
  }
  // Compares every table and count member by member, so any differing byte or count makes the
  // snapshots unequal.
  bool operator==(const Tables&) const = default;
};

class DatabaseFileTest : public testing::Test {
 protected:
  // Engine state is shared across the process, so each test resets it before building its own
  // database.
  void SetUp() override { vrx::resetEngineState(); }

  // Saves the engine's database and reads the file back.
  std::vector<uint8_t> saveAndRead(DatabaseFile& document, const std::string& name = "db.bin") {
    // EXPECT rather than ASSERT: the file is still read after a failed save, and the test then
    // fails on its own byte or size checks.
    const auto result = document.save(dir.file(name));
    EXPECT_TRUE(result.ok) << result.error;
    return testsupport::readBytes(dir.file(name));
  }

  // A scratch directory per test; file(name) gives the full path that path() is later compared
  // against.
  testsupport::TempDir dir;
};

TEST_F(DatabaseFileTest, NewDatabaseHoldsTheBuiltInTablesAndNoChannels) {
  DatabaseFile document;
  document.newDatabase();
  EXPECT_EQ(VRX_GetSatelliteCount(0), 81);
  EXPECT_EQ(VRX_GetSatelliteName(99), "?");  // SMATV lies outside the count
  EXPECT_EQ(VRX_GetTransponderCount(), 985);
  EXPECT_EQ(VRX_GetChannelCount(), 0);
  EXPECT_EQ(VRX_GetNetworkCount(), 1);
  EXPECT_EQ(VRX_GetNetworkName(0), "None");
  // A new database has no path until it is saved or opened.
  EXPECT_EQ(document.path(), "");
}

TEST_F(DatabaseFileTest, NewDatabaseSurvivesSaveAndReopenByteForByte) {
  DatabaseFile document;
  document.newDatabase();
  const Tables before = Tables::current();
  const auto file = saveAndRead(document);
  // The file size does not depend on how full the tables are: even a database with no channels
  // fills the whole 262144 bytes.
  EXPECT_EQ(file.size(), kFileSize);

  DatabaseFile reopened;
  ASSERT_TRUE(reopened.open(dir.file("db.bin")).ok);
  EXPECT_TRUE(Tables::current() == before);
  // Saving the reopened database must give the same bytes again, so load followed by save changes
  // nothing in this file.
  EXPECT_EQ(saveAndRead(reopened, "again.bin"), file);
}

// The receiver finds its special satellite by slot: a new database must carry
// it in slot 99 of the file, valid, whatever the satellite count.
TEST_F(DatabaseFileTest, NewDatabaseFileHoldsSmatvInSatelliteSlot99) {
  DatabaseFile document;
  document.newDatabase();
  const auto file = saveAndRead(document);
  // Slot 99 starts at 0x8000 + 99 * 32 = 0x8C60, even though the built-in count is only 81.
  const size_t sat = kSatellitesAt + 99 * 32;
  // The name is read as a NUL-terminated string from the first byte of the record.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + sat)), "SMATV");
  EXPECT_EQ(file[sat + 15] & 0x80, 0x80);  // valid
}

TEST_F(DatabaseFileTest, FileFormKeepsFieldsInTheReceiversOrder) {
  DatabaseFile document;
  document.newDatabase();
  // Slot 13 of the built-in list sits at 19.2 E with 9750 / 10600 MHz.
  ASSERT_EQ(VRX_GetSatelliteOrbit(13), 192);
  // A channel record whose only flags are tv, locked and in_use.
  auto& s = vrx::state();
  // Slot 0 is zeroed first, so the record holds only the fields set below.
  uint8_t* ch = s.channel(0);
  std::fill(ch, ch + vrx::kChRecSize, 0);
  vrx::setField(ch, vrx::ch_rec::tv, 1);
  vrx::setField(ch, vrx::ch_rec::locked, 1);
  vrx::setField(ch, vrx::ch_rec::inUse, 1);
  vrx::setField(ch, vrx::ch_rec::videoPid, 0x1FFF);
  vrx::setField(ch, vrx::ch_rec::serviceType, 1);

  const auto file = saveAndRead(document);
  // Slot 13 starts at 0x8000 + 13 * 32 = 0x81A0.
  const size_t sat = kSatellitesAt + 13 * 32;
  // These raw byte checks catch a field stored in the wrong byte order, which a save-and-reopen
  // round trip could hide because both directions would agree.
  EXPECT_THAT(slice(file, sat + 12, 2), testing::ElementsAre(0x00, 0xC0));
  EXPECT_THAT(slice(file, sat + 22, 4), testing::ElementsAre(0x4C, 0x2C, 0x52, 0xD0));
  // Byte 20 of channel 0 carries the flags. 0x70 is the three flags set above, of which 0x20 is
  // in_use, as the next test shows.
  EXPECT_EQ(file[kChannelsAt + 20], 0x70);
  // Bytes 26 and 27 hold the video PID together with the service type, in the receiver's order.
  EXPECT_THAT(slice(file, kChannelsAt + 26, 2), testing::ElementsAre(0xFF, 0xF9));
}

TEST_F(DatabaseFileTest, SaveWritesTheTablesAsTheyAreWithoutValidating) {
  DatabaseFile document;
  document.newDatabase();
  // A committed table would lose this satellite (low LO below 4000 MHz) and
  // the deleted channel would stay deleted; the file keeps both as they are.
  vrx::setField(vrx::state().satellite(13), vrx::sat_rec::lnbSet1.lowFrequency, 0);
  // Adds a channel on satellite 13, transponder 0. A negative return would mean it was not added.
  ASSERT_GE(VRX_AddChannel(13, 0, "Deleted", 101, 102, 101, 1, 7, 0, 0, "", 1), 0);
  // Deletion only clears in_use and leaves the name in slot 0; the checks below rely on that.
  ASSERT_EQ(VRX_DeleteChannel(0, 0xFF), 0);
  const auto file = saveAndRead(document);
  const size_t sat = kSatellitesAt + 13 * 32;
  // The satellite keeps its name and valid bit even though its low LO is now 0, because save does
  // no commit.
  EXPECT_EQ(std::string(file.begin() + sat, file.begin() + sat + 6), "Astra1");
  EXPECT_EQ(file[sat + 15] & 0x80, 0x80);  // valid
  EXPECT_EQ(std::string(file.begin() + kChannelsAt, file.begin() + kChannelsAt + 7), "Deleted");
  EXPECT_EQ(file[kChannelsAt + 20] & 0x20, 0);  // in_use clear
}

TEST_F(DatabaseFileTest, ErasedFileOpensAsDefaultsWithDefaultServices) {
  // An image of all 0xFF bytes carries no database marks.
  testsupport::writeBytes(dir.file("erased.bin"), std::vector<uint8_t>(kFileSize, 0xFF));
  DatabaseFile document;
  ASSERT_TRUE(document.open(dir.file("erased.bin")).ok);
  // The repaired database differs from newDatabase (81 satellites, 985 transponders, no channels).
  // It also gets default services: 33 channels, split 11 TV and 22 radio below.
  EXPECT_EQ(VRX_GetSatelliteCount(0), 84);
  EXPECT_EQ(VRX_GetTransponderCount(), 990);
  EXPECT_EQ(VRX_GetChannelCount(), 33);
  EXPECT_EQ(vrx::dblists::rows(vrx::dblists::ListKind::Tv).size(), 11u);
  EXPECT_EQ(vrx::dblists::rows(vrx::dblists::ListKind::Radio).size(), 22u);

  // The repaired database with its channels round-trips through a file.
  const Tables repaired = Tables::current();
  const auto file = saveAndRead(document);
  DatabaseFile reopened;
  ASSERT_TRUE(reopened.open(dir.file("db.bin")).ok);
  EXPECT_TRUE(Tables::current() == repaired);
  EXPECT_EQ(saveAndRead(reopened, "again.bin"), file);
}

// The caller is told when an image without database marks was replaced, so
// that it can warn its user; a database of its own is never reported.
TEST_F(DatabaseFileTest, OpenTellsWhetherTheImageWasReplacedByTheFactoryDatabase) {
  DatabaseFile document;
  document.newDatabase();
  const auto good = saveAndRead(document, "good.bin");
  std::vector<uint8_t> random(kFileSize);
  std::mt19937 rng(7);
  // A fixed seed gives the same random image every run; only the low byte of each draw is kept.
  for (auto& b : random) b = uint8_t(rng());
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool repaired;
  } cases[] = {
      {"zeros", std::vector<uint8_t>(kFileSize, 0x00), true},
      {"erased", std::vector<uint8_t>(kFileSize, 0xFF), true},
      {"random", random, true},
      {"saved", good, false},
  };
  for (const auto& c : cases) {
    testsupport::writeBytes(dir.file(c.name), c.bytes);
    // Each case opens from a freshly reset engine, so an earlier case's tables cannot affect what
    // counts as repaired.
    vrx::resetEngineState();
    DatabaseFile opened;
    ASSERT_TRUE(opened.open(dir.file(c.name)).ok) << c.name;
    EXPECT_EQ(opened.notes().repaired, c.repaired) << c.name;
    // Every case is exactly kFileSize bytes, so nothing is left over.
    EXPECT_EQ(opened.notes().ignoredBytes, 0u) << c.name;
  }
}

TEST_F(DatabaseFileTest, NetworkNamesAndAFullFavouriteListSurviveSaveAndReopen) {
  DatabaseFile document;
  document.newDatabase();
  // Network slot 0 is "None" in a new database, so the first added name lands in slot 1 and the
  // second in slot 2.
  ASSERT_EQ(VRX_FindOrAddNetwork("Sky Deutschland"), 1);
  ASSERT_EQ(VRX_FindOrAddNetwork("ORF"), 2);
  // Fills 248 channels with distinct service ids 1..248. Each one carries the second network's
  // name, which must survive the reopen.
  for (int sid = 1; sid <= 248; ++sid) {
    ASSERT_GE(VRX_AddChannel(13, 0, ("Channel " + std::to_string(sid)).c_str(), 100 + sid, 200 + sid, 100 + sid, 1,
                             sid, 0, 0, "ORF", 1),
              0);
  }
  // Mask 0x01 is group 0. Adding slots from 247 down to 0 makes the group's entry order differ
  // from slot order, so the check below sees the stored order and not a re-sort.
  for (int ch = 247; ch >= 0; --ch) ASSERT_EQ(VRX_SetChannelFavourites(ch, 0x01), 0);
  const Tables before = Tables::current();
  saveAndRead(document);

  vrx::resetEngineState();
  DatabaseFile reopened;
  ASSERT_TRUE(reopened.open(dir.file("db.bin")).ok);
  EXPECT_EQ(VRX_GetNetworkName(1), "Sky Deutschland");
  EXPECT_EQ(VRX_GetNetworkName(2), "ORF");
  // Kind 1 is the TV favourites, as in the lists tests, where (1, 2) names TV group 2.
  const uint8_t* group = VRX_GetFavouriteGroup(1, 0);
  // Entries keep the order channels joined the group: entry 0 holds channel 247 and entry 247
  // holds channel 0.
  for (int i = 0; i < 248; ++i) EXPECT_EQ(vrx::getField(group, vrx::fav_rec::entry(i)), uint32_t(247 - i)) << i;
  EXPECT_TRUE(Tables::current() == before);
}

TEST_F(DatabaseFileTest, ShortFileIsRefusedAndNothingIsLoaded) {
  DatabaseFile document;
  document.newDatabase();
  // This save sets the document path to good.bin, which the failed open must leave in place.
  ASSERT_TRUE(document.save(dir.file("good.bin")).ok);
  // An unsaved change that the refused open must not overwrite.
  ASSERT_GE(VRX_AddChannel(13, 0, "Kept", 101, 102, 101, 1, 7, 0, 0, "", 1), 0);
  const Tables before = Tables::current();

  auto shortFile = testsupport::readBytes(dir.file("good.bin"));
  // One byte short gives 262143 bytes, the figure the error text must quote.
  shortFile.resize(kFileSize - 1);
  testsupport::writeBytes(dir.file("short.bin"), shortFile);
  const auto result = document.open(dir.file("short.bin"));
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, testing::HasSubstr(dir.file("short.bin")));
  EXPECT_THAT(result.error, testing::HasSubstr("262143 bytes"));
  EXPECT_TRUE(Tables::current() == before);
  EXPECT_EQ(document.path(), dir.file("good.bin"));
  // Opening never writes: the short file stays exactly as it was.
  EXPECT_EQ(testsupport::readBytes(dir.file("short.bin")), shortFile);
}

TEST_F(DatabaseFileTest, LongerFileContributesItsFirstDatabaseBytes) {
  DatabaseFile document;
  document.newDatabase();
  auto file = saveAndRead(document);
  const Tables before = Tables::current();
  // 4096 zero bytes are appended after a valid image; only the first kFileSize bytes are loaded.
  file.insert(file.end(), 4096, 0x00);
  testsupport::writeBytes(dir.file("long.bin"), file);
  vrx::resetEngineState();
  ASSERT_TRUE(document.open(dir.file("long.bin")).ok);
  EXPECT_TRUE(Tables::current() == before);
  EXPECT_EQ(document.notes().ignoredBytes, 4096u);
  // The first kFileSize bytes carry a valid database, so nothing is replaced even with the extra
  // bytes.
  EXPECT_FALSE(document.notes().repaired);
}

TEST_F(DatabaseFileTest, MissingFileIsReportedWithItsPathAndReason) {
  DatabaseFile document;
  const auto result = document.open(dir.file("absent.bin"));
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, testing::HasSubstr(dir.file("absent.bin")));
  // The reason is the system's own message for a missing file.
  EXPECT_THAT(result.error, testing::HasSubstr("No such file"));
  // A failed open leaves the document without a path.
  EXPECT_EQ(document.path(), "");
}

TEST_F(DatabaseFileTest, FailedSaveReportsTheErrorAndKeepsTheOldFile) {
  DatabaseFile document;
  document.newDatabase();
  // A directory stands where the file should go: the rename fails at the end.
  std::filesystem::create_directory(dir.file("taken.bin"));
  const auto result = document.save(dir.file("taken.bin"));
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, testing::HasSubstr(dir.file("taken.bin")));
  // The failed save leaves the directory in place rather than replacing it.
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken.bin")));
  // A failed save does not take on the new path.
  EXPECT_EQ(document.path(), "");

  // A save into a missing folder fails before anything is written.
  EXPECT_FALSE(document.save(dir.file("missing/db.bin")).ok);
  // Nothing but the directory is left behind: no temporary files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(DatabaseFileTest, DocumentKeepsTheFullPathOfItsLastLoadOrSave) {
  DatabaseFile document;
  document.newDatabase();
  const auto cwd = std::filesystem::current_path();
  // The working directory changes so the relative name resolves inside dir. It is restored before
  // the ASSERT, so a failure cannot leave the process in dir.
  std::filesystem::current_path(dir.path());
  const bool saved = document.save("relative.bin").ok;
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(saved);
  // The path is kept in absolute form, not as the relative name that was passed.
  EXPECT_EQ(document.path(), dir.file("relative.bin"));

  document.newDatabase();
  // Neither newDatabase nor the static resetDatabase clears the path of the last save.
  EXPECT_EQ(document.path(), dir.file("relative.bin"));
  DatabaseFile::resetDatabase();
  EXPECT_EQ(document.path(), dir.file("relative.bin"));
}

TEST_F(DatabaseFileTest, ResetDatabaseReturnsToTheNewDatabase) {
  DatabaseFile document;
  document.newDatabase();
  const Tables fresh = Tables::current();
  // The channel brings a new network name with it; together with the added satellite, this gives
  // resetDatabase a channel, a network and a satellite to undo.
  ASSERT_GE(VRX_AddChannel(13, 0, "Gone", 101, 102, 101, 1, 7, 0, 0, "Extra", 1), 0);
  ASSERT_EQ(VRX_AddSatellite(900, "Extra"), 0);
  DatabaseFile::resetDatabase();
  // Every table and count matches the fresh database, so the added channel, network and satellite
  // are all gone.
  EXPECT_TRUE(Tables::current() == fresh);
}

}  // namespace

}  // namespace vrx
