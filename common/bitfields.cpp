#include "common/bitfields.h"

namespace common::bitfields {

int Layout::widthSum() const {
  int sum = 0;
  for (uint8_t w : widths) sum += w;
  return sum;
}

namespace {

uint32_t maskOf(int width) { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u); }

// Moves each field from its position on one side to its position on the
// other. `toFile` says which side is the source.
Moved move(uint32_t value, const Layout& layout, bool toFile) {
  uint32_t out = 0;
  int start = 0;  // s_i: bits taken by the fields before this one
  for (uint8_t width : layout.widths) {
    const int memoryShift = start;
    const int fileShift = layout.unitBits - start - width;
    if (width == 0) continue;
    if (fileShift < 0) break;  // the field does not fit in the unit
    const uint32_t mask = maskOf(width);
    const int from = toFile ? memoryShift : fileShift;
    const int to = toFile ? fileShift : memoryShift;
    out |= ((value >> from) & mask) << to;
    start += width;
  }
  return Moved{out, layout.valid(), layout.widthSum()};
}

}  // namespace

Moved memoryToFile(uint32_t memoryValue, const Layout& layout) { return move(memoryValue, layout, true); }
Moved fileToMemory(uint32_t fileValue, const Layout& layout) { return move(fileValue, layout, false); }

uint32_t fieldOfMemory(uint32_t memoryValue, const Layout& layout, int index) {
  int start = 0;
  for (int i = 0; i < index && i < int(layout.widths.size()); ++i) start += layout.widths[i];
  if (index < 0 || index >= int(layout.widths.size())) return 0;
  return (memoryValue >> start) & maskOf(layout.widths[index]);
}

}  // namespace common::bitfields
