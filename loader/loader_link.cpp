/*
 * Turns the boot loader's commands into bytes on the serial port: each Send method builds an
 * 8-byte header with commandHeader and hands it, with any payload, to the inherited Write. The
 * model block from DescrambleModel and the total from SetTotal stay in the link, and StartBlock
 * reads both at each SendStart, so both must be set before it.
 */
#include "loader/loader_link.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/bytes.h"

namespace loader {

const CLoaderLink::ModelBlock CLoaderLink::kModelKey = {0x5A, 0x3C, 0x96, 0xE1, 0x27, 0xB4, 0x0F, 0xD8,
                                                        0x71, 0x4E, 0xA3, 0x19, 0xC6, 0x8B, 0x62, 0xF5};

bool CLoaderLink::OpenAtSpeed(uint8_t portNumber, int speedIndex) {
  // An index out of range is pinned to the table's ends: -1 opens at 9600, 9 at 230400.
  const auto index = size_t(std::clamp(speedIndex, 0, int(kSpeeds.size()) - 1));
  return Open(portNumber, kSpeeds[index]);
}

void CLoaderLink::DescrambleModel(std::span<const uint8_t, 16> scrambled) {
  // Each byte is combined with the key byte at the same position.
  for (size_t i = 0; i < model_.size(); ++i) model_[i] = uint8_t(scrambled[i] ^ kModelKey[i]);
}

void CLoaderLink::SendReboot() { Write(kRebootLine); }

void CLoaderLink::SendHeader(const Header& header) { Write(header); }

void CLoaderLink::SendSpeed(uint8_t speedIndex) { SendHeader(commandHeader(command::kSpeed, 0, speedIndex, 0)); }

void CLoaderLink::SendSpeedAck() { SendHeader(commandHeader(command::kSpeedAck, 0, 0, 0)); }

// Layout: bytes 0-15 the model block, 16-31 zero, 32-35 the flash offset big-endian
// (kDatabaseTargetOffset for a database, otherwise 0), 36-39 the total big-endian, 40 the kind,
// 41-43 zero.
std::array<uint8_t, kStartBlockSize> CLoaderLink::StartBlock(FileKind kind) const {
  std::array<uint8_t, kStartBlockSize> block{};
  std::copy(model_.begin(), model_.end(), block.begin());
  common::bytes::storeBe32(block.data() + 32, kind == FileKind::Database ? kDatabaseTargetOffset : 0);
  common::bytes::storeBe32(block.data() + 36, total_);
  block[40] = uint8_t(kind);
  return block;
}

void CLoaderLink::SendStart(uint8_t startCommand, FileKind kind) {
  const auto block = StartBlock(kind);
  // The header's value is the sum of the 44 block bytes; the block itself follows in a second
  // Write.
  SendHeader(commandHeader(startCommand, 0, 0, byteSum(block)));
  Write(block);
}

void CLoaderLink::SendDataBlock(uint8_t blockNumber, std::span<const uint8_t> data) {
  // Header and data share one buffer of 8 plus the data's length, so both leave in a single Write;
  // the header's value sums the data only.
  std::vector<uint8_t> out(kHeaderSize + data.size());
  const auto header = commandHeader(command::kDataBlock, blockNumber, 0, byteSum(data));
  std::copy(header.begin(), header.end(), out.begin());
  std::copy(data.begin(), data.end(), out.begin() + kHeaderSize);
  Write(out);
}

void CLoaderLink::SendUploadAck() { SendHeader(commandHeader(command::kUploadAck, 0, 0, 0)); }

}  // namespace loader
