// The link's receive side: any bytes from the receiver through the frame
// state machine and packet dispatch, in any transfer state, and every queued
// Data packet stored into a receive set of small announced counts (kept
// small so an input runs fast). Whatever came before, a whole Data frame
// sent after a protocol reset must arrive and be stored intact.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "link/link_frames.h"
#include "link/link_navlink.h"

namespace {

// Input layout:
//   0       transfer state (low two bits)
//   1..5    receive set counts, one byte each, below 32
//   6..     bytes from the receiver
constexpr size_t kHeaderSize = 6;
constexpr uint16_t kCountCap = 32;

class NullWriter : public linkra::PacketWriter {
 public:
  bool WriteToPort(const uint8_t*, size_t length) override {
    written += length;
    return true;
  }
  size_t written = 0;
};

linkra::RecordCounts countsFrom(const uint8_t* bytes) {
  linkra::RecordCounts counts{};
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = uint16_t(bytes[i] % kCountCap);
  return counts;
}

// Stores every queued packet; a stored record must sit in its slot.
void storeQueued(linkra::Cnavlink& link) {
  while (auto packet = link.ReadBuffer()) {
    FUZZ_CHECK(packet->filled <= packet->length, "a packet holds no more than its length");
    if (packet->type != linkra::Data) continue;
    const auto stored = link.StoreReceivedRecord(*packet);
    if (stored.outcome != linkra::StoredRecord::Stored) continue;
    const auto record = linkra::ParseDataPayload(packet->Payload());
    FUZZ_CHECK(record.has_value(), "a stored record parses");
    const auto& array = link.ReceiveSet().Of(stored.kind);
    FUZZ_CHECK(stored.position < array.Count(), "a stored record lies within its count");
    FUZZ_CHECK(std::memcmp(array.RecordAt(stored.position), record->bytes.data(), record->bytes.size()) == 0,
               "a stored record holds the packet's bytes");
  }
}

void feed(linkra::Cnavlink& link, std::span<const uint8_t> bytes) {
  for (uint8_t b : bytes) link.Communication(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderSize) return 0;
  NullWriter writer;
  linkra::Cnavlink link(&writer);
  link.SetReplyTimeout(std::chrono::milliseconds(0));
  link.SetNavStat(linkra::NavlinkState(data[0] & 3));
  const auto counts = countsFrom(data + 1);
  FUZZ_CHECK(link.ReceiveSet().Allocate(counts) == 1, "a small receive set is allocated");

  const std::span<const uint8_t> stream(data + kHeaderSize, size - kHeaderSize);
  feed(link, stream);
  storeQueued(link);

  // A clean frame after a reset: the first record slot of the first kind
  // with room, its bytes taken from the input.
  link.ResetProtocol();
  link.SetNavStat(linkra::NavlinkState::Uploading);
  const linkra::RecordCounts one = {1, 1, 1, 1, 1};
  FUZZ_CHECK(link.ReceiveSet().Allocate(one) == 1, "one record per kind is allocated");
  const auto kind = linkra::kRecordKinds[data[0] % linkra::kRecordKindCount];
  std::vector<uint8_t> record(linkra::RecordSize(kind));
  std::copy_n(stream.begin(), std::min(stream.size(), record.size()), record.begin());
  feed(link, linkra::DataFrame(0, kind, record));
  auto packet = link.ReadBuffer();
  FUZZ_CHECK(packet != nullptr, "a whole frame after a reset arrives");
  FUZZ_CHECK(link.StoreReceivedRecord(*packet).outcome == linkra::StoredRecord::Stored, "its record is stored");
  FUZZ_CHECK(std::memcmp(link.ReceiveSet().Of(kind).RecordAt(0), record.data(), record.size()) == 0,
             "its record arrives intact");
  FUZZ_CHECK(link.ReadBuffer() == nullptr, "one frame makes one packet");
  return 0;
}
