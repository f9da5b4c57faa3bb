// Rebuilds packets from the incoming byte stream, one byte per call.
//
// Five states: hunting for the start flag, type, length, payload, end mark.
// The end of a frame is found from its length alone; the end mark is only
// checked. A complete frame with a good end mark is handed to the packet
// sink; anything else is dropped and hunting resumes with the next byte.
// Never blocks; one node and one buffer of exactly L bytes per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "link/link_linked_list.h"

namespace linkra {

class FrameReceiver {
 public:
  enum State : uint8_t { Hunting = 1, Type = 2, Length = 3, Payload = 4, EndMark = 5 };
  // Takes ownership of each complete packet.
  using PacketSink = std::function<void(uint8_t type, std::unique_ptr<CLinkedList> node)>;

  explicit FrameReceiver(PacketSink sink) : sink_(std::move(sink)) {}

  // One step of the machine for one byte.
  void Feed(uint8_t b);
  // Back to hunting: the current packet, the flag pair and the collector
  // are forgotten.
  void Reset();
  State state() const { return state_; }

  // True when the previous hunting byte was 0x7E and this one is 0xE7.
  // Shifts the pair by one byte.
  bool insertpkflag(uint8_t b);
  // Collects a big-endian 16-bit field: false after the first byte, true
  // (with `value` complete) after the second.
  bool Collect2ByteData(uint8_t b, uint16_t& value);
  // Stores one payload byte. Frames with L below 4 carry no stored payload:
  // the one byte after their length is dropped.
  void CopyDataNode(uint8_t b);

 private:
  void StartPacket();
  void Finish(uint16_t endMark);

  PacketSink sink_;
  State state_ = Hunting;
  std::unique_ptr<CLinkedList> node_;
  uint8_t previousByte_ = 0;
  uint8_t lastByte_ = 0;
  bool collectorHasFirst_ = false;
  uint16_t collected_ = 0;
};

}  // namespace linkra
