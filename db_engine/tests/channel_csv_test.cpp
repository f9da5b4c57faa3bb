/*
 * Tests the channel CSV export and import on the small West/East database of the fixture, on a
 * full database and on real SatCoDx lists. Sheet parses the current export into a heading and
 * rows, lets a test edit cells by column name, drop columns and reorder rows, and turns the result
 * back into CSV text for importText. expectUnchangedRoundTrip is the shared closing check:
 * exporting and then strictly importing the same text must match every channel, change nothing and
 * leave the saved image byte for byte as it was. The error tests compare that image before and
 * after each import to show that a refused file is dropped whole.
 */
#include "db_engine/channel_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/test_support/test_support.h"
#include "common/text.h"
#include "db_engine/database_lists.h"
#include "db_engine/sdx_import.h"
#include "db_engine/test_support/engine_fixture.h"
#include "db_engine/vrx_records.h"

namespace vrx {
namespace {

using common::csv::Table;

// The export as a table that a test edits like a spreadsheet.
struct Sheet {
  // heading holds the column names in exported order, and each row is a vector of fields aligned
  // with it by index.
  std::vector<std::string> heading;
  std::vector<std::vector<std::string>> rows;

  // A parse failure is only recorded with EXPECT, so the test goes on with whatever the parse
  // returned.
  static Sheet exported() {
    const Table table = common::csv::parse(channel_csv::exportText());
    EXPECT_TRUE(table.ok) << table.error;
    Sheet sheet{table.heading, {}};
    for (const auto& row : table.rows) sheet.rows.push_back(row.fields);
    return sheet;
  }
  // Finds the column by exact name; an unknown name gives heading.size(), which makes at() throw
  // std::out_of_range through vector::at instead of reading past the row.
  size_t column(const char* name) const {
    return size_t(std::find(heading.begin(), heading.end(), name) - heading.begin());
  }
  std::string& at(size_t row, const char* name) { return rows[row].at(column(name)); }
  // Returns the first row whose Name cell equals the given name; when there is none it records a
  // failure and returns 0, so the test goes on using row 0.
  size_t rowNamed(const std::string& name) const {
    for (size_t r = 0; r < rows.size(); ++r)
      if (rows[r][column("Name")] == name) return r;
    ADD_FAILURE() << "no row " << name;
    return 0;
  }
  // Removes the column from the heading and from every row at the same index, so the field counts
  // stay equal; the name must exist.
  void dropColumn(const char* name) {
    const size_t c = column(name);
    heading.erase(heading.begin() + long(c));
    for (auto& row : rows) row.erase(row.begin() + long(c));
  }
  // Writes the heading first and then each row through formatRow, so the result has the shape of
  // an export and importText reads it the same way.
  std::string text() const {
    std::string out = common::csv::formatRow(heading);
    for (const auto& row : rows) out += common::csv::formatRow(row);
    return out;
  }
};

// The channel names in the order rowSlots gives for the kind; the tests compare them with the
// expected receiver order after an import.
std::vector<std::string> listNames(dblists::ListKind kind) {
  std::vector<std::string> names;
  for (const int32_t ch : dblists::rowSlots(kind)) names.push_back(VRX_GetChannelName(ch));
  return names;
}

// Used after every successful scenario: whatever state the database is in, its own export must
// read back as a strict no-op.
void expectUnchangedRoundTrip(const char* what) {
  SCOPED_TRACE(what);
  // Snapshot of the bytes a save would write, compared at the end to show the import wrote
  // nothing.
  const std::vector<uint8_t> before = test::savedImage();
  const std::string exported = channel_csv::exportText();
  // true asks for the strict import, in which any unmatched row makes the whole import fail.
  const auto outcome = channel_csv::importText(exported, true);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // Each exported row is one TV or radio channel, so rows and matches must both equal the sum of
  // the two lists.
  const int channels =
      int(dblists::rowSlots(dblists::ListKind::Tv).size() + dblists::rowSlots(dblists::ListKind::Radio).size());
  EXPECT_EQ(outcome.rows, channels);
  EXPECT_EQ(outcome.matched, channels);
  EXPECT_EQ(outcome.changed, 0);
  EXPECT_EQ(outcome.moved, 0);
  EXPECT_EQ(outcome.missing, 0);
  EXPECT_TRUE(outcome.warnings.empty());
  EXPECT_TRUE(test::savedImage() == before) << "the database's bytes changed";
  // The export after the import must also match the text that was imported.
  EXPECT_EQ(channel_csv::exportText(), exported);
}

using ChannelCsvTest = test::WestEastTest;

// Slot 1 is locked; slot 2 gets a Latin-1 é (byte 0xE9), a comma and quotes; mask 0b101 puts slot
// 0 into favourite groups 0 and 2, so its Favourites cell holds two names joined by one '|'.
TEST_F(ChannelCsvTest, ExportsTheListsInReceiverOrderWithEveryColumn) {
  VRX_SetChannelLock(1, 1);
  VRX_SetChannelNamePids(2, "Caf\xE9, \"Bar\"", 100, 101, 100);
  VRX_SetChannelFavourites(0, 0b101);
  const std::string text = channel_csv::exportText();
  // The heading is the text up to the first CRLF.
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "Slot,No.,Name,Satellite,Orbit,Frequency,Polarisation,Symbol rate,Service id,Video PID,Audio PID,PCR "
            "PID,TV/Radio,CA systems,Network,Lock,Skip,Scrambled,Favourites");
  Sheet sheet = Sheet::exported();
  ASSERT_EQ(sheet.rows.size(), 5u);
  // Slot is the storage slot, 0 to 4, while No. counts from 1 again for each list: slots 3 and 4
  // are the radio list.
  const std::vector<std::string> slots{"0", "1", "2", "3", "4"}, numbers{"1", "2", "3", "1", "2"};
  for (size_t r = 0; r < 5; ++r) {
    EXPECT_EQ(sheet.at(r, "Slot"), slots[r]);
    EXPECT_EQ(sheet.at(r, "No."), numbers[r]);
  }
  // The Favourites cell is copied from the sheet because the group names are not set here; the
  // Lock, Skip, Scrambled and CA cells are empty when unset, and orbit 3300 prints as 30.0 W.
  EXPECT_EQ(sheet.rows[0],
            (std::vector<std::string>{"0", "1", "TvWest", "West", "30.0 W", "11000", "H", "27500", "1", "100", "101",
                                      "100", "TV", "", "None", "", "", "", sheet.at(0, "Favourites")}));
  EXPECT_EQ(std::count(sheet.at(0, "Favourites").begin(), sheet.at(0, "Favourites").end(), '|'), 1);
  EXPECT_EQ(sheet.at(1, "Lock"), "Yes");
  // The stored Latin-1 byte 0xE9 is exported as the UTF-8 pair C3 A9.
  EXPECT_EQ(sheet.at(2, "Name"), "Caf\xC3\xA9, \"Bar\"");
  EXPECT_EQ(sheet.at(2, "Orbit"), "19.2 E");
  EXPECT_EQ(sheet.at(3, "TV/Radio"), "Radio");
  EXPECT_EQ(sheet.at(3, "Video PID"), "0");
  // In the raw text the field is quoted because of its comma, and its inner quotes are doubled.
  EXPECT_NE(text.find("\"Caf\xC3\xA9, \"\"Bar\"\"\""), std::string::npos);
  expectUnchangedRoundTrip("small world");
}

TEST_F(ChannelCsvTest, AppliesNamesOrderFlagsKindAndGroups) {
  for (const bool bySlot : {true, false}) {
    SCOPED_TRACE(bySlot ? "by slot" : "by transponder and service id");
    // The fixture is set up again on each pass, so the second pass starts from the same database
    // as the first.
    SetUp();
    Sheet sheet = Sheet::exported();
    // Without the Slot column, rows are matched by transponder and service id.
    if (!bySlot) sheet.dropColumn("Slot");
    sheet.at(sheet.rowNamed("TvEast"), "Name") = "Caf\xC3\xA9";
    sheet.at(sheet.rowNamed("TvWest"), "Lock") = "yes";
    sheet.at(sheet.rowNamed("TvEast2"), "Skip") = "Yes";
    // Groups go by name, or by number where names do not tell them apart.
    ASSERT_EQ(VRX_RenameFavouriteGroup(kFavouriteKindRadio, 2, "J\xE4zz"), 0);
    // The UTF-8 name matches radio group 2, which was just renamed in Latin-1; "#5" picks a group
    // by its 1-based number, that is index 4, which gives the mask 1 << 2 | 1 << 4 = 20 checked
    // below.
    sheet.at(sheet.rowNamed("RadioWest"), "Favourites") = "J\xC3\xA4zz|#5";
    // TvEast2 goes first; RadioEast becomes a TV channel after it.
    std::swap(sheet.rows[0], sheet.rows[2]);
    sheet.at(sheet.rowNamed("RadioEast"), "TV/Radio") = "TV";

    const auto outcome = channel_csv::importText(sheet.text(), false);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.matched, 5);
    // Each of the five rows carries one edit: a name, a lock, a skip, favourites and a kind.
    EXPECT_EQ(outcome.changed, 5);
    EXPECT_EQ(outcome.missing, 0);
    EXPECT_GT(outcome.moved, 0);
    EXPECT_EQ(listNames(dblists::ListKind::Tv),
              (std::vector<std::string>{"TvEast2", "Caf\xE9", "TvWest", "RadioEast"}));
    EXPECT_EQ(listNames(dblists::ListKind::Radio), std::vector<std::string>{"RadioWest"});
    // Looks the channel up by name over all slots, because the import moves records; -1 when no
    // slot has it.
    const auto slotOf = [](const std::string& name) {
      for (int32_t ch = 0; ch < VRX_GetChannelCount(); ++ch)
        if (VRX_GetChannelName(ch) == name) return ch;
      return -1;
    };
    EXPECT_TRUE(VRX_IsChannelLocked(slotOf("TvWest")));
    EXPECT_TRUE(VRX_IsChannelSkipped(slotOf("TvEast2")));
    EXPECT_FALSE(VRX_IsChannelLocked(slotOf("TvEast2")));
    EXPECT_EQ(VRX_GetChannelFavourites(slotOf("RadioWest")), 1 << 2 | 1 << 4);
    // The group list points at the channel where it now is.
    const uint8_t* group = VRX_GetFavouriteGroup(kFavouriteKindRadio, 2);
    EXPECT_EQ(getField(group, fav_rec::entry(0)), uint32_t(slotOf("RadioWest")));
    // What was applied exports as it was given.
    expectUnchangedRoundTrip("after the edits");
  }
}

