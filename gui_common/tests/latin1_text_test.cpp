/*
 * Checks the Latin-1 conversions both ways. Every byte from 1 to 255 passes through FromLatin1 and
 * ToLatin1 and comes back unchanged. Text holding a character past Latin-1 gets no result from
 * ToLatin1, and NonLatin1Message names the first such character with its code point.
 */
#include "gui_common/latin1_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin1TextTest, EveryByteCrossesBothWaysUnchanged) {
  std::string all;
  // Byte 0 is left out, so the string holds 255 bytes, one of each other value.
  for (int b = 1; b < 256; ++b) all.push_back(char(b));
  const QString shown = guicommon::FromLatin1(all);
  ASSERT_EQ(shown.size(), 255);
  // The index is the byte minus one, because byte 0 was skipped: byte 0xE4 sits at index 0xE3 as
  // the same code point.
  EXPECT_EQ(shown.at(0xE4 - 1), QChar(0xE4));
  EXPECT_EQ(guicommon::ToLatin1(shown), all);
  EXPECT_TRUE(guicommon::NonLatin1Message(shown).isEmpty());
}

TEST(Latin1TextTest, ACharacterLatin1CannotHoldIsRefusedByName) {
  struct Case {
    QString text;
    QString named;
  };
  const Case cases[] = {
      {QStringLiteral("Euro \u20AC TV"), QStringLiteral("\"\u20AC\" (U+20AC)")},
      {QStringLiteral("\u0416 first"), QStringLiteral("\"\u0416\" (U+0416)")},
      {QStringLiteral("TRT \u015F then \u20AC"), QStringLiteral("\"\u015F\" (U+015F)")},
      {QString::fromUtf8("Emoji \xF0\x9F\x93\xBA"), QString::fromUtf8("\"\xF0\x9F\x93\xBA\" (U+1F4FA)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_FALSE(guicommon::ToLatin1(c.text).has_value());
    EXPECT_TRUE(guicommon::NonLatin1Message(c.text).contains(c.named)) << guicommon::NonLatin1Message(c.text).toStdString();
  }
}

}  // namespace
