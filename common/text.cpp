#include "common/text.h"

namespace common::text {

namespace {

void appendUtf8(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out += char(c);
  } else {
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
