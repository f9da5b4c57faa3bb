// Names that a link record's width would make equal.
#include "link/mapping/name_collisions.h"

#include <gtest/gtest.h>

#include "settings_store/satellite_store.h"

namespace linkra {
namespace {

// One table row: the satellites and user groups to add to an emptied store, and the exact messages
// FindNameCollisions must return, in that order.
struct Case {
  const char* name;
  std::vector<std::string> satellites;
  std::vector<std::string> groups;  // user groups after the three fixed ones
  std::vector<std::string> expected;
};

// The widths show in the messages: 16 characters for satellite names and 11 for group names. For
// three names that are alike, the table expects only the pairs with the first name, (1,2) and
// (1,3), and not (2,3).
TEST(NameCollisionsTest, NamesEqualWithinTheRecordWidthAreFoundWithBothNamesAndTheWidth) {
  const Case cases[] = {
      {"all distinct", {"Astra 19.2E", "Hotbird 13E"}, {"Evening"}, {}},
      {"satellites alike in 16 characters",
       {"Hispasat 30W-5/30W-6", "Hispasat 30W-5/36W-1"},
       {},
       {"satellites 'Hispasat 30W-5/30W-6' and 'Hispasat 30W-5/36W-1' are the same in their first 16 characters; "
        "rename one"}},
      {"satellites differing in the 16th character", {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOQ"}, {}, {}},
      {"a 16-character name and a longer one starting with it",
       {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOPQ"},
       {},
       {"satellites 'ABCDEFGHIJKLMNOP' and 'ABCDEFGHIJKLMNOPQ' are the same in their first 16 characters; "
        "rename one"}},
      {"groups alike in 11 characters",
       {"Astra"},
       {"Favorites 01", "Favorites 02"},
       {"groups 'Favorites 01' and 'Favorites 02' are the same in their first 11 characters; rename one"}},
      {"groups differing in the 11th character", {"Astra"}, {"Favorites 1", "Favorites 2"}, {}},
      {"three alike make two pairs",
       {"Eutelsat 7A/7B/7C-1", "Eutelsat 7A/7B/7C-2", "Eutelsat 7A/7B/7C-3"},
       {},
       {"satellites 'Eutelsat 7A/7B/7C-1' and 'Eutelsat 7A/7B/7C-2' are the same in their first 16 characters; "
        "rename one",
        "satellites 'Eutelsat 7A/7B/7C-1' and 'Eutelsat 7A/7B/7C-3' are the same in their first 16 characters; "
        "rename one"}},
  };
  for (const Case& c : cases) {
    // Labels any failure with the case name, since every case runs in the one test body.
    SCOPED_TRACE(c.name);
    settings::TSatelliteStore store;
    // Cleared for each case so that names from an earlier row cannot collide with this row's
    // names.
    store.Clear();
    for (const auto& name : c.satellites) store.AddSatellite(name);
    for (const auto& name : c.groups) store.AddGroup(name, 4);
    // Compared as a whole vector, so an extra, missing or reordered message fails the case.
    EXPECT_EQ(FindNameCollisions(store), c.expected);
  }
}

// What the receiver would keep of names longer than their records: each
// satellite, channel and group named with what arrives, nothing for names
// that fit exactly.
TEST(ShortenedNamesTest, NamesLongerThanTheirRecordsAreListedWithWhatArrives) {
  settings::TSatelliteStore store;
  store.Clear();
  // The first transponder is kept so that every channel below hangs off the satellite whose name
  // fits.
  settings::TTransponderItem* tp = store.AddTransponder(store.AddSatellite("Astra 19.2 East"));  // 15: fits
  store.AddTransponder(store.AddSatellite("Hispasat 30W-5 Extra"));                             // 20
  store.AddTransponder(store.AddSatellite("ABCDEFGHIJKLMNOP"));                                 // 16: fits
  // Longer than 16, so only 'Das Erste HD Sue' arrives.
  store.AddChannel("Das Erste HD Suedwest", tp);                                                // 21
  store.AddChannel("RTL Television", tp);
  store.AddChannel(std::string(17, '\xE4'), tp);  // Latin-1 bytes count one each
  // At 15 characters this fits a satellite record but not an 11-character group record, so only
  // the group entry is listed. 'Astra 19.2 ' keeps the trailing space as its eleventh character.
  store.AddGroup("Astra 19.2 East", settings::GroupSatellite);
  store.AddGroup("Eleven Char", settings::GroupUser);  // 11: fits

  // Lines come satellites first, then channels, then groups, each in store order; 'RTL
  // Television', at 14 characters, is absent.
  const std::vector<std::string> expected = {
      "satellite 'Hispasat 30W-5 Extra' arrives as 'Hispasat 30W-5 E'",
      "channel 'Das Erste HD Suedwest' arrives as 'Das Erste HD Sue'",
      "channel '" + std::string(17, '\xE4') + "' arrives as '" + std::string(16, '\xE4') + "'",
      "group 'Astra 19.2 East' arrives as 'Astra 19.2 '",
  };
  EXPECT_EQ(ShortenedNameLines(store), expected);
  // The same findings as records holding kind, full name and what is sent; the fourth record is
  // the group.
  const std::vector<ShortenedName> names = FindShortenedNames(store);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[3].kind, "group");
  EXPECT_EQ(names[3].name, "Astra 19.2 East");
  EXPECT_EQ(names[3].sent, "Astra 19.2 ");

  settings::TSatelliteStore fitting;
  fitting.Clear();
  fitting.AddSatellite("Astra 19.2E");
  // A store whose only added name fits gives no lines at all.
  EXPECT_TRUE(ShortenedNameLines(fitting).empty());
}

}  // namespace
}  // namespace linkra
