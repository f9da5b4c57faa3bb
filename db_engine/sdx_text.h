// Names of a SatCoDx list in the database's single-byte character set
// (Latin-1).
//
// TV sets copy a channel's name from the broadcast's service description,
// and so keep its character-table selector: a first byte below 0x20 that
// names the table of the rest (the broadcast text rules): 0x01..0x0B the
// ISO 8859 parts 5..15, 0x10 0x00 n part n, 0x11 and 0x14 two-byte Unicode,
// 0x12 Korean, 0x13 Chinese, 0x15 UTF-8. Such a name is converted from its
// table: the selector is dropped, a character Latin-1 holds is stored as
// itself, a Latin letter Latin-1 lacks as its base letter (Turkish Ş as S),
// and any other character (Cyrillic, Greek, Arabic, Hebrew, Thai, Chinese,
// Korean, a sign like €) as '?'. Control codes never reach a name: a line
// break becomes a blank, the others are dropped (the tab stays, as the
// name's trimming treats it as a blank).
//
// A name without a selector is read as the list's own text: a list that
// declares version 105 or later holds UTF-8 names, and so may any other list
// (a name that is valid UTF-8 with a multi-byte character is converted);
// other names are taken byte for byte, but for control bytes other than the
// tab, which are dropped.
//
// Every character gives at most one byte, so a converted name never exceeds
// the field it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vrx {

namespace sdx {

// What the conversion of names changed, summed over names.
struct NameConversion {
  size_t tableNames = 0;         // names that began with a character-table selector
  size_t nearestLetters = 0;     // letters Latin-1 lacks, stored as their base letter
  size_t unknownCharacters = 0;  // characters with no Latin-1 counterpart, stored as '?'

  NameConversion& operator+=(const NameConversion& other);
  bool changedCharacters() const { return nearestLetters + unknownCharacters > 0; }
};

// The text of a name field up to its first NUL character, in Latin-1.
// `declaredUtf8`: the list says its names are UTF-8. Adds what it changed to
// `conversion` when given.
std::string nameToLatin1(std::string_view field, bool declaredUtf8, NameConversion* conversion = nullptr);

}  // namespace sdx

}  // namespace vrx
