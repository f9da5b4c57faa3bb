// The link's protocol trace: the serial port's trace (platform/serial_trace.h)
// with both directions named by the frames they carry, as the receiving
// state machine finds them.
#pragma once

#include <memory>
#include <string>

#include "common/result.h"
#include "platform/serial_trace.h"

namespace linkra {

// Names every complete frame of one direction by its packet type. Bytes
// outside frames, frames with a bad end mark and types without a name add
// no name.
std::unique_ptr<platform::PacketNamer> MakeFrameNamer();

// A trace file for the link's port (replaced when it is there); nothing and
// `failure` set when it cannot be created.
std::shared_ptr<platform::SerialTrace> CreateLinkTrace(const std::string& path, common::Result& failure);

}  // namespace linkra
