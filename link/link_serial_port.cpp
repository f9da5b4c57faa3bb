#include "link/link_serial_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>
#include <utility>

namespace linkra {

using namespace std::chrono_literals;
using platform::SerialPort;

namespace {

// How long the thread pauses before trying again after a wait failed (a
// device that went away), so that a dead port does not spin the processor.
constexpr auto kRetryPause = 250ms;
// A write that makes no progress for this long fails; the receiver's line
// takes a 46-byte packet in a few milliseconds.
constexpr auto kWriteTimeout = 1000ms;
// Bytes taken from the driver per read call.
constexpr size_t kReadChunk = 4096;

// `port` is the port number, or the device path of a port opened by path.
std::string formatError(const char* call, const std::string& reason, const std::string& port) {
  // The format keeps the receiver tools' long-standing wording, double space
  // and line breaks included.
  const char* format = "WARNING:  %s Failed with the following error: \n%s\nPort: %s\n";
  const int size = std::snprintf(nullptr, 0, format, call, reason.c_str(), port.c_str());
  std::string text(size_t(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, call, reason.c_str(), port.c_str());
  return text;
}

}  // namespace

void defaultErrorReporter(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

CSerialPort::CSerialPort() : reporter_(defaultErrorReporter) {}

CSerialPort::~CSerialPort() { StopMonitoring(); }

std::string CSerialPort::OpenFailure() const {
  std::lock_guard lock(portLock_);
  return openFailure_;
}

int CSerialPort::InitPort(ByteReceiver* owner, int portnr, int baud, char parity, int databits,
                          int stopbits, uint32_t events, size_t slotSize, size_t slotCount) {
  const std::string name = "COM" + std::to_string(portnr);
  return Open(owner, name, std::to_string(portnr), portnr < 1, baud, parity, databits, stopbits, events, slotSize,
              slotCount);
}

int CSerialPort::InitPortDevice(ByteReceiver* owner, const std::string& device, int baud, char parity,
                                int databits, int stopbits, uint32_t events, size_t slotSize, size_t slotCount) {
  return Open(owner, device, device, device.empty(), baud, parity, databits, stopbits, events, slotSize,
              slotCount);
}

int CSerialPort::Open(ByteReceiver* owner, const std::string& name, const std::string& label, bool noSuchPort,
                      int baud, char parity, int databits, int stopbits, uint32_t events, size_t slotSize,
                      size_t slotCount) {
  ShutdownThread();
  owner_ = owner;
  shutdown_ = false;
  {
    std::lock_guard kick(kickMutex_);
    kicked_ = false;
  }

  std::string report;
  const char* failedCall = nullptr;
  std::string traceFailure;
  {
    std::lock_guard lock(portLock_);
    traceFailure = ClosePort();
    {
      std::lock_guard ring(ringLock_);
      slotSize_ = slotSize;
      slots_.assign(slotCount, std::vector<uint8_t>(slotSize));
      slotLengths_.assign(slotCount, 0);
      putIndex_ = sendIndex_ = lastSentIndex_ = -1;
      pending_ = 0;
    }
    portLabel_ = label;
    eventMask_ = events;
    // Each trace belongs to one opening, whether or not it works.
    auto trace = std::move(nextTrace_);
    openFailure_.clear();
    if (noSuchPort) {
      openFailure_ = (name.empty() ? std::string("(no device)") : name) + ": there is no such port";
      return 0;
    }
    if (slotCount == 0 || slotSize == 0) {
      openFailure_ = name + ": no room for the packets to send";
      return 0;
    }

    char mode[80];
    std::snprintf(mode, sizeof mode, "baud=%d parity=%c data=%d stop=%d", baud, parity, databits, stopbits);
    port_.setTrace(std::move(trace));
    if (const common::Result opened = port_.open(name); !opened) {
      openFailure_ = platform::portDisplayName(name) + ": " + opened.reason;
      port_.setTrace(nullptr);
      return 0;
    }

    port_.setRts(true);
    port_.setDtr(true);
    // A setting that cannot be applied is reported, but the port stays open
    // with what the driver had: the user may still get through.
    if (const auto settings = platform::parseModeText(mode, port_.settings()); !settings) {
      failedCall = "BuildCommDCB()";
      report = std::string("bad mode text \"") + mode + "\"";
    } else if (auto applied = port_.configure(*settings); !applied) {
      failedCall = "SetCommState()";
      report = applied.error;
    }
    port_.purge(SerialPort::Purge::Both);
    open_ = true;
  }
  if (!traceFailure.empty()) ProcessErrorMessage("WriteTrace()", traceFailure);
  if (failedCall) ProcessErrorMessage(failedCall, report);
  return 1;
}

int CSerialPort::StartMonitoring() {
  if (!open_) return 0;
  if (thread_.joinable()) return 1;
  {
    // Whatever came before monitoring began belongs to no exchange. Purged
    // here rather than in the thread, so that nothing sent after this call
    // returns can be lost.
    std::lock_guard lock(portLock_);
    port_.purge(SerialPort::Purge::Both);
  }
  shutdown_ = false;
  threadAlive_ = true;
  thread_ = std::thread([this] { CommThread(); });
  return 1;
}

int CSerialPort::StopMonitoring() {
  ShutdownThread();
  std::string traceFailure;
  {
    std::lock_guard lock(portLock_);
    traceFailure = ClosePort();
  }
  if (!traceFailure.empty()) ProcessErrorMessage("WriteTrace()", traceFailure);
  return 1;
}

void CSerialPort::SetTrace(std::shared_ptr<platform::SerialTrace> trace) {
  std::lock_guard lock(portLock_);
  nextTrace_ = std::move(trace);
}

void CSerialPort::ShutdownThread() {
  if (!thread_.joinable()) return;
  shutdown_ = true;
  SignalThread();
  if (thread_.get_id() == std::this_thread::get_id()) {
    // Stopped from inside Communication: the thread sees the flag as soon
    // as the byte is handled and ends by itself.
    thread_.detach();
    return;
  }
  // The thread never waits on us, so this join ends as soon as the thread
  // has finished the byte or packet in hand.
  thread_.join();
}

// Caller holds portLock_ and the thread is not running.
std::string CSerialPort::ClosePort() {
  {
    // Taken under the ring's lock so that a writer on another thread either
    // queued its packet before this point or sees the port closed.
    std::lock_guard ring(ringLock_);
    open_ = false;
    slots_.clear();
    slotLengths_.clear();
    putIndex_ = sendIndex_ = lastSentIndex_ = -1;
    pending_ = 0;
  }
  ringDrained_.notify_all();
  if (port_.isOpen()) {
    port_.purge(SerialPort::Purge::Both);
    port_.close();
  }
  const auto trace = port_.trace();
  if (!trace) return {};
  port_.setTrace(nullptr);
  const common::Result written = trace->flush();
  return written ? std::string() : written.error;
}

bool CSerialPort::WriteToPort(const uint8_t* bytes, size_t length) {
  {
    std::lock_guard ring(ringLock_);
    if (!open_ || slots_.empty() || length == 0 || length > slotSize_) return false;
    if (pending_ == slots_.size()) return false;
    putIndex_ = (putIndex_ + 1) % int(slots_.size());
    std::copy(bytes, bytes + length, slots_[size_t(putIndex_)].begin());
    slotLengths_[size_t(putIndex_)] = length;
    ++pending_;
  }
  SignalThread();
  return true;
}

bool CSerialPort::WaitUntilSent(std::chrono::milliseconds timeout) {
  std::unique_lock ring(ringLock_);
  return ringDrained_.wait_for(ring, timeout, [&] { return pending_ == 0 || !open_; });
}

int CSerialPort::FlushPort() {
  std::lock_guard lock(portLock_);
  if (!port_.isOpen()) return -4;
  return port_.purge(SerialPort::Purge::Both) ? 0 : -3;
}

int CSerialPort::GetBuffeindex() const {
  std::lock_guard ring(ringLock_);
  return pending_ == 0 ? 1 : 0;
}

size_t CSerialPort::GetWriteBufferSize() const {
  std::lock_guard ring(ringLock_);
  return slotSize_;
}

platform::LineSettings CSerialPort::GetDCB() const {
  std::lock_guard lock(portLock_);
  return port_.settings();
}

void CSerialPort::SetErrorReporter(ErrorReporter reporter) {
  std::lock_guard lock(reporterLock_);
  reporter_ = reporter ? std::move(reporter) : ErrorReporter(defaultErrorReporter);
}

void CSerialPort::ProcessErrorMessage(const char* call, const std::string& reason) {
  ErrorReporter reporter;
  {
    std::lock_guard lock(reporterLock_);
    reporter = reporter_;
  }
  reporter(formatError(call, reason, portLabel_), "Application Error");
}

void CSerialPort::SignalThread() {
  port_.wake();
  {
    std::lock_guard kick(kickMutex_);
    kicked_ = true;
  }
  kick_.notify_one();
}

void CSerialPort::WaitAfterFailure() {
  std::unique_lock kick(kickMutex_);
  kick_.wait_for(kick, kRetryPause, [&] { return kicked_; });
  kicked_ = false;
}

// The monitoring thread. Every wake-up (shutdown, queued packet) goes
// through the port's wake() and only means "look again": the loop checks
// shutdown first, then queued packets, and only then waits for input.
void CSerialPort::CommThread() {
  bool failing = false;  // one report per failure, not one per retry
  while (!shutdown_) {
    if (pending_ > 0) {
      WriteChar();
      continue;
    }
    common::Result failure;
    const char* failedCall = "WaitCommEvent()";
    switch (port_.wait(-1ms)) {
      case SerialPort::Wait::Readable:
        failure = ReceiveChar();
        failedCall = "ReadFile()";
        break;
      case SerialPort::Wait::HungUp:
        failure = common::Result::failure(common::ErrorKind::HungUp, port_.path(), "the far end hung up");
        break;
      case SerialPort::Wait::Error:
        failure = common::Result::failure(common::ErrorKind::Other, port_.path(), "waiting for input failed");
        break;
      case SerialPort::Wait::Woken:
      case SerialPort::Wait::Timeout:
        break;
    }
    if (failure) {
      failing = false;
      continue;
    }
    if (shutdown_) break;
    if (!failing) ProcessErrorMessage(failedCall, failure.error);
    failing = true;
    // A port that fails keeps failing at once (a hang-up stays readable):
    // pause instead of spinning, but wake for a packet or for shutdown.
    WaitAfterFailure();
  }
  threadAlive_ = false;
}

// Sends one slot. Received bytes waiting in the driver are left alone: the
// protocol needs every one of them, and a reply may well arrive while a
// packet is being sent.
void CSerialPort::WriteChar() {
  const uint8_t* data;
  size_t length;
  {
    std::lock_guard ring(ringLock_);
    if (pending_ == 0) return;
    sendIndex_ = (sendIndex_ + 1) % int(slots_.size());
    lastSentIndex_ = sendIndex_;
    data = slots_[size_t(sendIndex_)].data();
    length = slotLengths_[size_t(sendIndex_)];
  }
  // The slot cannot be refilled before pending_ drops below, and the ring is
  // only released once this thread has ended, so it is read without the lock.
  common::Result written;
  {
    std::lock_guard lock(portLock_);
    written = port_.write(std::span(data, length), kWriteTimeout);
  }
  {
    std::lock_guard ring(ringLock_);
    --pending_;
  }
  ringDrained_.notify_all();
  if (!written) ProcessErrorMessage("WriteFile()", written.error);
}

// Reads everything the driver holds and hands each byte to the protocol at
// once. A packet queued while handling a byte (an acknowledgement) goes out
// before the next byte is handled, so replies never wait behind a long run
// of input and the protocol's own writes never fill the ring.
common::Result CSerialPort::ReceiveChar() {
  uint8_t buffer[kReadChunk];
  while (!shutdown_) {
    SerialPort::ReadResult got;
    {
      std::lock_guard lock(portLock_);
      got = port_.read(std::span(buffer, sizeof buffer), 0ms);
    }
    switch (got.status) {
      case SerialPort::Wait::Readable:
        break;
      case SerialPort::Wait::HungUp:
        return common::Result::failure(common::ErrorKind::HungUp, port_.path(), "the far end hung up");
      case SerialPort::Wait::Error:
        return got.failure;
      case SerialPort::Wait::Woken:
      case SerialPort::Wait::Timeout:
        return {};  // drained, or there is something else to look at first
    }
    for (size_t i = 0; i < got.count && !shutdown_; ++i) {
      if (owner_) owner_->Communication(buffer[i]);
      while (pending_ > 0 && !shutdown_) WriteChar();
    }
  }
  return {};
}

}  // namespace linkra
