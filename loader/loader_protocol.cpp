#include "loader/loader_protocol.h"

#include "common/bytes.h"

namespace loader {

uint32_t byteSum(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  for (uint8_t b : bytes) sum += b;
  return sum;
}

Header commandHeader(uint8_t command, uint8_t argument, uint8_t argument2, uint32_t value) {
  Header h{kHeaderMark, argument, command, argument2, 0, 0, 0, 0};
  common::bytes::storeBe32(h.data() + 4, value);
  return h;
}

Header replyHeader(uint8_t code, uint8_t argument) { return Header{kHeaderMark, argument, code, 0, 0, 0, 0, 0}; }

}  // namespace loader
