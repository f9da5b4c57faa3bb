#include "vrx_records.h"

#include <algorithm>
#include <cstring>

#include "bytes.h"

namespace vrx {
namespace {

uint32_t loadUnit(const uint8_t* p, uint8_t unitBytes) {
  switch (unitBytes) {
    case 1: return p[0];
    case 2: return bytes::loadLe16(p);
    default: return bytes::loadLe32(p);
  }
}

void storeUnit(uint8_t* p, uint8_t unitBytes, uint32_t value) {
  switch (unitBytes) {
    case 1: p[0] = uint8_t(value); break;
    case 2: bytes::storeLe16(p, uint16_t(value)); break;
    default: bytes::storeLe32(p, value); break;
  }
}

uint32_t maskOf(uint8_t width) { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u); }

}  // namespace

uint32_t getField(const uint8_t* record, Field field) {
  return (loadUnit(record + field.offset, field.unitBytes) >> field.bit) & maskOf(field.width);
}

void setField(uint8_t* record, Field field, uint32_t value) {
  uint8_t* unit = record + field.offset;
  const uint32_t mask = maskOf(field.width) << field.bit;
  const uint32_t merged = (loadUnit(unit, field.unitBytes) & ~mask) | ((value << field.bit) & mask);
  storeUnit(unit, field.unitBytes, merged);
}

std::string getText(const uint8_t* record, TextField field) {
  const char* text = reinterpret_cast<const char*>(record + field.offset);
  return std::string(text, strnlen(text, field.size));
}

void setText(uint8_t* record, TextField field, std::string_view text, size_t maxChars) {
  const size_t length = std::min({text.size(), maxChars, size_t(field.size - 1)});
  uint8_t* to = record + field.offset;
  std::memcpy(to, text.data(), length);
  to[length] = 0;
}

namespace listview_rec {
bool isValid(const uint8_t* record) {
  return getField(record, sortType) <= kMaxSortType && getField(record, namePatternFirstByte) != 0xFF;
}
}  // namespace listview_rec

}  // namespace vrx
