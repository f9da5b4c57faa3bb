// Texts of the receiver's single-byte character set (Latin-1) for the
// desktop, which speaks UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common::text {

// Each byte taken as a Latin-1 character, in UTF-8. Every byte stays
// recoverable, so this also suits names that were never meant as Latin-1.
std::string latin1ToUtf8(std::string_view latin1);

// The Latin-1 bytes of a UTF-8 text; nothing when the text is not valid
// UTF-8 or holds a character above U+00FF, which no byte can stand for.
std::optional<std::string> utf8ToLatin1(std::string_view utf8);

// A Latin-1 text for a terminal: in UTF-8, with every control character
// (C0, DEL and the C1 range 0x80-0x9F) shown as "\xHH", so that a name can
// neither move the cursor nor switch the terminal's colours or modes.
std::string terminalText(std::string_view latin1);

}  // namespace common::text