// One row is removed and the two named TV rows are swapped, showing that the order applies only to
// the rows given.
TEST_F(ChannelCsvTest, MissingRowsAreCountedAndKeepTheirPlaces) {
  Sheet sheet = Sheet::exported();
  sheet.rows.erase(sheet.rows.begin() + 1);  // TvEast
  std::swap(sheet.rows[0], sheet.rows[1]);   // TvEast2 before TvWest
  const auto outcome = channel_csv::importText(sheet.text(), false);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.matched, 4);
  EXPECT_EQ(outcome.missing, 1);
  // TvEast keeps the middle place; the named two swap around it.
  EXPECT_EQ(listNames(dblists::ListKind::Tv), (std::vector<std::string>{"TvEast2", "TvEast", "TvWest"}));
}

TEST_F(ChannelCsvTest, UnmatchedRowsWarnWithTheirLineAndStrictChangesNothing) {
  Sheet sheet = Sheet::exported();
  sheet.at(0, "Name") = "Renamed";
  auto ghost = sheet.rows[3];
  ghost[sheet.column("Slot")] = "4000";
  sheet.rows.insert(sheet.rows.begin() + 2, ghost);  // line 4
  auto twice = sheet.rows[0];
  sheet.rows.push_back(twice);  // line 8: TvWest a second time
  auto stale = sheet.rows[1];
  stale[sheet.column("Service id")] = "77";
  stale[sheet.column("Name")] = "Stale";
  sheet.rows.push_back(stale);  // line 9: TvEast's slot, another service

  const std::vector<uint8_t> before = test::savedImage();
  // The strict import reports only the first failure by line and counts the other two as "2 more".
  const auto strict = channel_csv::importText(sheet.text(), true);
  EXPECT_FALSE(strict.ok);
  EXPECT_NE(strict.error.find("line 4: no channel matches"), std::string::npos) << strict.error;
  EXPECT_NE(strict.error.find("2 more"), std::string::npos) << strict.error;
  EXPECT_TRUE(test::savedImage() == before);

  const auto lenient = channel_csv::importText(sheet.text(), false);
  ASSERT_TRUE(lenient.ok) << lenient.error;
  ASSERT_EQ(lenient.warnings.size(), 3u);
  EXPECT_EQ(lenient.warnings[0].line, 4);
  EXPECT_EQ(lenient.warnings[1].line, 8);
  EXPECT_NE(lenient.warnings[1].text.find("line 2"), std::string::npos);
  EXPECT_EQ(lenient.warnings[2].line, 9);
  EXPECT_NE(lenient.warnings[2].text.find("slot 1 holds another service (id 2)"), std::string::npos)
      << lenient.warnings[2].text;
  // Only the five original rows match; the rejected rows neither rename slot 1 nor add a channel,
  // so the count stays 5.
  EXPECT_EQ(lenient.matched, 5);
  EXPECT_EQ(VRX_GetChannelName(0), "Renamed");
  EXPECT_EQ(VRX_GetChannelName(1), "TvEast");
  EXPECT_EQ(VRX_GetChannelCount(), 5);
}

