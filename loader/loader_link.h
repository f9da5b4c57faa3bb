// The boot-loader side of the loader's serial port: the commands the loader
// sends, built from the headers of loader_protocol.h, and the model block
// that identifies the receiver model a software file is built for.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "loader/loader_protocol.h"
#include "loader/serial_comm.h"

namespace loader {

class CLoaderLink : public CSerialComm {
 public:
  using ModelBlock = std::array<uint8_t, 16>;

  // The key that the receiver's software files are scrambled with; the
  // first 16 bytes of a file, combined with it, give the model block.
  static const ModelBlock kModelKey;

  // Opens the port at the speed with this index of loader::kSpeeds.
  bool OpenAtSpeed(uint8_t portNumber, int speedIndex);

  // Fills the model block from the first 16 bytes of a software file.
  void DescrambleModel(std::span<const uint8_t, 16> scrambled);
  const ModelBlock& model() const { return model_; }

  void SetTotal(uint32_t total) { total_ = total; }
  uint32_t total() const { return total_; }

  // "\nreboot\n" and a terminating zero byte: makes the receiver start its
  // boot loader when it is switched on.
  void SendReboot();
  void SendSpeed(uint8_t speedIndex);
  void SendSpeedAck();
  // Start command (download or upload), then the 44-byte start block in a
  // second write; the header carries the block's sum.
  void SendStart(uint8_t startCommand, loader::FileKind kind);
  // One data block with its number; header and data in one write.
  void SendDataBlock(uint8_t blockNumber, std::span<const uint8_t> data);
  void SendUploadAck();

  // The 44-byte start block for the current model block and total.
  std::array<uint8_t, loader::kStartBlockSize> StartBlock(loader::FileKind kind) const;

 private:
  void SendHeader(const loader::Header& header);

  ModelBlock model_{};
  uint32_t total_ = 0;
};

}  // namespace loader
