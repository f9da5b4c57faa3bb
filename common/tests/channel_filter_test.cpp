/*
 * Tests the channel filter: makeChannelFilter turns typed Latin-1 text into a filter, and
 * channelMatches applies it to a name, an optional service id and an optional frequency. Further
 * tests pin foldCase's Latin-1 lower-casing and the wording of shownCountText.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/channel_filter.h"

namespace {

using common::filter::channelMatches;
using common::filter::makeChannelFilter;

struct MatchCase {
  const char* typed;  // Latin-1
  const char* name;   // Latin-1
  std::optional<uint32_t> serviceId;
  std::optional<uint32_t> frequency;
  bool shown;
};

TEST(ChannelFilter, NameContainsTextOrNumberEqualsServiceIdOrFrequency) {
  // Blank or empty text shows every channel; otherwise the trimmed text must occur in the name
  // ignoring letter case. Accented capitals fold only to their own small letter, never to a plain
  // one, and ß is not spread into SS. A number must equal the whole service id or frequency;
  // leading zeros are allowed, and a missing id never matches. 4294967296 does not match zero, and
  // an inner blank stops "1 1836" from reading as a number.
  const MatchCase cases[] = {
      {"", "Das Erste", 28106, 11836, true},
      {"   ", "Das Erste", 28106, 11836, true},
      {"erst", "Das Erste", 28106, 11836, true},
      {"DAS ERSTE", "Das Erste", std::nullopt, std::nullopt, true},
      {"  erste ", "Das Erste", std::nullopt, std::nullopt, true},
      {"zdf", "Das Erste", 28106, 11836, false},
      {"Das Erste HD", "Das Erste", std::nullopt, std::nullopt, false},
      // Accents count: each accented letter finds itself in either case only.
      {"\xE9", "T\xC9L\xC9", std::nullopt, std::nullopt, true},
      {"\xC9", "t\xE9l\xE9", std::nullopt, std::nullopt, true},
      {"e", "T\xC9L\xC9", std::nullopt, std::nullopt, false},
      {"\xE9", "TELE", std::nullopt, std::nullopt, false},
      {"stra\xDF", "STRASSE", std::nullopt, std::nullopt, false},
      {"\xD7", "1\xF7" "2", std::nullopt, std::nullopt, false},  // the signs are not a letter pair
      {"\xF7", "1\xF7" "2", std::nullopt, std::nullopt, true},
      // Numbers: the whole service id or frequency, or a part of the name.
      {"28106", "Das Erste", 28106, 11836, true},
      {"11836", "Das Erste", 28106, 11836, true},
      {"2810", "Das Erste", 28106, 11836, false},
      {"28106", "Das Erste", std::nullopt, std::nullopt, false},
      {"3", "3sat", 28007, 11953, true},
      {"0", "Sky", 0, std::nullopt, true},
      {"00028106", "Das Erste", 28106, std::nullopt, true},
      {"4294967296", "Das Erste", 0, 0, false},
      {"11836 ", "Das Erste", std::nullopt, 11836, true},
      {"1 1836", "Das Erste", std::nullopt, 11836, false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(channelMatches(makeChannelFilter(c.typed), c.name, c.serviceId, c.frequency), c.shown)
        << "typed \"" << c.typed << "\" name \"" << c.name << "\"";
  }
}

TEST(ChannelFilter, FoldsExactlyTheLatin1Capitals) {
  for (int c = 0; c < 256; ++c) {
    // Capitals are A to Z and 0xC0 to 0xDE except 0xD7; each folds by adding 0x20, so 0xC9 gives
    // 0xE9. Every other byte is unchanged, 0xDF and small letters included.
    const bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    EXPECT_EQ(common::filter::foldCase(static_cast<unsigned char>(c)), capital ? c + 0x20 : c) << c;
  }
}

TEST(ChannelFilter, CountText) {
  // The noun follows the total, not the shown count, so 0 of 1 reads "channel".
  EXPECT_EQ(common::filter::shownCountText(12, 4915), "12 of 4915 channels");
  EXPECT_EQ(common::filter::shownCountText(0, 1), "0 of 1 channel");
  EXPECT_EQ(common::filter::shownCountText(2, 8, common::filter::Counted::Groups), "2 of 8 favourite groups");
}

}  // namespace
