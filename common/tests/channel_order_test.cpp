/*
 * Tests common::order. match pairs each document Entry with at most one reference entry, either by
 * a key of satellite, transponder and service id or else by name. It records how each pair was
 * made in by, the reference index in reference, and the tallies byKey, byName and unmatched.
 * listOrder reorders a list of document indices by the reference positions of their matches, and
 * ApplyOutcome::summary words the counts.
 */
#include "common/channel_order.h"

#include <gtest/gtest.h>

namespace common::order {
namespace {

// Defaults are orbit 192, satellite "Astra" and horizontal, so each case states only what differs.
Entry channel(const std::string& name, int32_t frequency, int32_t serviceId, std::optional<int32_t> orbit = 192,
              const std::string& satellite = "Astra", bool horizontal = true) {
  Entry e;
  e.name = name;
  e.satellite = satellite;
  e.orbit = orbit;
  e.frequency = frequency;
  e.horizontal = horizontal;
  e.serviceId = serviceId;
  return e;
}

struct PairCase {
  const char* what;
  Entry document;
  Entry reference;
  MatchedBy expected;
};

TEST(ChannelOrderMatch, OnePairByKeyOrNameOrNot) {
  Entry noSid = channel("Das Erste", 11836000, 0);
  // The service id is emptied rather than left at zero, so this channel has nothing to pair by
  // key.
  noSid.serviceId.reset();
  // These rows show the rules. Frequencies may differ by 2 MHz, not 3. Polarisation and service id
  // must agree. When both sides have an orbit, the orbit alone decides the satellite; when one
  // side lacks it, satellite names are compared ignoring case and a trailing blank. A name match
  // ignores letter case and a trailing blank, keeps accents, needs the same satellite, and never
  // pairs empty names.
  const PairCase cases[] = {
      {"same transponder and service id", channel("A", 11836000, 28106), channel("B", 11836000, 28106), MatchedBy::Key},
      {"frequency 2 MHz higher", channel("A", 11836000, 28106), channel("B", 11838000, 28106), MatchedBy::Key},
      {"frequency 2 MHz lower", channel("A", 11836000, 28106), channel("B", 11834000, 28106), MatchedBy::Key},
      {"frequency 3 MHz off", channel("A", 11836000, 28106), channel("B", 11839000, 28106), MatchedBy::None},
      {"3 MHz off, same name", channel("A", 11836000, 28106), channel("a ", 11839000, 28106), MatchedBy::Name},
      {"other polarisation", channel("A", 11836000, 28106), channel("B", 11836000, 28106, 192, "Astra", false),
       MatchedBy::None},
      {"other service id", channel("A", 11836000, 28106), channel("B", 11836000, 28107), MatchedBy::None},
      {"other orbit, same satellite name", channel("A", 11836000, 28106), channel("A", 11836000, 28106, 130),
       MatchedBy::None},
      {"same orbit, other satellite name", channel("A", 11836000, 28106, 192, "Astra 1"),
       channel("B", 11836000, 28106, 192, "ASTRA 19.2E"), MatchedBy::Key},
      {"no orbit on one side: names in any case", channel("A", 11836000, 28106, std::nullopt, "astra "),
       channel("B", 11836000, 28106, 192, "ASTRA"), MatchedBy::Key},
      {"no orbit on one side: other satellite name", channel("A", 11836000, 28106, std::nullopt, "Hotbird"),
       channel("A", 11836000, 28106, 192, "Astra"), MatchedBy::None},
      {"name on another satellite", channel("Arte", 10744000, 1), channel("Arte", 11000000, 2, 130, "Hotbird"),
       MatchedBy::None},
      {"name in another letter case, accents kept", channel("\xC9T\xC9", 10744000, 1),
       channel("\xE9t\xE9", 11000000, 2), MatchedBy::Name},
      {"an accented letter is not its plain one", channel("Ete", 10744000, 1), channel("\xC9t\xE9", 11000000, 2),
       MatchedBy::None},
      {"no service id matches by name only", noSid, channel("das erste", 12000000, 0), MatchedBy::Name},
      {"empty names do not match", channel("", 10744000, 1), channel("", 11000000, 2), MatchedBy::None},
  };
  for (const auto& c : cases) {
    const Entry document[] = {c.document};
    const Entry reference[] = {c.reference};
    // Each case runs as one-entry lists, and the sum check confirms that the single document entry
    // lands in exactly one tally.
    const Matching m = match(document, reference);
    EXPECT_EQ(m.by[0], c.expected) << c.what;
    EXPECT_EQ(m.byKey + m.byName + m.unmatched, 1) << c.what;
  }
}

TEST(ChannelOrderMatch, EachReferenceEntryIsUsedOnceAndKeysGoFirst) {
  // Two document channels of one service, one reference entry: the first
  // takes it. A later key match wins an entry that a name could have taken.
  const Entry document[] = {channel("One", 11000000, 5), channel("One", 11000000, 5), channel("Two", 12000000, 9),
                            channel("Other", 12500000, 7)};
  const Entry reference[] = {channel("One", 11000000, 5), channel("Other", 12000000, 9)};
  // Trace: entry 0 takes reference 0 by key. Entry 1 has the same key and name, but reference 0 is
  // used, so it stays unmatched. Entry 2 takes reference 1 by key. Entry 3 could only have taken
  // reference 1 by its name "Other", which is already gone.
  const Matching m = match(document, reference);
  EXPECT_EQ(m.reference[0], 0u);
  EXPECT_EQ(m.by[0], MatchedBy::Key);
  EXPECT_FALSE(m.reference[1]);
  EXPECT_EQ(m.reference[2], 1u);
  EXPECT_EQ(m.by[2], MatchedBy::Key);
  EXPECT_FALSE(m.reference[3]) << "the entry named Other went to the channel with its key";
  EXPECT_EQ(m.byKey, 2);
  EXPECT_EQ(m.byName, 0);
  EXPECT_EQ(m.unmatched, 2);
}

TEST(ChannelOrderMatch, ListOrderPutsTheReferencesOrderFirstAndKeepsTheRest) {
  const Entry document[] = {channel("D0", 10000000, 1), channel("D1", 10000000, 2), channel("D2", 10000000, 3),
                            channel("D3", 10000000, 4), channel("D4", 10000000, 5)};
  const Entry reference[] = {channel("R", 10000000, 4), channel("R", 10000000, 2), channel("R", 10000000, 99)};
  const Matching m = match(document, reference);
  const size_t all[] = {0, 1, 2, 3, 4};
  // Reference 0 (service 4) matches D3 and reference 1 (service 2) matches D1; service 99 matches
  // nothing. Matched members come first in reference order, then the rest keep their own order:
  // {3,1,0,2,4}.
  EXPECT_EQ(listOrder(m, all), (std::vector<size_t>{3, 1, 0, 2, 4}));
  // A list is ordered among its own members only.
  const size_t some[] = {0, 1, 4};
  // D3 is not in this list, so D1 leads and 0 and 4 follow in place.
  EXPECT_EQ(listOrder(m, some), (std::vector<size_t>{1, 0, 4}));
}

TEST(ChannelOrderMatch, SummaryNamesEachCount) {
  ApplyOutcome outcome;
  outcome.byKey = 3;
  outcome.byName = 2;
  outcome.unmatched = 1;
  outcome.moved = 4;
  // The parts after "moved" for changed and groupsMissing appear only once those counts are set,
  // as the second expectation shows.
  EXPECT_EQ(outcome.summary(), "3 matched by transponder and service id, 2 by name, 1 not matched; 4 moved");
  outcome.changed = 2;
  outcome.groupsMissing = 1;
  EXPECT_EQ(outcome.summary(),
            "3 matched by transponder and service id, 2 by name, 1 not matched; 4 moved, 2 took the reference's "
            "favourites and flags, 1 favourite group memberships not taken (no such group)");
}

}  // namespace
}  // namespace common::order
