#include "platform/serial_trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <utility>

namespace platform {

namespace {

// Enough to keep the disk out of most chunks; a 4096-byte read alone makes
// a line of some 12 kB.
constexpr size_t kWriteThreshold = 64 * 1024;
// Someone watching the file during a long, slow exchange still sees it grow.
constexpr auto kWriteInterval = std::chrono::seconds(1);

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::shared_ptr<SerialTrace> SerialTrace::create(const std::string& path, std::unique_ptr<PacketNamer> out,
                                                 std::unique_ptr<PacketNamer> in, common::Result& failure) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    failure = common::Result::fromErrno(path, errno);
    return nullptr;
  }
  failure = common::Result::success();
  return std::shared_ptr<SerialTrace>(new SerialTrace(fd, path, std::move(out), std::move(in)));
}

SerialTrace::SerialTrace(int fd, std::string path, std::unique_ptr<PacketNamer> out, std::unique_ptr<PacketNamer> in)
    : fd_(fd), path_(std::move(path)), start_(Clock::now()), lastWrite_(start_) {
  namers_[size_t(TraceDirection::Out)] = std::move(out);
  namers_[size_t(TraceDirection::In)] = std::move(in);
  gathered_.reserve(kWriteThreshold + 16 * 1024);
}

SerialTrace::~SerialTrace() {
  flush();
  ::close(fd_);
}

void SerialTrace::portOpened() {
  std::lock_guard lock(lock_);
  if (opened_) return;
  opened_ = true;
  start_ = Clock::now();
}

void SerialTrace::record(TraceDirection direction, std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  const auto now = Clock::now();
  std::lock_guard lock(lock_);
  // A trace given to a port that was already open counts from its creation.
  opened_ = true;
  names_.clear();
  if (auto& namer = namers_[size_t(direction)]) namer->take(bytes, names_);
  appendLine(gathered_, now - start_, direction, bytes, names_);
  if (gathered_.size() >= kWriteThreshold || now - lastWrite_ >= kWriteInterval) {
    lastWrite_ = now;
    writeGathered();
  }
}

common::Result SerialTrace::flush() {
  std::lock_guard lock(lock_);
  writeGathered();
  return failure_;
}

void SerialTrace::writeGathered() {
  size_t done = 0;
  while (done < gathered_.size() && failure_) {
    const ssize_t n = ::write(fd_, gathered_.data() + done, gathered_.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n == 0 || errno != EINTR) {
      failure_ = common::Result::fromErrno(path_, n == 0 ? EIO : errno);
    }
  }
  // After a failure the lines are dropped: the trace is already incomplete,
  // and holding them would only grow memory for the rest of the exchange.
  gathered_.clear();
}

void SerialTrace::appendLine(std::string& out, Clock::duration sinceOpen, TraceDirection direction,
                             std::span<const uint8_t> bytes, std::span<const std::string_view> names) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceOpen).count();
  const uint64_t positive = micros < 0 ? 0 : uint64_t(micros);
  char number[32];
  char* end = std::to_chars(number, number + sizeof number, positive / 1000).ptr;
  const unsigned fraction = unsigned(positive % 1000);
  *end++ = '.';
  *end++ = char('0' + fraction / 100);
  *end++ = char('0' + fraction / 10 % 10);
  *end++ = char('0' + fraction % 10);
  out.append(number, end);
  out += direction == TraceDirection::Out ? " >" : " <";

  const size_t at = out.size();
  out.resize(at + 3 * bytes.size());
  char* hex = out.data() + at;
  for (uint8_t b : bytes) {
    *hex++ = ' ';
    *hex++ = kHexDigits[b >> 4];
    *hex++ = kHexDigits[b & 0x0F];
  }
  for (std::string_view name : names) {
    out += ' ';
    out += name;
  }
  out += '\n';
}

}  // namespace platform
