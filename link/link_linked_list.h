// Received packets and the first-in-first-out list that holds them.
//
// A node keeps one packet as the receive state machine rebuilt it. The list
// is a head node that carries no packet, with packets appended at its tail
// and taken from its front. The list itself is not locked; its owner
// serialises access.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace linkra {

class CLinkedList {
 public:
  CLinkedList() = default;
  ~CLinkedList();
  CLinkedList(const CLinkedList&) = delete;
  CLinkedList& operator=(const CLinkedList&) = delete;

  uint8_t type = 0;
  uint16_t length = 0;  // the frame's L
  uint16_t filled = 0;  // payload bytes stored so far

  // Obtains the data buffer of exactly `length` bytes and stores the length.
  // False when memory is short.
  bool AllocateData(uint16_t frameLength);
  uint8_t* Data() { return data_.get(); }
  // The payload bytes stored so far.
  std::span<const uint8_t> Payload() const { return {data_.get(), filled}; }

  // --- on a list head
  void PushNode(std::unique_ptr<CLinkedList> node);
  // The front packet, or nullptr when the list is empty.
  std::unique_ptr<CLinkedList> PopNode();
  // Whether the list holds a packet.
  bool isDataValid() const { return next_ != nullptr; }
  // Destroys every queued packet.
  void Clear();

 private:
  std::unique_ptr<CLinkedList> next_;
  CLinkedList* tail_ = nullptr;  // last node, kept on the head only
  std::unique_ptr<uint8_t[]> data_;
};

}  // namespace linkra
