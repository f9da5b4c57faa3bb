// Undo for the engine: the whole state the database's bytes and the
// editor's lists depend on, taken as one flat byte string and put back
// exactly, and the difference between two such strings kept small.
//
// A snapshot holds the database part of the flash image, the EEPROM image,
// the working tables with their counts, the current mode, channel and
// satellite, and the service list. It does not hold the document's path or
// the engine's test hooks. Every snapshot has the same size, so that two of
// them compare byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrx {

using EngineSnapshot = std::vector<uint8_t>;

EngineSnapshot takeSnapshot();
// Puts the engine back into the state `snapshot` was taken in. A string of
// another size (not a snapshot) is refused: false, nothing changed.
bool restoreSnapshot(std::span<const uint8_t> snapshot);

// The bytes in which two snapshots differ, holding one side of them. Undo
// keeps one per step rather than whole snapshots: an edit of one channel
// costs some tens of bytes instead of half a megabyte.
class SnapshotDelta {
 public:
  SnapshotDelta() = default;
  // The ranges where `from` and `to` (of one size) differ, holding the bytes
  // of `from`.
  static SnapshotDelta between(std::span<const uint8_t> from, std::span<const uint8_t> to);

  bool empty() const { return ranges_.empty(); }
  // Exchanges the held bytes with those of `snapshot` in the ranges: applied
  // to the `to` snapshot it gives `from` and then holds `to`'s bytes, so the
  // same call goes back and forth.
  void swapWith(std::span<uint8_t> snapshot);
  // Heap bytes the delta keeps.
  size_t memoryBytes() const;

 private:
  struct Range {
    uint32_t offset;
    uint32_t length;
  };
  std::vector<Range> ranges_;
  std::vector<uint8_t> bytes_;  // the ranges' bytes, one after another
};

}  // namespace vrx
