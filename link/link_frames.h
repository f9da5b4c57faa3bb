// Frames of the settings link.
//
//   7E E7 | type | L (2 bytes) | payload (L - 1 bytes) | 7E E7
//
// Frame fields and counts are big-endian. Every payload this side builds
// ends in two check bytes 00 00, which nobody checks. Nothing is escaped: a
// receiver finds the end of a frame from L, never from the end mark.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "link/link_records.h"

namespace linkra {

enum PacketType : uint8_t {
  Ack = 1,
  // Type 2 is never sent by the library; received, it is treated like Ack.
  Echo = 3,
  DownloadStart = 4,
  UploadStart = 5,
  UploadInfo = 6,
  End = 7,
  Data = 10,
};

// What the protocol calls a packet type ("Ack", "Data", ...); "" for a
// type it has no name for (type 2 among them).
std::string_view PacketTypeName(uint8_t type);

inline constexpr uint8_t kFlagFirst = 0x7E;
inline constexpr uint8_t kFlagSecond = 0xE7;
inline constexpr uint16_t kEndMark = 0x7EE7;
// Frames announcing this length or more are dropped by the receiving side.
inline constexpr uint16_t kLengthLimit = 20000;

using Frame = std::vector<uint8_t>;
using RecordCounts = std::array<uint16_t, kRecordKindCount>;

// A frame of `type` whose payload is `body` followed by the check bytes.
Frame BuildFrame(uint8_t type, std::span<const uint8_t> body);

// The fixed packets: payload 01 00 00, L = 4.
Frame AckFrame();
Frame EchoFrame();
Frame UploadStartFrame();
Frame EndFrame();
// Payload 02, the five counts high byte first in kind order, 00 00 (L = 14).
Frame DownloadStartFrame(const RecordCounts& counts);
// The receiver's answer to UploadStart; laid out like DownloadStart.
Frame UploadInfoFrame(const RecordCounts& counts);
// Payload: kind, position (high, low), the record's bytes, 00 00; L = size + 6.
Frame DataFrame(uint16_t position, RecordKind kind, std::span<const uint8_t> record);

// The five counts of a DownloadStart or UploadInfo payload (bytes 1 to 10),
// or nothing when the payload is too short to hold them.
std::optional<RecordCounts> ParseCounts(std::span<const uint8_t> payload);

// One record carried by a Data payload.
struct DataRecord {
  RecordKind kind;
  uint16_t position;
  std::span<const uint8_t> bytes;  // exactly RecordSize(kind) bytes
};
// Nothing for an unknown kind or a payload too short for the kind's record.
std::optional<DataRecord> ParseDataPayload(std::span<const uint8_t> payload);

}  // namespace linkra
