// The item dialogs' rules that need no window: how a number field's text
// becomes a value, how a name field is checked on OK, and which satellite
// controls the LNB type and the motor mode enable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// A number field's text as the dialogs read it: leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x"
// or "0X". Anything else (an empty field, a blank after the digits, a value
// outside 32 bits) gives 0. Hexadecimal digits give a 32-bit pattern, so
// "$FFFFFFFF" is -1; a sign before them negates that value.
int32_t ReadDialogInteger(std::string_view text);

// Longest names the dialogs accept.
inline constexpr size_t SatelliteNameLimit = 16;
inline constexpr size_t ChannelNameLimit = 16;
inline constexpr size_t GroupNameLimit = 10;

// What pressing OK does with a name field.
struct NameCheck {
  enum Verdict {
    Empty,      // the field gets the focus; the dialog stays open
    Shortened,  // the field now holds `field`; the dialog stays open for a second OK
    Accepted,   // the dialog ends with OK and keeps `field` as its name
  };
  Verdict verdict;
  std::string field;  // the field's text after the check
};
NameCheck CheckDialogName(const std::string& text, size_t limit);

// Controls of the satellite dialog that the LNB type governs.
struct LnbControls {
  bool tone22kEnabled;         // "22KHz"; when disabled it is also unchecked
  bool lnbFrequenciesEnabled;  // "LNB Freq. High" and "LNB Freq. Low"; their text stays
};
// Normal (0) enables them, Universal (1) disables them; other values
// change nothing.
std::optional<LnbControls> LnbRule(int32_t lnbType);

// Controls of the satellite dialog that the motor mode governs ("Use" never
// changes).
struct MotorControls {
  bool motorPositionEnabled;
  bool diseqcPortEnabled;
  bool longitudeEnabled;
  bool eastWestEnabled;
};
// For disable (0), Diseqc Motor (1) and USALS (2); typed text (-1) and any
// other value change nothing.
std::optional<MotorControls> MotorRule(int32_t motorMode);

}  // namespace settings
