#include "loader/serial_comm.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace loader {

using namespace std::chrono_literals;

namespace {

// How long the reader backs off before looking again at a line that reports
// input it cannot deliver (a far side that hung up, for example).
constexpr auto kBackOff = 20ms;

char parityLetter(uint8_t parity) {
  switch (parity) {
    case CSerialComm::kOddParity: return 'O';
    case CSerialComm::kEvenParity: return 'E';
    case CSerialComm::kMarkParity: return 'M';
    case CSerialComm::kSpaceParity: return 'S';
    default: return 'N';
  }
}

}  // namespace

CSerialComm::~CSerialComm() { Close(); }

std::string CSerialComm::deviceName(int portNumber) {
  if (portNumber <= kHighestComNumber) return "COM" + std::to_string(portNumber);
  return kFixedDeviceName;
}

bool CSerialComm::Open(uint8_t portNumber, uint32_t baudRate, uint8_t byteSize, uint8_t parity, uint8_t stopBits) {
  if (connected_ || port_.isOpen()) Disconnect();
  portNumber_ = portNumber;
  baudRate_ = baudRate;
  byteSize_ = byteSize;
  parity_ = parity;
  stopBits_ = stopBits;

  hungUp_ = false;
  openFailure_ = port_.open(openName());
  if (!openFailure_) {
    // The port layer names the device it tried; the user chose a port.
    openFailure_.path = displayName();
    openFailure_.error = openFailure_.path + ": " + openFailure_.reason;
    return false;
  }
  port_.purge();
  // termios has no 1.5 stop bits; two is the nearest it offers.
  const platform::LineSettings line{int(baudRate_), parityLetter(parity_), int(byteSize_),
                                    stopBits_ == kOneStopBit ? 1 : 2};
  openFailure_ = port_.configure(line);
  if (!openFailure_) {
    openFailure_.path = displayName();
    openFailure_.error = openFailure_.path + ": " + openFailure_.reason;
  }
  if (openFailure_) {
    port_.setDtr(true);
    port_.setRts(true);
    stop_.reset();
    // A batch of the previous session may still be with the owner (the
    // loader reopens the port while it handles a reply); the new reader
    // waits for it to be released.
    if (pending_ != 0) handOver_.reset();
    connected_ = true;
    reader_ = std::thread([this] { readerLoop(); });
  } else {
    connected_ = false;
    port_.close();
    return false;
  }
  port_.purge();
  return true;
}

std::string CSerialComm::displayName() const { return platform::portDisplayName(openName()); }

void CSerialComm::SetOwner(BatchCallback callback) { owner_ = std::move(callback); }

bool CSerialComm::Write(const uint8_t* bytes, size_t length) {
  auto written = port_.isOpen() ? port_.write(std::span(bytes, length), writeTimeout_)
                                : common::Result::failure(common::ErrorKind::Other, devicePath(), "the port is not open");
  if (!written && writeFailure_) writeFailure_ = written;
  return bool(written);
}

void CSerialComm::Disconnect() {
  connected_ = false;
  stop_.set();
  port_.wake();
  // A reader waiting for the owner to take its batch must be let go too; the
  // batch itself stays pending until the owner has handled it, and a reader
  // started by a later Open waits for that.
  handOver_.set();
  if (reader_.joinable()) reader_.join();
  port_.setDtr(false);
  if (port_.isOpen()) port_.purge();
  port_.close();
}

void CSerialComm::Close() {
  if (connected_ || reader_.joinable() || port_.isOpen()) Disconnect();
}

void CSerialComm::batchHandled() {
  pending_ = 0;
  handOver_.set();
}

void CSerialComm::readerLoop() {
  while (connected_) {
    if (pending_ != 0) {
      // The owner has not finished with the last batch (of this or an
      // earlier session); its buffer must not be overwritten yet.
      handOver_.wait(kBackOff);
      continue;
    }
    const auto status = port_.wait(std::chrono::milliseconds(-1));
    if (!connected_) break;
    if (status == platform::SerialPort::Wait::Woken) continue;
    if (status == platform::SerialPort::Wait::HungUp) return reportHangUp();
    if (status != platform::SerialPort::Wait::Readable) {
      stop_.wait(kBackOff);
      continue;
    }
    bool gotAny = false;
    while (connected_) {
      const size_t count = readUpTo(kBatchSize);
      if (count == 0) break;
      gotAny = true;
      handOver(count);
    }
    if (gotAny || !connected_) continue;
    if (lineClosed()) return reportHangUp();
    stop_.wait(kBackOff);
  }
}

bool CSerialComm::lineClosed() {
  const auto r = port_.read(std::span(buffer_, 1), 0ms);
  if (r.status == platform::SerialPort::Wait::Readable) {
    handOver(r.count);
    return false;
  }
  return r.status == platform::SerialPort::Wait::HungUp;
}

// Nothing more can come on a closed line: the reader ends, and the owner
// learns of it once. The port stays open until the owner closes it.
void CSerialComm::reportHangUp() {
  hungUp_ = true;
  if (hangUpHandler_) hangUpHandler_();
}

size_t CSerialComm::readUpTo(size_t limit) {
  const size_t wanted = std::min(port_.bytesAvailable(), limit);
  if (wanted == 0) return 0;
  size_t got = 0;
  while (got < wanted) {
    const auto r = port_.read(std::span(buffer_ + got, wanted - got), 0ms);
    if (r.status != platform::SerialPort::Wait::Readable) break;
    got += r.count;
  }
  return got;
}

void CSerialComm::handOver(size_t count) {
  buffer_[count] = 0;
  handOver_.reset();
  pending_ = count;
  if (!owner_) {
    batchHandled();
    return;
  }
  owner_(count);
  // Disconnect lets a waiting reader go by setting the event, but a reader
  // that was already past its last look at connected_ resets the event
  // after that: it must not wait for ever for an owner that is closing the
  // port and joining it. The batch stays pending either way.
  while (!handOver_.wait(kBackOff))
    if (!connected_) return;
}

}  // namespace loader
