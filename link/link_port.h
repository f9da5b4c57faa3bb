// The two seams between the packet protocol and the serial port engine.
//
// The protocol writes whole packets through a PacketWriter and is fed every
// received byte through a ByteReceiver. The serial port engine implements the
// first and calls the second from its monitoring thread; tests put a fake on
// either side.
#pragma once

#include <cstddef>
#include <cstdint>

namespace linkra {

class PacketWriter {
 public:
  virtual ~PacketWriter() = default;
  // Queues one packet for sending. Returns false when the port cannot take it
  // (closed, or the packet does not fit); the caller treats that as a failed
  // step.
  virtual bool WriteToPort(const uint8_t* bytes, size_t length) = 0;
};

class ByteReceiver {
 public:
  virtual ~ByteReceiver() = default;
  // One step of the receive state machine for one incoming byte; always 1.
  virtual int Communication(uint8_t byte) = 0;
};

}  // namespace linkra
