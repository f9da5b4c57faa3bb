/*
 * Checks the constant tables the engine seeds a database from, reading the arrays and the two
 * lookup functions directly, with no engine running. The satellite table is shared: each
 * transponder's satellite indexes it, and that slot's cBand flag decides which frequency band the
 * entry must lie in. Runs, counts, value ranges and uniqueness are checked over whole tables, and
 * spot cases pin single entries, so a shifted or reordered table fails here before the engine
 * tests see it.
 */
#include "db_engine/default_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace vrx::defaults {
namespace {

// Entries 666 and 966 sit inside other satellites' runs (they belong to 29 and 27), so the
// ordering check skips them while the counts still include them.
bool isOutsider(std::size_t index) { return index == 666 || index == 966; }

TEST(DefaultSatellites, SlotsNamesAndTemplates) {
  struct Case {
    std::size_t slot;
    const char* name;
    uint16_t orbit;
  };
  // Spot checks at both ends of the table and in between; slot 80 is the last slot.
  const Case cases[] = {{0, "A.Bird1", 3475}, {13, "Astra1", 192}, {29, "Hotbird", 130},
                        {53, "Bonum1", 560},  {76, "Thor", 3592},  {80, "EutelW6", 215}};
  for (const auto& c : cases) {
    EXPECT_STREQ(kDefaultSatellites[c.slot].name, c.name) << c.slot;
    EXPECT_EQ(kDefaultSatellites[c.slot].orbit, c.orbit) << c.slot;
  }
  for (std::size_t slot = 0; slot < kDefaultSatellites.size(); ++slot) {
    const auto& sat = kDefaultSatellites[slot];
    // At most 11 characters before the terminator.
    EXPECT_LE(std::strlen(sat.name), 11u) << slot;
    EXPECT_LT(sat.orbit, 3600) << slot;
    // Exactly slots 10, 11 and 12 carry the C-band flag; a flag on any other slot, or a missing
    // flag on these, fails.
    EXPECT_EQ(sat.cBand, slot == 10 || slot == 11 || slot == 12) << sat.name;
  }
}

TEST(DefaultSatellites, TemplatesHoldTheLnbSettingsInMemoryForm) {
  // bytes 14..31: default tp, flags, three LNB bytes of set 1, of set 2, four frequency words, reserved
  const uint8_t ku[18] = {0,    0x01, 0x00, 0x10, 0x41, 0x00, 0x10, 0x41, 0x16,
                          0x26, 0x68, 0x29, 0x16, 0x26, 0x68, 0x29, 0,    0};  // 9750, 10600
  const uint8_t cband[18] = {0,    0x01, 0x18, 0x10, 0x41, 0x18, 0x10, 0x41, 0x1E,
                             0x14, 0x1E, 0x14, 0x1E, 0x14, 0x1E, 0x14, 0,    0};  // 5150
  // Compares only bytes 14..31, the tail described above; the Ku template's first 14 bytes must
  // all be zero.
  EXPECT_EQ(0, std::memcmp(kKuSatelliteTemplate.data() + 14, ku, sizeof ku));
  EXPECT_EQ(0, std::memcmp(kCBandSatelliteTemplate.data() + 14, cband, sizeof cband));
  for (int i = 0; i < 14; ++i) EXPECT_EQ(kKuSatelliteTemplate[i], 0) << i;
}

TEST(DefaultTransponders, FixedEntries) {
  struct Case {
    std::size_t index;
    DefaultTransponder tp;
  };
  // Aggregate order is frequency, symbol rate, satellite slot, flags. Entries 1 and 2 are C-band
  // carriers on slots 1 and 2, which are not C-band slots; the band check below allows for them.
  const Case cases[] = {{0, {11042000, 5000, 0, 0}},
                        {1, {3718000, 14910, 1, 1}},
                        {2, {3711000, 3463, 2, 0}},
                        {666, {10971000, 27500, 29, 1}},
                        {966, {10955000, 2966, 27, 0}}};
  for (const auto& c : cases) {
    const auto& tp = kDefaultTransponders[c.index];
    EXPECT_EQ(tp.frequency, c.tp.frequency) << c.index;
    EXPECT_EQ(tp.symbolRate, c.tp.symbolRate) << c.index;
    EXPECT_EQ(tp.satellite, c.tp.satellite) << c.index;
    EXPECT_EQ(tp.flags, c.tp.flags) << c.index;
  }
  // The outsiders follow the runs of slots 43 and 77.
  EXPECT_EQ(kDefaultTransponders[665].satellite, 43);
  // Entry 666 (satellite 29) lies between runs of 43 and 44, and entry 966 (satellite 27) between
  // runs of 77 and 78.
  EXPECT_EQ(kDefaultTransponders[667].satellite, 44);
  EXPECT_EQ(kDefaultTransponders[965].satellite, 77);
  EXPECT_EQ(kDefaultTransponders[967].satellite, 78);
}

TEST(DefaultTransponders, RunsAndCountsPerSatellite) {
  std::map<int, int> count;
  int previous = -1;
  for (std::size_t i = 0; i < kDefaultTransponders.size(); ++i) {
    const auto& tp = kDefaultTransponders[i];
    ++count[tp.satellite];
    // The count is taken before the skip, and previous is not updated for an outsider, so entry
    // 667 is compared against 665.
    if (isOutsider(i)) continue;
    EXPECT_GE(tp.satellite, previous) << "entry " << i << " breaks the ascending runs";
    previous = tp.satellite;
  }
  // Count 29 includes outsider entry 666.
  EXPECT_EQ(count[13], 62);
  EXPECT_EQ(count[29], 93);
  EXPECT_EQ(count[77], 80);
  // count() is used instead of operator[] so that checking the three empty slots does not insert
  // zero entries.
  for (int slot : {18, 52, 73}) EXPECT_EQ(count.count(slot), 0u) << slot;
  for (int slot = 0; slot < 81; ++slot) {
    if (slot != 18 && slot != 52 && slot != 73) {
      EXPECT_GT(count[slot], 0) << slot;
    }
  }
  // The loop above inserts only keys up to 80, so any larger key would have to come from a
  // transponder. This check therefore also proves that no entry uses a slot above 80.
  EXPECT_EQ(count.rbegin()->first, 80);
}

TEST(DefaultTransponders, ValuesAreUsableByTheReceiver) {
  uint32_t minFrequency = UINT32_MAX, maxFrequency = 0;
  uint16_t minRate = UINT16_MAX, maxRate = 0;
  // The key is satellite, frequency and flags, so one satellite may list a frequency twice only if
  // the flags differ.
  std::set<std::pair<int, std::pair<uint32_t, int>>> seen;
  for (std::size_t i = 0; i < kDefaultTransponders.size(); ++i) {
    const auto& tp = kDefaultTransponders[i];
    minFrequency = std::min(minFrequency, tp.frequency);
    maxFrequency = std::max(maxFrequency, tp.frequency);
    minRate = std::min(minRate, tp.symbolRate);
    maxRate = std::max(maxRate, tp.symbolRate);
    EXPECT_LE(tp.flags, 1) << i;
    // An assert, not an expect, because the next statement indexes kDefaultSatellites with this
    // value.
    ASSERT_LT(tp.satellite, kDefaultSatellites.size()) << i;
    // C band on the C-band satellites and on the two whose first carriers are C band, Ku elsewhere.
    const bool cBand = kDefaultSatellites[tp.satellite].cBand || tp.satellite == 1 || tp.satellite == 2;
    if (cBand) {
      // C band must be at most 4200000, while Ku must be at least 10700000.
      EXPECT_LT(tp.frequency, 4200001u) << i;
    } else {
      EXPECT_GE(tp.frequency, 10700000u) << i;
    }
    EXPECT_TRUE(seen.insert({tp.satellite, {tp.frequency, tp.flags}}).second) << "duplicate entry " << i;
  }
  // The commit keeps satellite-tuner transponders within 2..20 GHz and 1000..60000 kS/s.
  EXPECT_EQ(minFrequency, 3116000u);
  EXPECT_EQ(maxFrequency, 12740000u);
  EXPECT_EQ(minRate, 1500);
  EXPECT_EQ(maxRate, 40690);
}

TEST(DefaultTables, LanguageCodeLookup) {
  struct Case {
    const char* text;
    int index;
  };
  // Case is ignored, and the second code list also resolves: "DEU" gives the same index as "ger".
  // "", "en" and "zzz" give 19, the same as "ENG", but "xxx" gives 0.
  const Case cases[] = {
      {"ENG", 19}, {"eng", 19}, {"English", 19}, {"ger", 27}, {"DEU", 27},  // first list, then second
      {"Per", 21}, {"fas", 21}, {"SCR", 50},     {"xxx", 0},  {"IND", 68},
      {"sqi", 2},  {"zzz", 19}, {"", 19},        {"en", 19},
  };
  for (const auto& c : cases) EXPECT_EQ(languageCodeIndex(c.text), c.index) << '"' << c.text << '"';
  // This ties the default index to the first list's "ENG" entry.
  EXPECT_STREQ(kLanguageCodesFirst[kDefaultLanguageIndex], "ENG");
}

TEST(DefaultTables, FavouriteGroupNames) {
  struct Case {
    int group;
    const char* name;
  };
  // Groups 16..31 repeat the names of 0..15 (0/16, 13/29, 15/31), and the trailing space in "News
  // " is part of the stored name.
  const Case cases[] = {{0, "Pop"},   {5, "News"}, {7, "Radio 2"}, {8, "Movie"}, {13, "News "},
                        {15, "TV 2"}, {16, "Pop"}, {29, "News "},  {31, "TV 2"}};
  for (const auto& c : cases) EXPECT_STREQ(favouriteGroupName(c.group), c.name) << c.group;
  // Indices outside 0..31 on either side give a null pointer.
  EXPECT_EQ(favouriteGroupName(-1), nullptr);
  EXPECT_EQ(favouriteGroupName(32), nullptr);
  // The length excludes the terminator.
  for (int g = 0; g < kFavouriteGroupCount; ++g) EXPECT_LE(std::strlen(favouriteGroupName(g)), kFavouriteNameSize);
}

TEST(DefaultTables, CasSystemsNameDistinctBits) {
  uint16_t all = 0;
  for (const auto& cas : kCasSystems) {
    // x & (x - 1) is zero only when x has at most one bit set.
    EXPECT_EQ(cas.bit & (cas.bit - 1), 0) << cas.name;
    EXPECT_EQ(all & cas.bit, 0) << cas.name;
    all |= cas.bit;
  }
  EXPECT_EQ(all, 0x0FDF);  // 0x0020 and 0x1000..0x8000 name no system
  EXPECT_STREQ(kCasSystems[0].name, "Viaccess");
  EXPECT_STREQ(kCasSystems[8].name, "Power VU");
  // Since every bit is single and distinct, slots 0 and 7 hold 0x0002 and 0x0010 in some order.
  EXPECT_EQ(kCasSystems[0].bit | kCasSystems[7].bit, 0x0012);  // Viaccess and Conax
}

TEST(DefaultTables, SettingsTemplateBytesTheEngineReliesOn) {
  struct Case {
    std::size_t offset;
    uint8_t value;
  };
  // Bytes 0 and 16 are the two marks the engine checks when it loads; defaults_test repairs the
  // database only when both are missing.
  const Case cases[] = {{0, 5},     {16, 5},    {3, 19},  {4, 19},     {5, 19},     {6, 19},   {7, 19},  {39, 13},
                        {40, 0xFF}, {41, 0xFF}, {42, 48}, {116, 0xFF}, {117, 0xFF}, {118, 29}, {197, 0}, {254, 0}};
  for (const auto& c : cases) EXPECT_EQ(kSettingsTemplate[c.offset], c.value) << "byte " << c.offset;
}

TEST(DefaultTables, ListViewDefaultsAreValidRecords) {
  for (std::size_t k = 0; k < 4; ++k) {
    // Eight records of 32 bytes each; records 4..7, starting at byte 128, must repeat records 0..3
    // byte for byte.
    const uint8_t* r = kListViewDefaults.data() + 32 * k;
    EXPECT_EQ(0, std::memcmp(r, r + 128, 32)) << "record " << k << " and " << k + 4;
    EXPECT_EQ(r[0], k);
    // Byte 10 is 1 for records 0 and 1, and 2 for records 2 and 3.
    EXPECT_EQ(r[10], k < 2 ? 1 : 2);
    EXPECT_EQ(r[11], 1);
    EXPECT_EQ(r[16], 0x2A);
    for (std::size_t b : {5u, 9u, 14u}) EXPECT_EQ(r[b], 0) << k << ':' << b;
    for (std::size_t b : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 12u, 13u, 15u}) EXPECT_EQ(r[b], 0xFF) << k << ':' << b;
    for (std::size_t b = 17; b < 32; ++b) EXPECT_EQ(r[b], 0) << k << ':' << b;
  }
}

TEST(DefaultTables, DefaultServices) {
  int tv = 0;
  for (const auto& ch : kDefaultServiceChannels) {
    // Asserts, because both indices are dereferenced on the following line.
    ASSERT_LT(ch.satellite, kDefaultServiceSatellites.size()) << ch.name;
    ASSERT_LT(ch.transponder, kDefaultServiceTransponders.size()) << ch.name;
    // A channel sits on a transponder of its own satellite.
    EXPECT_EQ(kDefaultServiceTransponders[ch.transponder].satellite, ch.satellite) << ch.name;
    EXPECT_LE(std::strlen(ch.name), 19u);
    // Summing serviceType counts TV channels only if TV is stored as 1 and radio as 0. That gives
    // 11 TV channels, matching the census in defaults_test.
    tv += ch.serviceType;
  }
  EXPECT_EQ(tv, 11);
  EXPECT_STREQ(kDefaultServiceNetworkName, "European Bouque");
  EXPECT_STREQ(kDefaultServiceChannels[0].name, "H/12V/22K/D3");
  EXPECT_STREQ(kDefaultServiceChannels[32].name, "KBS Korea");
}

}  // namespace
}  // namespace vrx::defaults
