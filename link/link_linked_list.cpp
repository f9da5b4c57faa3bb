/*
 * Keeps the FIFO of received packets. The head node owns the chain through next_ and points at the
 * last node through tail_, so pushes go to the tail and pops come from the front in constant time.
 */
#include "link/link_linked_list.h"

#include <new>

namespace linkra {

CLinkedList::~CLinkedList() { Clear(); }

bool CLinkedList::AllocateData(uint16_t frameLength) {
  data_.reset(new (std::nothrow) uint8_t[frameLength]());
  if (!data_) return false;
  length = frameLength;
  filled = 0;
  return true;
}

void CLinkedList::PushNode(std::unique_ptr<CLinkedList> node) {
  if (!node) return;
  // A pushed node brings no chain of its own along.
  node->next_.reset();
  CLinkedList* raw = node.get();
  if (tail_) {
    tail_->next_ = std::move(node);
  } else {
    next_ = std::move(node);
  }
  tail_ = raw;
}

std::unique_ptr<CLinkedList> CLinkedList::PopNode() {
  if (!next_) return nullptr;
  std::unique_ptr<CLinkedList> front = std::move(next_);
  next_ = std::move(front->next_);
  // Emptied, the list drops tail_ so the next push attaches to the head again.
  if (!next_) tail_ = nullptr;
  return front;
}

void CLinkedList::Clear() {
  // Node by node, so a long queue never recurses through the destructors.
  while (next_) {
    std::unique_ptr<CLinkedList> front = std::move(next_);
    next_ = std::move(front->next_);
  }
  tail_ = nullptr;
}

}  // namespace linkra
