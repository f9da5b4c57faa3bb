#include "settings_store/dialog_rules.h"

#include <limits>

namespace settings {

namespace {

// The value of one digit in `base`, or nothing.
std::optional<uint32_t> DigitValue(char c, uint32_t base) {
  uint32_t v;
  if (c >= '0' && c <= '9')
    v = uint32_t(c - '0');
  else if (base == 16 && c >= 'a' && c <= 'f')
    v = uint32_t(c - 'a' + 10);
  else if (base == 16 && c >= 'A' && c <= 'F')
    v = uint32_t(c - 'A' + 10);
  else
    return std::nullopt;
  return v;
}

// The digits that make up the rest of the text, as a magnitude that fits in
// `limit`; nothing for no digits, another character or a larger value.
std::optional<uint64_t> Magnitude(std::string_view digits, uint32_t base, uint64_t limit) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const auto digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    value = value * base + *digit;
    if (value > limit) return std::nullopt;
  }
  return value;
}

// Removes `prefix` from the front of `text` when it is there.
bool Consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

}  // namespace

int32_t ReadDialogInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const bool negative = Consume(text, "-");
  if (!negative) Consume(text, "+");

  const bool hex =
      Consume(text, "$") || Consume(text, "0x") || Consume(text, "0X") || Consume(text, "x") || Consume(text, "X");
  if (hex) {
    const auto pattern = Magnitude(text, 16, std::numeric_limits<uint32_t>::max());
    if (!pattern) return 0;
    const uint32_t bits = uint32_t(*pattern);
    return int32_t(negative ? 0u - bits : bits);
  }
  // -2147483648 is the one value whose magnitude exceeds the positive range.
  const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
  const auto magnitude = Magnitude(text, 10, limit);
  if (!magnitude) return 0;
  return int32_t(negative ? -int64_t(*magnitude) : int64_t(*magnitude));
}

NameCheck CheckDialogName(const std::string& text, size_t limit) {
  if (text.empty()) return {NameCheck::Empty, text};
  if (text.size() > limit) return {NameCheck::Shortened, text.substr(0, limit)};
  return {NameCheck::Accepted, text};
}

std::optional<LnbControls> LnbRule(int32_t lnbType) {
  switch (lnbType) {
    case 0:
      return LnbControls{.tone22kEnabled = true, .lnbFrequenciesEnabled = true};
    case 1:
      return LnbControls{.tone22kEnabled = false, .lnbFrequenciesEnabled = false};
    default:
      return std::nullopt;
  }
}

std::optional<MotorControls> MotorRule(int32_t motorMode) {
  //                                      position  port   longitude  east/west
  switch (motorMode) {
    case 0:
      return MotorControls{false, true, false, false};
    case 1:
      return MotorControls{true, false, false, false};
    case 2:
      return MotorControls{false, false, true, true};
    default:
      return std::nullopt;
  }
}

}  // namespace settings
