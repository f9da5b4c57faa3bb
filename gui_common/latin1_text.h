// The one seam between the widgets' texts and the 8-bit names that the
// stores, the files and the receiver hold. Names are Latin-1: one byte a
// character, so a byte 0xE4 is "ä" and "ä" is the byte 0xE4. A character that
// Latin-1 cannot hold is never changed silently: callers ask first and refuse
// the text with `NonLatin1Message`.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace guicommon {

// The text of an 8-bit name, as the widgets show it.
QString FromLatin1(std::string_view bytes);

// The first character of `text` that Latin-1 cannot hold (a whole character,
// also when it takes two UTF-16 units), or an empty text when there is none.
QString FirstNonLatin1(const QString& text);

// The bytes of `text`, one per character; nothing when a character has no byte.
std::optional<std::string> ToLatin1(const QString& text);

// The message that refuses `text`, naming its first character that Latin-1
// cannot hold; empty when the whole text can be stored.
QString NonLatin1Message(const QString& text);

}  // namespace guicommon
