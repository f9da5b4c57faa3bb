// A protocol trace: every chunk of bytes a serial port writes or reads, one
// line each, in a text file.
//
//   <ms since the port opened, 3 decimals> <">" out | "<" in> <hex bytes> [names]
//   12.504 > 7E E7 03 00 04 01 00 00 7E E7 Echo
//
// The port (SerialPort::setTrace) feeds it from whichever thread does the
// I/O. Which packets a chunk completes is the protocol's knowledge, so each
// direction has a PacketNamer that the protocol supplies; a packet split over
// several chunks is named on the line of the chunk that ends it.
//
// Lines are collected in memory and written when enough has gathered, after
// a second, on flush() and when the trace ends, so the I/O thread never
// waits for the disk on every chunk.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace platform {

enum class TraceDirection : uint8_t {
  Out,  // PC to receiver, ">"
  In,   // receiver to PC, "<"
};

class PacketNamer {
 public:
  virtual ~PacketNamer() = default;
  // Takes the next chunk of its direction and appends the name of every
  // packet that ends inside it, in order. Bytes of no known packet add no
  // name. Names must outlive the namer (a protocol's fixed texts).
  virtual void take(std::span<const uint8_t> chunk, std::vector<std::string_view>& names) = 0;
};

class SerialTrace {
 public:
  using Clock = std::chrono::steady_clock;

  // Creates the file at `path`, replacing one that is there. Nothing and
  // `failure` set ("<path>: <reason>") when it cannot be created. Either
  // namer may be null (nothing is named in that direction).
  static std::shared_ptr<SerialTrace> create(const std::string& path, std::unique_ptr<PacketNamer> out,
                                             std::unique_ptr<PacketNamer> in, common::Result& failure);
  // Writes what is left and closes the file.
  ~SerialTrace();
  SerialTrace(const SerialTrace&) = delete;
  SerialTrace& operator=(const SerialTrace&) = delete;

  // The port opened. The first call starts the clock, unless a chunk was
  // recorded before (the trace was given to a port already open: the clock
  // runs from the trace's creation then). A port reopened later (at another
  // speed, in the middle of an exchange) keeps counting from it, so one
  // trace reads as one exchange.
  void portOpened();
  // One chunk that crossed the line. Safe from any thread.
  void record(TraceDirection direction, std::span<const uint8_t> bytes);
  // Writes what has gathered. The first failure of any write so far, so a
  // trace that lost lines never passes for complete.
  common::Result flush();

  const std::string& path() const { return path_; }

  // One line as the file holds it, with its line break, appended to `out`.
  static void appendLine(std::string& out, Clock::duration sinceOpen, TraceDirection direction,
                         std::span<const uint8_t> bytes, std::span<const std::string_view> names);

 private:
  SerialTrace(int fd, std::string path, std::unique_ptr<PacketNamer> out, std::unique_ptr<PacketNamer> in);
  // Caller holds lock_.
  void writeGathered();

  std::mutex lock_;
  int fd_ = -1;
  std::string path_;
  std::unique_ptr<PacketNamer> namers_[2];
  std::vector<std::string_view> names_;
  std::string gathered_;
  bool opened_ = false;
  Clock::time_point start_;
  Clock::time_point lastWrite_;
  common::Result failure_;
};

}  // namespace platform
