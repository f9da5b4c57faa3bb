#include "link/link_frame_receiver.h"

#include <new>

#include "link/link_frames.h"

namespace linkra {

void FrameReceiver::Feed(uint8_t b) {
  switch (state_) {
    case Hunting:
      // Only hunting bytes feed the flag pair, so bytes inside a frame never
      // start another one.
      if (insertpkflag(b)) StartPacket();
      break;
    case Type:
      node_->type = b;
      state_ = Length;
      break;
    case Length: {
      if (!Collect2ByteData(b, collected_)) break;
      const uint16_t length = collected_;
      if (length >= kLengthLimit || !node_->AllocateData(length)) {
        node_.reset();
        state_ = Hunting;
        break;
      }
      state_ = Payload;
      break;
    }
    case Payload:
      CopyDataNode(b);
      break;
    case EndMark:
      if (Collect2ByteData(b, collected_)) Finish(collected_);
      break;
  }
}

void FrameReceiver::Reset() {
  state_ = Hunting;
  node_.reset();
  previousByte_ = 0;
  lastByte_ = 0;
  collectorHasFirst_ = false;
  collected_ = 0;
}

bool FrameReceiver::insertpkflag(uint8_t b) {
  previousByte_ = lastByte_;
  lastByte_ = b;
  return previousByte_ == kFlagFirst && lastByte_ == kFlagSecond;
}

bool FrameReceiver::Collect2ByteData(uint8_t b, uint16_t& value) {
  if (!collectorHasFirst_) {
    value = uint16_t(b << 8);
    collectorHasFirst_ = true;
    return false;
  }
  value = uint16_t(value | b);
  collectorHasFirst_ = false;
  return true;
}

void FrameReceiver::CopyDataNode(uint8_t b) {
  CLinkedList& node = *node_;
  if (node.length < 4) {
    state_ = EndMark;
    return;
  }
  node.Data()[node.filled++] = b;
  // L - 1 payload bytes; the next byte starts the end mark.
  if (node.filled > node.length - 2) state_ = EndMark;
}

void FrameReceiver::StartPacket() {
  // Without memory for a node the frame is let pass and hunting goes on.
  node_.reset(new (std::nothrow) CLinkedList());
  if (!node_) return;
  collectorHasFirst_ = false;
  state_ = Type;
}

void FrameReceiver::Finish(uint16_t endMark) {
  std::unique_ptr<CLinkedList> node = std::move(node_);
  state_ = Hunting;
  if (endMark != kEndMark) return;
  const uint8_t type = node->type;
  sink_(type, std::move(node));
}

}  // namespace linkra
