// The boot loader's wire format: 8-byte command and reply headers, the
// 44-byte start block and the byte sums that guard them. Shared by the
// loader and by the simulated boot loader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace loader {

constexpr size_t kHeaderSize = 8;
constexpr size_t kStartBlockSize = 44;
constexpr size_t kDataBlockSize = 512;
// A database image is always announced and sent as this many bytes, and an
// upload always brings this many.
constexpr uint32_t kDatabaseImageSize = 0x40000;
// Where a database image goes in the receiver's flash.
constexpr uint32_t kDatabaseTargetOffset = 0x190000;

// Every header starts with this byte.
constexpr uint8_t kHeaderMark = 0x01;

// Commands (PC to receiver), byte 2 of a command header.
namespace command {
constexpr uint8_t kSpeed = 0x01;        // byte 3: index into the speed table
constexpr uint8_t kSpeedAck = 0x31;     // answers reply 17
constexpr uint8_t kStartDownload = 0x30;
constexpr uint8_t kStartUpload = 0x40;
constexpr uint8_t kDataBlock = 0x13;    // byte 1: block number
constexpr uint8_t kUploadAck = 0x16;    // after every 512 bytes of upload data
}  // namespace command

// Reply codes (receiver to PC), byte 2 of a reply header.
namespace reply {
constexpr uint8_t kHello = 32;
constexpr uint8_t kSpeedSwitch = 17;
constexpr uint8_t kReadyForStart = 33;
constexpr uint8_t kSendFirstBlock = 80;
constexpr uint8_t kSendNextBlock = 35;
constexpr uint8_t kRepeatBlock = 23;
constexpr uint8_t kFlashProgress = 128;
constexpr uint8_t kDone = 20;
constexpr uint8_t kUploadData = 38;
constexpr uint8_t kChecksumError1 = 26;
constexpr uint8_t kChecksumError2 = 42;
constexpr uint8_t kDataCommunicationError = 54;
constexpr uint8_t kCommunicationError = 51;
constexpr uint8_t kCommunicationError2 = 96;
constexpr uint8_t kCommunicationWarning = 65;
constexpr uint8_t kInvalidSoftware = 81;
constexpr uint8_t kDifferentModel = 112;
}  // namespace reply

// What the protocol calls a command or a reply code ("DataBlock",
// "SendNextBlock", ...); "" for a code it has no name for.
std::string_view commandName(uint8_t command);
std::string_view replyName(uint8_t code);

// "\nreboot\n" with its terminating zero: wakes the receiver's boot loader
// when the receiver is switched on.
inline constexpr std::array<uint8_t, 9> kRebootLine = {'\n', 'r', 'e', 'b', 'o', 'o', 't', '\n', 0};

// The transfer speeds by index; the speed command carries the index.
constexpr std::array<uint32_t, 7> kSpeeds = {9600, 14400, 19200, 38400, 57600, 115200, 230400};
// Every exchange starts at the boot loader's own speed, and an upload stays
// at it.
constexpr uint32_t kBootSpeed = kSpeeds[0];

// One pass over a database image on the line, in bytes: each 512-byte block
// (or upload chunk) travels with a header, the other side answers with a
// header, and the next block waits for that answer.
constexpr uint64_t kImagePassLineBytes =
    uint64_t(kDatabaseImageSize / kDataBlockSize) * (kDataBlockSize + 2 * kHeaderSize);
// Seconds that `bytes` take on a line at `baud` (a start and a stop bit
// around each byte).
constexpr double lineSeconds(uint64_t bytes, uint32_t baud) { return double(bytes) * 10.0 / double(baud); }

// File kinds, as announced in the start block.
enum class FileKind : uint8_t { Database = 80, Software = 96, SatCoDx = 128, Invalid = 240 };

// Bytes added as unsigned values into a 32-bit total (wrapping).
uint32_t byteSum(std::span<const uint8_t> bytes);

using Header = std::array<uint8_t, kHeaderSize>;

// A command header; `value` is stored big-endian in bytes 4 to 7.
Header commandHeader(uint8_t command, uint8_t argument, uint8_t argument2, uint32_t value);

// A reply header as the receiver sends it (bytes 3 to 7 zero).
Header replyHeader(uint8_t code, uint8_t argument);

}  // namespace loader
