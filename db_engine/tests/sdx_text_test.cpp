#include <gtest/gtest.h>

#include <string>

#include "db_engine/sdx_text.h"

namespace vrx {

namespace {

using vrx::sdx::NameConversion;
using vrx::sdx::nameToLatin1;
using namespace std::string_literals;

struct NameCase {
  const char* what;
  std::string field;  // the name's bytes as the list holds them
  bool declaredUtf8;
  std::string expected;
  size_t tableNames, nearestLetters, unknownCharacters;
};

const NameCase kNames[] = {
    // ISO 8859-9, the Turkish lists: only six letters differ from Latin-1.
    {"8859-9 name with Latin-1 letters", "\x05TARIM T\xDCRK", false, "TARIM T\xDCRK", 1, 0, 0},
    {"8859-9 letters Latin-1 lacks", "\x05\xD0\xF0\xDD\xFD\xDE\xFE", false, "GgIiSs", 1, 6, 0},
    {"8859-9 C, O and their small letters with cedilla and diaeresis as they are", "\x05\xC7\xD6\xE7\xF6", false,
     "\xC7\xD6\xE7\xF6", 1, 0, 0},
    // Cyrillic has no Latin-1 letter: every letter is '?', the rest stays.
    {"8859-5 Cyrillic", "\x01NTV \xBF\xD5\xE0\xD2\xEB\xD9", false, "NTV ??????", 1, 0, 6},
    {"8859-5 no-break space is Latin-1",
     "\x01"
     "A\xA0"
     "B",
     false,
     "A\xA0"
     "B",
     1, 0, 0},
    {"8859-7 Greek", "\x03\xC1\xD4 1", false, "?? 1", 1, 0, 2},
    {"8859-15 euro sign and ligatures", "\x0B\xA4 \xBC\xBD \xE9", false, "? Oo \xE9", 1, 2, 1},
    {"8859-3 unassigned position",
     "\x10\x00\x03"
     "A\xA5"s,
     false, "A?", 1, 0, 1},
    // 0x10 0x00 n: part n by number.
    {"part 2 by number",
     "\x10\x00\x02\xA3\xF3"
     "d\xBC"s,
     false,
     "L\xF3"
     "dz",
     1, 2, 0},
    {"part 1 by number is Latin-1", "\x10\x00\x01M\xFCnchen"s, false, "M\xFCnchen", 1, 0, 0},
    {"part 12 does not exist",
     "\x10\x00\x0C"
     "AB\xE9"s,
     false, "AB?", 1, 0, 1},
    {"part number selector cut short", "\x10", false, "", 1, 0, 0},
    // Multi-byte sets.
    {"two-byte Unicode", "\x11\x00T\x00\xFC\x01\x5F\x04\x10\x00"s, false, "T\xFCs?", 1, 1, 1},
    {"two-byte Unicode ends at U+0000",
     "\x11\x00"
     "A\x00\x00\x00"
     "B"s,
     false, "A", 1, 0, 0},
    {"UTF-8",
     "\x15T\xC3\xBCrk \xC5\x9F"
     "ov",
     false, "T\xFCrk sov", 1, 1, 0},
    {"UTF-8 with a stray byte",
     "\x15"
     "A\xFF"
     "B",
     false, "A?B", 1, 0, 1},
    {"Korean: ASCII stays, a character is '?'", "\x12KBS \xB0\xA1", false, "KBS ?", 1, 0, 1},
    {"reserved selector keeps ASCII",
     "\x0C"
     "ABC\xE9",
     false, "ABC?", 1, 0, 1},
    {"encoding type id skipped with its selector",
     "\x1F\x01"
     "ABC",
     false, "ABC", 1, 0, 0},
    {"lone selector", "\x05", false, "", 1, 0, 0},
    // Control codes of the broadcast text rules never reach the name.
    {"emphasis and line break in a single-byte table",
     "\x05\x86"
     "BBC\x87\x8AN\x05"
     "ews",
     false, "BBC News", 1, 0, 0},
    {"emphasis and line break in UTF-8",
     "\x15\xEE\x82\x86"
     "A\xEE\x82\x8A"
     "B",
     false, "A B", 1, 0, 0},
    // Names without a selector: as the list's own text.
    {"single-byte name byte for byte", "Gold \xD6st", false, "Gold \xD6st", 0, 0, 0},
    {"CP1252 bytes stay", "Caf\xE9 \x80", false, "Caf\xE9 \x80", 0, 0, 0},
    {"text ends at NUL", "AB\0\xE4"s, false, "AB", 0, 0, 0},
    {"control byte inside a name dropped, tab kept",
     "A\x05"
     "B\tC",
     false, "AB\tC", 0, 0, 0},
    {"declared UTF-8 letter Latin-1 lacks",
     "\xC5\x9E"
     "ah",
     true, "Sah", 0, 1, 0},
    {"declared UTF-8 sign Latin-1 lacks", "\xE2\x82\xAC", true, "?", 0, 0, 1},
    {"undeclared valid UTF-8 converted", "K\xC3\xB6ln", false, "K\xF6ln", 0, 0, 0},
};

TEST(SdxNameText, SelectorsAndTablesToLatin1) {
  for (const auto& c : kNames) {
    SCOPED_TRACE(c.what);
    NameConversion conversion;
    const std::string name = nameToLatin1(c.field, c.declaredUtf8, &conversion);
    EXPECT_EQ(name, c.expected);
    EXPECT_EQ(conversion.tableNames, c.tableNames);
    EXPECT_EQ(conversion.nearestLetters, c.nearestLetters);
    EXPECT_EQ(conversion.unknownCharacters, c.unknownCharacters);
  }
}

// Whatever follows a selector: the name is no longer than its field (so the
// engine's name limits hold as they did), and neither the selector nor a
// control byte reaches it.
TEST(SdxNameText, ConvertedNamesAreNoLongerAndFreeOfControlBytes) {
  const uint8_t lastBytes[] = {0x00, 0x05, 0x20, 0x41, 0x80, 0x8A, 0x9F, 0xA0, 0xC3, 0xDE, 0xFF};
  for (int selector = 0x01; selector <= 0x1F; ++selector) {
    for (int first = 0; first <= 0xFF; ++first) {
      for (const uint8_t last : lastBytes) {
        const std::string field{char(selector), char(first), char(last), 'X'};
        const std::string name = nameToLatin1(field, false);
        ASSERT_LE(name.size(), field.size() - 1) << selector << ' ' << first << ' ' << int(last);
        for (const char byte : name) {
          const auto b = uint8_t(byte);
          ASSERT_TRUE(b == '\t' || (b >= 0x20 && b != 0x7F && (b < 0x80 || b >= 0xA0)))
              << "selector " << selector << ", bytes " << first << ' ' << int(last) << " gave byte " << int(b);
        }
      }
    }
  }
}

}  // namespace

}  // namespace vrx
