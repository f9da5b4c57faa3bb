// The loader's protocol trace: the serial port's trace (platform/
// serial_trace.h) with the boot loader's commands and replies named.
#pragma once

#include <memory>
#include <string>

#include "common/result.h"
#include "platform/serial_trace.h"

namespace loader {

// Names what the loader sends: the reboot line, command headers, the start
// block that follows a start command and data blocks. A data block carries
// no length, and the loader writes each one, header and data, in one
// piece: its data is what follows the header in the same chunk, at most
// kDataBlockSize bytes.
std::unique_ptr<platform::PacketNamer> makeCommandNamer();
// Names what the boot loader sends: reply headers, and the kDataBlockSize
// bytes of upload data that follow each UploadData reply ("UploadBlock").
std::unique_ptr<platform::PacketNamer> makeReplyNamer();

// A trace file for the loader's port (replaced when it is there); nothing
// and `failure` set when it cannot be created. Set on the port before an
// exchange, it goes on over the exchange's reopenings, with times counted
// from the first opening after it was made.
std::shared_ptr<platform::SerialTrace> createLoaderTrace(const std::string& path, common::Result& failure);

}  // namespace loader
