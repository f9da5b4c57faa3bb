/*
 * Reads and writes bounded NUL-terminated text fields inside byte records, and checks list-view
 * records.
 */
#include "db_engine/vrx_records.h"

#include <algorithm>
#include <cstring>

namespace vrx {

std::string getText(const uint8_t* record, TextField field) {
  const char* text = reinterpret_cast<const char*>(record + field.offset);
  return std::string(text, strnlen(text, field.size));
}

void setText(uint8_t* record, TextField field, std::string_view text, size_t maxChars) {
  // The cap keeps one byte for the NUL; e.g. 20 characters into a 12-byte field with maxChars 15
  // copy 11.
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
