/*
 * Converts between Latin-1 and UTF-8 one byte at a time. Each byte from 0x80 up becomes a two-byte
 * sequence, and the reverse accepts only those sequences. The terminal form escapes control bytes
 * as \xHH before converting the rest.
 */
#include "common/text.h"

namespace common::text {

namespace {

void appendUtf8(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out += char(c);
  } else {
    // The lead byte is always C2 or C3, since c >> 6 is 2 or 3 here. Example: 0xE9 gives 0xC0|3 =
    // 0xC3, then 0x80|0x29 = 0xA9.
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  }
}

bool isControl(unsigned char c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

std::string latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char c : latin1) appendUtf8(out, c);
  return out;
}

std::optional<std::string> utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    // Two-byte forms from C2 80 to C3 BF are exactly U+0080..U+00FF; C0 and
    // C1 would be overlong forms of ASCII.
    if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(utf8[++i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // The low two bits of C2 or C3 supply the top two bits. Example: C3 A9 gives (3 << 6) | 0x29 =
    // 0xE9.
    out += char(((c & 0x03) << 6) | (next & 0x3F));
  }
  return out;
}

std::string terminalText(std::string_view latin1) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char c : latin1) {
    if (isControl(c)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace common::text
