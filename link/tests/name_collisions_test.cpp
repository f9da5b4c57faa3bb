// Names that a link record's width would make equal.
#include "link/mapping/name_collisions.h"

#include <gtest/gtest.h>

#include "settings_store/satellite_store.h"

namespace linkra {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> satellites;
  std::vector<std::string> groups;  // user groups after the three fixed ones
  std::vector<std::string> expected;
};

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
    SCOPED_TRACE(c.name);
    settings::TSatelliteStore store;
    store.Clear();
    for (const auto& name : c.satellites) store.AddSatellite(name);
    for (const auto& name : c.groups) store.AddGroup(name, 4);
    EXPECT_EQ(FindNameCollisions(store), c.expected);
  }
}

}  // namespace
}  // namespace linkra
