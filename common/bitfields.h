// The bit-field mover.
//
// In memory (the engine's form) the fields of a byte or 16-bit word are
// packed from the least significant bit: the first field listed takes the
// lowest bits. In the receiver's file form the same fields are packed from
// the most significant bit: the first field takes the highest bits. A field's
// value is never bit-reversed, only moved.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

namespace common::bitfields {

// A field layout: widths from the first field on. Valid when at least one
// width is given and they add up to the unit size (8 or 16 bits).
struct Layout {
  std::span<const uint8_t> widths;
  int unitBits;  // 8 or 16

  // Sum of all widths.
  int widthSum() const;
  // True when the widths fill the unit exactly.
  bool valid() const { return !widths.empty() && widthSum() == unitBits; }
};

// Result of a move: the moved value and whether the layout was valid. With
// an invalid layout only the fields that lie wholly inside the unit (on both
// sides) are moved; the rest of the result is zero.
struct Moved {
  uint32_t value;
  bool layoutValid;
  int widthSum;
};

// Memory form (first field lowest) to file form (first field highest).
Moved memoryToFile(uint32_t memoryValue, const Layout& layout);
// File form (first field highest) to memory form (first field lowest).
Moved fileToMemory(uint32_t fileValue, const Layout& layout);

// Field i of a memory-form value (first field lowest).
uint32_t fieldOfMemory(uint32_t memoryValue, const Layout& layout, int index);

}  // namespace common::bitfields