// Each case also renames row 0, so a refusal shows that even the valid earlier rows are not
// applied.
TEST_F(ChannelCsvTest, RefusesBadFilesWithTheLineAndChangesNothing) {
  const Sheet good = Sheet::exported();
  const struct {
    const char* what;
    std::function<std::string()> text;
    const char* error;
  } cases[] = {
      {"unbalanced quote",
       [&] {
         Sheet s = good;
         s.at(0, "Name") = "Renamed";
         std::string t = s.text();
         return t.insert(t.find("TvEast2"), "\"");
       },
       "line 4: a quoted field is not closed"},
      {"wrong column count",
       [&] {
         Sheet s = good;
         s.at(0, "Name") = "Renamed";
         s.rows[2].pop_back();
         return s.text();
       },
       "line 4: 18 fields where the heading has 19"},
      {"name outside Latin-1",
       [&] {
         Sheet s = good;
         s.at(0, "Name") = "Renamed";
         s.at(3, "Name") = "Euro \xE2\x82\xAC";
         return s.text();
       },
       "line 5: the name \"Euro \xE2\x82\xAC\" holds a character the receiver cannot store"},
      {"flag that is no flag",
       [&] {
         Sheet s = good;
         s.at(0, "Name") = "Renamed";
         s.at(1, "Lock") = "maybe";
         return s.text();
       },
       "line 3: Lock is \"maybe\""},
      {"unknown favourite group, found after other changes",
       [&] {
         Sheet s = good;
         s.at(0, "Name") = "Renamed";
         s.at(4, "Favourites") = "No such group";
         return s.text();
       },
       "line 6: there is no Radio favourite group \"No such group\""},
      {"no column to find channels by",
       [&] {
         // With both Slot and Service id gone there is nothing to match rows by, and the error is
         // reported on the heading line; only that prefix is checked.
         Sheet s = good;
         s.dropColumn("Slot");
         s.dropColumn("Service id");
         return s.text();
       },
       "line 1: "},
  };
  // One snapshot serves every case because no refused import may change anything.
  const std::vector<uint8_t> before = test::savedImage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outcome = channel_csv::importText(c.text(), false);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
    EXPECT_TRUE(test::savedImage() == before);
  }
}

