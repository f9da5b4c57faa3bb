/*
 * Gives the protocol's codes their names, and builds the byte sums and 8-byte headers the loader
 * and the simulated boot loader exchange. Commands and replies have separate name tables, so a
 * command and a reply may share a value without clashing. Every header is laid out the same way:
 * byte 0 the mark, byte 1 an argument, byte 2 the code, byte 3 a second argument, bytes 4-7 a
 * big-endian value.
 */
#include "loader/loader_protocol.h"

#include "common/bytes.h"

namespace loader {

namespace {

struct CodeName {
  uint8_t code;
  std::string_view name;
};

constexpr CodeName kCommandNames[] = {
    {command::kSpeed, "Speed"},           {command::kSpeedAck, "SpeedAck"},   {command::kStartDownload, "StartDownload"},
    {command::kStartUpload, "StartUpload"}, {command::kDataBlock, "DataBlock"}, {command::kUploadAck, "UploadAck"},
};

constexpr CodeName kReplyNames[] = {
    {reply::kHello, "Hello"},
    {reply::kSpeedSwitch, "SpeedSwitch"},
    {reply::kReadyForStart, "ReadyForStart"},
    {reply::kSendFirstBlock, "SendFirstBlock"},
    {reply::kSendNextBlock, "SendNextBlock"},
    {reply::kRepeatBlock, "RepeatBlock"},
    {reply::kFlashProgress, "FlashProgress"},
    {reply::kDone, "Done"},
    {reply::kUploadData, "UploadData"},
    {reply::kChecksumError1, "ChecksumError1"},
    {reply::kChecksumError2, "ChecksumError2"},
    {reply::kDataCommunicationError, "DataCommunicationError"},
    {reply::kCommunicationError, "CommunicationError"},
    {reply::kCommunicationError2, "CommunicationError2"},
    {reply::kCommunicationWarning, "CommunicationWarning"},
    {reply::kInvalidSoftware, "InvalidSoftware"},
    {reply::kDifferentModel, "DifferentModel"},
};

template <size_t N>
std::string_view nameOf(const CodeName (&table)[N], uint8_t code) {
  for (const auto& entry : table)
    if (entry.code == code) return entry.name;
  return {};
}

}  // namespace

std::string_view commandName(uint8_t command) { return nameOf(kCommandNames, command); }
std::string_view replyName(uint8_t code) { return nameOf(kReplyNames, code); }

uint32_t byteSum(std::span<const uint8_t> bytes) {
  // A 32-bit total that wraps; {0xFF, 0x02} gives 257.
  uint32_t sum = 0;
  for (uint8_t b : bytes) sum += b;
  return sum;
}

Header commandHeader(uint8_t command, uint8_t argument, uint8_t argument2, uint32_t value) {
  // commandHeader(kSpeed, 0, 5, 0) gives 01 00 01 05 00 00 00 00.
  Header h{kHeaderMark, argument, command, argument2, 0, 0, 0, 0};
  common::bytes::storeBe32(h.data() + 4, value);
  return h;
}

// The argument goes in byte 1 and the code in byte 2, as in a command header; the rest stays zero.
Header replyHeader(uint8_t code, uint8_t argument) { return Header{kHeaderMark, argument, code, 0, 0, 0, 0, 0}; }

}  // namespace loader
