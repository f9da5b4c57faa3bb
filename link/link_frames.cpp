/*
 * Builds the outgoing frames of each packet type and unpacks the payloads of received ones. Every
 * builder fills only the body; BuildFrame wraps it in the flag pair, type, big-endian length, two
 * zero check bytes and the end mark. The parsers take a payload as the receiver stored it and
 * return nothing when it is too short.
 */
#include "link/link_frames.h"

#include "common/bytes.h"

namespace linkra {

namespace {

// Byte 0 of a payload that carries counts, and of every fixed packet.
constexpr uint8_t kCountsMarker = 0x02;
constexpr uint8_t kFixedMarker = 0x01;
constexpr size_t kCheckBytes = 2;
// The marker byte plus two bytes per record kind; the check bytes are added later by BuildFrame.
constexpr size_t kCountsPayload = 1 + 2 * kRecordKindCount;
constexpr size_t kDataHeader = 3;  // kind, position high, position low

Frame FixedFrame(uint8_t type) {
  const uint8_t body[] = {kFixedMarker};
  return BuildFrame(type, body);
}

Frame CountsFrame(uint8_t type, const RecordCounts& counts) {
  uint8_t body[kCountsPayload];
  body[0] = kCountsMarker;
  // Count i lands at bytes 1 + 2i and 2 + 2i, high byte first.
  for (size_t i = 0; i < counts.size(); ++i) common::bytes::storeBe16(body + 1 + 2 * i, counts[i]);
  return BuildFrame(type, body);
}

struct TypeName {
  PacketType type;
  std::string_view name;
};

constexpr TypeName kTypeNames[] = {
    {Ack, "Ack"},          {Echo, "Echo"}, {DownloadStart, "DownloadStart"}, {UploadStart, "UploadStart"},
    {UploadInfo, "UploadInfo"}, {End, "End"},   {Data, "Data"},
};

}  // namespace

// A linear search of the table; an unlisted type gives an empty view.
std::string_view PacketTypeName(uint8_t type) {
  for (const auto& entry : kTypeNames)
    if (entry.type == type) return entry.name;
  return {};
}

Frame BuildFrame(uint8_t type, std::span<const uint8_t> body) {
  // L counts the type byte, the body and the check bytes, so a one-byte fixed body gives L = 4.
  const size_t length = 1 + body.size() + kCheckBytes;
  Frame frame;
  // The whole frame is L plus six bytes: two flags, the two length bytes and the two end-mark
  // bytes.
  frame.reserve(length + 6);
  frame.push_back(kFlagFirst);
  frame.push_back(kFlagSecond);
  frame.push_back(type);
  frame.push_back(uint8_t(length >> 8));
  frame.push_back(uint8_t(length));
  frame.insert(frame.end(), body.begin(), body.end());
  frame.insert(frame.end(), kCheckBytes, 0x00);
  frame.push_back(kFlagFirst);
  frame.push_back(kFlagSecond);
  return frame;
}

Frame AckFrame() { return FixedFrame(Ack); }
Frame EchoFrame() { return FixedFrame(Echo); }
Frame UploadStartFrame() { return FixedFrame(UploadStart); }
Frame EndFrame() { return FixedFrame(End); }
Frame DownloadStartFrame(const RecordCounts& counts) { return CountsFrame(DownloadStart, counts); }
Frame UploadInfoFrame(const RecordCounts& counts) { return CountsFrame(UploadInfo, counts); }

// An 8-byte record makes a body of 11 bytes and L = 14.
Frame DataFrame(uint16_t position, RecordKind kind, std::span<const uint8_t> record) {
  std::vector<uint8_t> body;
  body.reserve(kDataHeader + record.size());
  body.push_back(uint8_t(kind));
  body.push_back(uint8_t(position >> 8));
  body.push_back(uint8_t(position));
  body.insert(body.end(), record.begin(), record.end());
  return BuildFrame(Data, body);
}

std::optional<RecordCounts> ParseCounts(std::span<const uint8_t> payload) {
  if (payload.size() < kCountsPayload) return std::nullopt;
  RecordCounts counts{};
  // Byte 0, the marker, is not read here; counts start at byte 1.
  for (size_t i = 0; i < counts.size(); ++i) counts[i] = common::bytes::loadBe16(payload.data() + 1 + 2 * i);
  return counts;
}

std::optional<DataRecord> ParseDataPayload(std::span<const uint8_t> payload) {
  if (payload.size() < kDataHeader || !IsRecordKind(payload[0])) return std::nullopt;
  const auto kind = RecordKind(payload[0]);
  const size_t size = RecordSize(kind);
  // Anything after the record, such as the check bytes, is left out of the returned span.
  if (payload.size() < kDataHeader + size) return std::nullopt;
  return DataRecord{kind, common::bytes::loadBe16(payload.data() + 1), payload.subspan(kDataHeader, size)};
}

}  // namespace linkra