TEST(ChannelCsvRoundTrip, RealListsGiveBackTheirBytes) {
  for (const char* file : {test::kSdxAstra103, test::kSdxAstra105, test::kSdxTurksat103}) {
    const std::string path = test::sdxSample(file);
    // GTEST_SKIP returns from the whole test, so a missing sample skips the remaining files as
    // well.
    if (path.empty()) GTEST_SKIP() << "real SatCoDx lists not found beside the checkout (" << file << ")";
    // Each list starts from a new database after the engine and the service list are reset.
    resetEngineState();
    resetServiceList();
    test::newDatabase();
    // MPEG-1 radio is accepted, and the assertion after it makes sure each list yields radio rows,
    // so the radio side of the round trip is tested too.
    sdx::importList(testsupport::readBytes(path), {}, {.acceptMpeg1Radio = true});
    ASSERT_GT(dblists::rowSlots(dblists::ListKind::Radio).size(), 0u);
    expectUnchangedRoundTrip(file);
  }
}

// The full database reaches the receiver's table limits, testing the round trip at the largest
// sizes.
TEST(ChannelCsvRoundTrip, AFullDatabaseGivesBackItsBytes) {
  resetEngineState();
  resetServiceList();
  ASSERT_TRUE(test::fullDatabase());
  expectUnchangedRoundTrip("full database");
}

TEST(ChannelCsvOrbit, TheOrbitColumnReadsBackWhatItWrites) {
  for (const int32_t orbit : {0, 192, 1800, 1801, 3300, 3599}) {
    EXPECT_EQ(channel_csv::orbitOfText(channel_csv::orbitText(orbit)), orbit) << channel_csv::orbitText(orbit);
  }
  EXPECT_EQ(channel_csv::orbitText(3300), "30.0 W");
  // The refused texts lack the space or the direction, have two decimals, exceed 180 degrees, use
  // a letter that is no direction, or write 0.0 and 180.0 as west, so each orbit has a single
  // spelling.
  for (const char* text : {"", "19.2", "19.2E", "19.25 E", "180.1 E", "0.0 W", "180.0 W", "19.2 N", "x.2 E"})
    EXPECT_EQ(channel_csv::orbitOfText(text), std::nullopt) << text;
}

}  // namespace
}  // namespace vrx
