/*
 * Tests the channel CSV export and import against a small fixture store, and then against a store
 * filled to every limit. Sheet turns an export into a heading and rows that a test edits by column
 * name and writes back as CSV text. Most tests compare the settings file's bytes before and after
 * an import to prove what did or did not change. expectUnchangedRoundTrip checks that importing
 * the store's own export, in strict mode, changes nothing.
 */
#include "settings_store/channel_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/settings_file.h"
#include "settings_store/store_snapshot.h"
#include "settings_store/tests/store_fixture.h"
#include "settings_store/transponder_item.h"

namespace settings {
namespace {

// The export as a table that a test edits like a spreadsheet.
struct Sheet {
  std::vector<std::string> heading;
  std::vector<std::vector<std::string>> rows;

  static Sheet exported(const TSatelliteStore& store) {
    const common::csv::Table table = common::csv::parse(ExportChannelCsv(store));
    EXPECT_TRUE(table.ok) << table.error;
    Sheet sheet{table.heading, {}};
    for (const auto& row : table.rows) sheet.rows.push_back(row.fields);
    return sheet;
  }
  // A name that is not in the heading yields heading.size(), so at() on it throws rather than
  // reading another column.
  size_t column(const char* name) const {
    return size_t(std::find(heading.begin(), heading.end(), name) - heading.begin());
  }
  std::string& at(size_t row, const char* name) { return rows[row].at(column(name)); }
  void dropColumn(const char* name) {
    const size_t c = column(name);
    heading.erase(heading.begin() + long(c));
    for (auto& row : rows) row.erase(row.begin() + long(c));
  }
  std::string text() const {
    std::string out = common::csv::formatRow(heading);
    for (const auto& row : rows) out += common::csv::formatRow(row);
    return out;
  }
};

class SettingsCsvTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    auto* west = store.AddSatellite("West");
    auto* east = store.AddSatellite("East");
    auto* westTp = AddTransponder(west, 11000, 27500, 1, 2);
    auto* eastTp = AddTransponder(east, 12000, 22000, 0, 3);
    const std::pair<const char*, TTransponderItem*> channels[] = {
        {"TvWest", westTp}, {"TvEast", eastTp}, {"RadioEast", eastTp}, {"TvEast2", eastTp}};
    // sid is used and then incremented, so TvWest gets service id 1 and video PID 200, matching
    // the exported row checked below.
    int sid = 1;
    for (const auto& [name, tp] : channels) {
      // Names beginning with "Radio" get kind 1; the others get kind 0.
      TChannelItem* ch = AddChannel(name, tp, std::string(name).starts_with("Radio") ? 1 : 0);
      ch->ServiceId = sid++;
      ch->VideoPid = 100 * sid;
      store.AddChannelToGroups(ch);
    }
    news = store.AddGroup("News", GroupUser);
    // The name is stored as a Latin-1 byte; the export shows it in UTF-8.
    sport = store.AddGroup("Sp\xF6rt", GroupUser);
    news->AppendChannel(store.GetChannel(1), false);
    sport->AppendChannel(store.GetChannel(1), false);
  }

  void expectUnchangedRoundTrip(const char* what) {
    SCOPED_TRACE(what);
    const std::vector<uint8_t> before = EncodeSettings(store);
    const std::string exported = ExportChannelCsv(store);
    const auto outcome = ImportChannelCsv(store, exported, true);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.matched, store.ChannelCount());
    EXPECT_EQ(outcome.changed, 0);
    EXPECT_EQ(outcome.moved, 0);
    EXPECT_EQ(outcome.missing, 0);
    EXPECT_TRUE(outcome.warnings.empty());
    // The file's bytes catch any change to a field the CSV text might not show.
    EXPECT_TRUE(EncodeSettings(store) == before) << "the file's bytes changed";
    EXPECT_EQ(ExportChannelCsv(store), exported);
  }

  TGroupItem* news = nullptr;
  TGroupItem* sport = nullptr;
};

