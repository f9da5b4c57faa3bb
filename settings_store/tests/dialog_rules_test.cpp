/*
 * Checks the rules behind the settings dialogs: how a number field's text becomes an int32_t, how
 * a typed name is checked against a length limit on OK, and which controls an LNB type or a motor
 * mode enables. Each test walks a table of cases and names the failing input in its message.
 */
#include "settings_store/dialog_rules.h"

#include <gtest/gtest.h>

#include <array>

namespace settings {
namespace {

// Accepted text is optional leading spaces, one sign, then decimal digits or a hex body after $,
// x, X, 0x or 0X; anything else reads as 0, including a tab, trailing space or a value outside 32
// bits. Hex is read as a 32-bit pattern, so $FFFFFFFF gives -1 and $80000000 gives INT32_MIN.
// Leading zeros do not count against the width, as $000000001F shows, but $100000000 needs 33 bits
// and reads as 0.
TEST(DialogRules, NumberFieldsReadAsThePlatformReadsIntegers) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"42", 42},
      {" 42", 42},
      {"   -7", -7},
      {"+8", 8},
      {"007", 7},
      {"$1F", 31},
      {"$1f", 31},
      {"x1F", 31},
      {"X1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-$10", -16},
      {" +0x10", 16},
      {"$FFFFFFFF", -1},
      {"$80000000", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"$000000001F", 31},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
      // Nothing else is a number: the field reads as 0.
      {"42 ", 0},
      {"4 2", 0},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"1F", 0},
      {"12abc", 0},
      {"$", 0},
      {"0x", 0},
      {"x", 0},
      {"-", 0},
      {"+-1", 0},
      {"- 1", 0},
      {"$-1", 0},
      {"$1G", 0},
      {"\t42", 0},
      {"1.5", 0},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999", 0},
      {"$100000000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDialogInteger(c.text), c.value) << '"' << c.text << '"';
}

// Empty text gives Empty, text within the limit gives Accepted, and longer text gives Shortened
// with the field cut to the limit. The cases show 16 characters kept for satellite and channel
// names and 10 for group names. A lone space is not Empty.
TEST(DialogRules, NamesAreCheckedOnOk) {
  const struct {
    std::string text;
    size_t limit;
    NameCheck::Verdict verdict;
    std::string field;
  } cases[] = {
      {"", SatelliteNameLimit, NameCheck::Empty, ""},
      {"Astra 19.2E", SatelliteNameLimit, NameCheck::Accepted, "Astra 19.2E"},
      {"0123456789ABCDEF", SatelliteNameLimit, NameCheck::Accepted, "0123456789ABCDEF"},
      {"0123456789ABCDEFG", SatelliteNameLimit, NameCheck::Shortened, "0123456789ABCDEF"},
      {"0123456789ABCDEFG", ChannelNameLimit, NameCheck::Shortened, "0123456789ABCDEF"},
      {"Favorite 01", GroupNameLimit, NameCheck::Shortened, "Favorite 0"},
      {"Favorite 0", GroupNameLimit, NameCheck::Accepted, "Favorite 0"},
      {" ", GroupNameLimit, NameCheck::Accepted, " "},
  };
  for (const auto& c : cases) {
    const NameCheck check = CheckDialogName(c.text, c.limit);
    EXPECT_EQ(check.verdict, c.verdict) << c.text;
    EXPECT_EQ(check.field, c.field) << c.text;
    // A shortened name is accepted on the second OK.
    if (check.verdict == NameCheck::Shortened) {
      EXPECT_EQ(CheckDialogName(check.field, c.limit).verdict, NameCheck::Accepted) << c.text;
    }
  }
}

// A value outside the known range gives no rule, so the dialog leaves its controls as they are.
// LNB type 0 enables the 22 kHz tone and both LNB frequencies, and type 1 disables them. Motor
// modes 0, 1 and 2 each enable a different set of the four controls.
TEST(DialogRules, LnbTypeAndMotorModeEnableTheirControls) {
  const struct {
    int32_t lnbType;
    std::optional<bool> enabled;  // 22KHz and both frequencies; none: unchanged
  } lnb[] = {{0, true}, {1, false}, {-1, std::nullopt}, {2, std::nullopt}};
  for (const auto& c : lnb) {
    const auto rule = LnbRule(c.lnbType);
    ASSERT_EQ(rule.has_value(), c.enabled.has_value()) << c.lnbType;
    if (!rule) continue;
    EXPECT_EQ(rule->tone22kEnabled, *c.enabled) << c.lnbType;
    EXPECT_EQ(rule->lnbFrequenciesEnabled, *c.enabled) << c.lnbType;
  }

  const struct {
    int32_t motorMode;
    std::optional<std::array<bool, 4>> enabled;  // position, port, longitude, east/west
  } motor[] = {
      {0, {{false, true, false, false}}},
      {1, {{true, false, false, false}}},
      {2, {{false, false, true, true}}},
      {-1, std::nullopt},
      {3, std::nullopt},
  };
  for (const auto& c : motor) {
    const auto rule = MotorRule(c.motorMode);
    ASSERT_EQ(rule.has_value(), c.enabled.has_value()) << c.motorMode;
    if (!rule) continue;
    const std::array<bool, 4> got = {rule->motorPositionEnabled, rule->diseqcPortEnabled, rule->longitudeEnabled,
                                     rule->eastWestEnabled};
    EXPECT_EQ(got, *c.enabled) << c.motorMode;
  }
}

}  // namespace
}  // namespace settings
