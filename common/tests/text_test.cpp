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

}  // namespace