TEST_F(SettingsCsvTest, ExportsEveryChannelInOrderWithEveryColumn) {
  store.GetChannel(0)->Locked = 1;
  const std::string text = ExportChannelCsv(store);
  // Rows end in CRLF, so the text before the first one is the heading.
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "Position,No.,Name,Satellite,Frequency,Polarisation,Symbol rate,FEC,Service id,Video PID,Audio PID,PCR "
            "PID,PMT PID,Age limit,TV/Radio,Lock,Encrypted,Groups");
  Sheet sheet = Sheet::exported(store);
  ASSERT_EQ(sheet.rows.size(), 4u);
  // Polarization 1 exports as H and Fec 2 as 2/3; Locked 1 shows Yes while Encrypted 0 shows an
  // empty field.
  EXPECT_EQ(sheet.rows[0], (std::vector<std::string>{"0", "1", "TvWest", "West", "11000", "H", "27500", "2/3", "1",
                                                     "200", "0", "0", "0", "0", "TV", "Yes", "", "West"}));
  // Satellite groups are listed like the user's own.
  EXPECT_EQ(sheet.at(1, "Groups"), "East|News|Sp\xC3\xB6rt");
  EXPECT_EQ(sheet.at(2, "TV/Radio"), "Radio");
  EXPECT_EQ(sheet.at(3, "No."), "4");
  expectUnchangedRoundTrip("small store");
}

TEST_F(SettingsCsvTest, AppliesNamesOrderFlagsKindAndGroups) {
  // The second pass drops the Position column, so rows must be matched by transponder and service
  // id instead.
  for (const bool byPosition : {true, false}) {
    SCOPED_TRACE(byPosition ? "by position" : "by transponder and service id");
    const std::vector<uint8_t> start = TakeSnapshot(store);
    Sheet sheet = Sheet::exported(store);
    if (!byPosition) sheet.dropColumn("Position");
    // The CSV carries UTF-8; the store keeps the name as the Latin-1 byte checked below.
    sheet.at(0, "Name") = "Caf\xC3\xA9";
    sheet.at(0, "Groups") = "Sp\xC3\xB6rt";
    sheet.at(1, "Groups") = "";
    sheet.at(2, "TV/Radio") = "TV";
    sheet.at(3, "Encrypted") = "yes";
    // Swapping the first and last rows reorders two channels; all four rows carry an edit, hence
    // changed 4 and moved 2.
    std::swap(sheet.rows[0], sheet.rows[3]);

    const auto outcome = ImportChannelCsv(store, sheet.text(), false);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.changed, 4);
    EXPECT_EQ(outcome.moved, 2);
    EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"TvEast2", "TvEast", "RadioEast", "Caf\xE9"}));
    EXPECT_EQ(ChannelNames(sport), std::vector<std::string>{"Caf\xE9"});
    EXPECT_TRUE(ChannelNames(news).empty());
    EXPECT_EQ(store.GetChannel(2)->ServiceType, 0);
    // Making RadioEast a TV channel takes it out of the Radio group.
    EXPECT_EQ(ChannelNames(store.GetGroup(GroupRadio)), std::vector<std::string>{});
    EXPECT_EQ(store.GetChannel(0)->Encrypted, 1);
    expectUnchangedRoundTrip("after the edits");
    // Back to the start for the second pass.
    ASSERT_TRUE(RestoreSnapshot(store, start));
    // Restoring replaces the store's items, so the group pointers are looked up again by name.
    news = store.FindGroup("News");
    sport = store.FindGroup("Sp\xF6rt");
  }
}

TEST_F(SettingsCsvTest, MissingAndUnmatchedRows) {
  Sheet sheet = Sheet::exported(store);
  // Leaving out TvEast makes it missing; the lenient import keeps it in the store, as the expected
  // order shows.
  sheet.rows.erase(sheet.rows.begin() + 1);  // TvEast
  std::swap(sheet.rows[0], sheet.rows[2]);   // TvEast2 first
  auto ghost = sheet.rows[1];
  ghost[sheet.column("Position")] = "40";
  sheet.rows.push_back(ghost);  // line 5
  auto stale = sheet.rows[1];
  // This copy keeps position 2 but names service id 77, while RadioEast there has id 3.
  stale[sheet.column("Service id")] = "77";
  stale[sheet.column("Name")] = "Stale";
  sheet.rows.push_back(stale);  // line 6: RadioEast's position, another service

  const std::vector<uint8_t> before = EncodeSettings(store);
  // Strict mode refuses at the first unmatched row and leaves the file's bytes untouched.
  const auto strict = ImportChannelCsv(store, sheet.text(), true);
  EXPECT_FALSE(strict.ok);
  EXPECT_NE(strict.error.find("line 5: no channel matches"), std::string::npos) << strict.error;
  EXPECT_TRUE(EncodeSettings(store) == before);

  const auto outcome = ImportChannelCsv(store, sheet.text(), false);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  ASSERT_EQ(outcome.warnings.size(), 2u);
  EXPECT_EQ(outcome.warnings[0].line, 5);
  EXPECT_EQ(outcome.warnings[1].line, 6);
  EXPECT_NE(outcome.warnings[1].text.find("position 2 holds another service (id 3)"), std::string::npos)
      << outcome.warnings[1].text;
  EXPECT_EQ(outcome.missing, 1);
  EXPECT_EQ(ChannelNames(), (std::vector<std::string>{"TvEast2", "TvEast", "RadioEast", "TvWest"}));
}

