#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace {

struct TextCase {
  std::string latin1;
  std::string utf8;      // latin1ToUtf8
  std::string terminal;  // terminalText
};

TEST(Text, Latin1NamesForJsonAndTerminals) {
  const TextCase cases[] = {
      {"Das Erste", "Das Erste", "Das Erste"},
      {"Caf\xE9", "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"\xFF\xA0", "\xC3\xBF\xC2\xA0", "\xC3\xBF\xC2\xA0"},
      {std::string("a\0b", 3), std::string("a\0b", 3), "a\\x00b"},
      {"red\x1B[31m", "red\x1B[31m", "red\\x1B[31m"},
      {"tab\tnew\nline\x7F", "tab\tnew\nline\x7F", "tab\\x09new\\x0Aline\\x7F"},
      // C1 controls: 0x9B is a one-byte escape sequence introducer.
      {"\x9B"
       "2J\x80\x9F",
       "\xC2\x9B"
       "2J\xC2\x80\xC2\x9F",
       "\\x9B2J\\x80\\x9F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common::text::latin1ToUtf8(c.latin1), c.utf8) << c.terminal;
    EXPECT_EQ(common::text::terminalText(c.latin1), c.terminal) << c.terminal;
  }
}

// Every Latin-1 byte survives the trip through UTF-8; what Latin-1 cannot
// hold or is not UTF-8 at all comes back as nothing.
TEST(Text, Utf8ToLatin1TakesExactlyLatin1) {
  std::string every;
  for (int c = 0; c < 256; ++c) every += char(c);
  EXPECT_EQ(common::text::utf8ToLatin1(common::text::latin1ToUtf8(every)), every);
  for (const std::string bad : {"\xC4\x80" /* U+0100 */, "\xE2\x82\xAC" /* euro sign */, "\xC3" /* cut short */,
                                "\xC3(" /* no continuation */, "\xC1\x81" /* overlong 'A' */, "\xE9" /* Latin-1 */})
    EXPECT_EQ(common::text::utf8ToLatin1(bad), std::nullopt) << common::text::terminalText(bad);
}

}  // namespace