TEST_F(SettingsCsvTest, RefusesBadFilesWithTheLineAndChangesNothing) {
  const Sheet good = Sheet::exported(store);
  // Each bad file also holds this valid rename, so an unchanged store shows that a refusal drops
  // the whole file, not just the bad row.
  const std::function<void(Sheet&)> renameFirst = [](Sheet& s) { s.at(0, "Name") = "Renamed"; };
  const struct {
    const char* what;
    std::function<std::string()> text;
    const char* error;
  } cases[] = {
      {"unbalanced quote",
       [&] {
         Sheet s = good;
         renameFirst(s);
         std::string t = s.text();
         // The stray quote opens a field on RadioEast's CSV line that never closes.
         return t.insert(t.find("RadioEast"), "\"");
       },
       "line 4: a quoted field is not closed"},
      {"wrong column count",
       [&] {
         Sheet s = good;
         renameFirst(s);
         s.rows[1].push_back("x");
         return s.text();
       },
       "line 3: 19 fields where the heading has 18"},
      {"name outside Latin-1",
       [&] {
         Sheet s = good;
         renameFirst(s);
         // A Japanese name in UTF-8 has no Latin-1 form.
         s.at(2, "Name") = "\xE6\x97\xA5\xE6\x9C\xAC";
         return s.text();
       },
       "line 4: the name \"\xE6\x97\xA5\xE6\x9C\xAC\" holds a character the receiver cannot store"},
      {"unknown group",
       [&] {
         Sheet s = good;
         renameFirst(s);
         s.at(3, "Groups") = "News|Films";
         return s.text();
       },
       "line 5: there is no group \"Films\""},
      {"a fixed group is no listed group",
       [&] {
         Sheet s = good;
         renameFirst(s);
         // Fixed groups such as TV may not be named in the Groups column.
         s.at(3, "Groups") = store.GetGroup(GroupTv)->Name;
         return s.text();
       },
       "line 5: there is no group"},
  };
  const std::vector<uint8_t> before = EncodeSettings(store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outcome = ImportChannelCsv(store, c.text(), false);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
    EXPECT_TRUE(EncodeSettings(store) == before);
  }
}

// Every limit reached: 4000 channels, every group, many members each.
TEST_F(SettingsCsvTest, AFullStoreGivesBackItsBytes) {
  // The fixture's items are cleared so that every count starts from zero.
  store.Clear();
  for (int s = 0; s < TSatelliteStore::MaxSatellites; ++s) store.AddSatellite("Satellite " + std::to_string(s));
  for (int t = 0; t < TSatelliteStore::MaxTransponders; ++t) {
    auto* tp = store.AddTransponder(store.GetSatellite(t % TSatelliteStore::MaxSatellites));
    tp->Frequency = 10700 + t % 2000;
    tp->SymbolRate = 27500;
    tp->Polarization = t % 2;
  }
  for (int c = 0; c < TSatelliteStore::MaxChannels; ++c) {
    // Each name holds a quote, a comma and a byte from 0xC0 upward, which exercises CSV quoting
    // and the Latin-1 to UTF-8 conversion.
    auto* ch = store.AddChannel("Channel \"" + std::to_string(c) + "\", " + std::string(1, char(0xC0 + c % 64)),
                                store.GetTransponder(c * 13 % TSatelliteStore::MaxTransponders));
    ch->ServiceType = uint8_t(c % 2);
    ch->ServiceId = c;
    ch->Locked = c % 3 == 0;
    // Group positions 1 and 2 are the fixed TV and Radio groups, taken in turn.
    store.GetGroup(1 + c % 2)->AppendChannel(ch, false);
  }
  // User groups are added from the current group count up to the maximum.
  for (int g = store.GroupCount(); g < TSatelliteStore::MaxGroups; ++g) {
    auto* group = store.AddGroup("Group " + std::to_string(g), GroupUser);
    // Each group takes every 13th channel, starting at its own position.
    for (int c = g; c < TSatelliteStore::MaxChannels; c += 13) group->AppendChannel(store.GetChannel(c), false);
  }
  expectUnchangedRoundTrip("full store");
}

}  // namespace
}  // namespace settings
