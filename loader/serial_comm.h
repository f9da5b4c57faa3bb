// The firmware loader's own COM port: opens a port with given line settings,
// runs a reader thread that hands each batch of received bytes to its owner,
// and writes byte blocks.
//
// Hand-over: the reader copies up to 2048 bytes into the receive buffer, sets
// pending to their number, resets the hand-over event and calls the owner's
// batch callback (which only posts a call to the owner's thread). It then
// reads nothing more until the owner has called batchHandled(). So bytes that
// arrive while the owner is busy stay in the driver's queue and come as the
// next batch.
//
// Threads: open, write, disconnect and close belong to the owner's thread,
// which may call them while it is handling a batch (the loader reopens the
// port at another speed in the middle of an exchange).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>

#include "common/result.h"
#include "platform/events.h"
#include "platform/serial_port.h"

namespace loader {

class CSerialComm {
 public:
  static constexpr size_t kBatchSize = 2048;
  // Port numbers above this open the fixed device kFixedDeviceName.
  static constexpr int kHighestComNumber = 10;
  static constexpr const char* kFixedDeviceName = "\\\\.\\TELNET";

  // Parity and stop-bit codes as the loader stores them.
  enum Parity : uint8_t { kNoParity = 0, kOddParity = 1, kEvenParity = 2, kMarkParity = 3, kSpaceParity = 4 };
  enum StopBits : uint8_t { kOneStopBit = 0, kOneAndHalfStopBits = 1, kTwoStopBits = 2 };

  // Called on the reader thread with the batch size; must return at once
  // (post a call to the owner's thread) and not touch the port.
  using BatchCallback = std::function<void(size_t count)>;
  // Called once on the reader thread when the far side has closed the line
  // (a pseudo-terminal whose other end went away, a device that is gone);
  // the same rules as for the batch callback apply. Set while the port is
  // closed, as the owner is.
  using HangUpCallback = std::function<void()>;

  CSerialComm() = default;
  virtual ~CSerialComm();
  CSerialComm(const CSerialComm&) = delete;
  CSerialComm& operator=(const CSerialComm&) = delete;

  // "COM<n>" for n up to 10, the fixed device name above that.
  static std::string deviceName(int portNumber);

  // Opens this device name (a "COMn" name or a path) from now on, whatever
  // the port number; "" goes back to deviceName(). The command-line tool
  // names ports COM1 to COM255 this way.
  void SetDevice(std::string name) { device_ = std::move(name); }
  // How long a write may wait without progress before it fails: a port that
  // nobody reads must not hold its owner for ever.
  void SetWriteTimeout(std::chrono::milliseconds timeout) { writeTimeout_ = timeout; }

  // Every chunk the port reads or writes from now on goes to `trace` too
  // (null stops it), over any reopening. Any time, from the owner's thread.
  void SetTrace(std::shared_ptr<platform::SerialTrace> trace) { port_.setTrace(std::move(trace)); }

  // Stores the settings, opens the port and starts the reader. True when the
  // port is open and the reader runs; false (showing nothing) otherwise. A
  // port that is still open is closed first.
  bool Open(uint8_t portNumber, uint32_t baudRate, uint8_t byteSize = 8, uint8_t parity = kNoParity,
            uint8_t stopBits = kOneStopBit);
  void SetOwner(BatchCallback callback);
  void SetHangUpHandler(HangUpCallback callback) { hangUpHandler_ = std::move(callback); }
  // True once the reader has found the line closed by the far side, until
  // the next Open: a hang-up reported for an earlier opening reads false.
  bool HungUp() const { return hungUp_; }
  // Why the last Open failed (success after one that worked), naming the
  // port as the user chose it and the device it stands for: "COM2
  // (/dev/ttyS1): No such file or directory".
  const common::Result& openFailure() const { return openFailure_; }
  // The port as messages name it: "COM3 (/dev/ttyUSB0)", or the device set
  // with SetDevice() when that is a path.
  std::string displayName() const;
  // Writes the whole block; false on failure. The loader window ignores
  // the result; the first failure is kept for callers that do not.
  bool Write(const uint8_t* bytes, size_t length);
  bool Write(std::span<const uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
  // The first write that failed since ClearWriteFailure() (success when none).
  const common::Result& writeFailure() const { return writeFailure_; }
  void ClearWriteFailure() { writeFailure_ = common::Result::success(); }
  // Stops the reader, drops DTR, purges both directions and closes the port.
  void Disconnect();
  // Disconnects when connected.
  void Close();
  bool IsConnected() const { return connected_; }

  // The batch being handed over: valid on the owner's thread from the batch
  // callback until batchHandled().
  std::span<const uint8_t> batch() const { return {buffer_, pending_.load()}; }
  size_t pending() const { return pending_; }
  // The owner has dealt with the batch: pending := 0 and the reader may go on.
  void batchHandled();

  uint8_t portNumber() const { return portNumber_; }
  uint32_t baudRate() const { return baudRate_; }
  // Device path of the open port ("" when closed).
  std::string devicePath() const { return port_.isOpen() ? port_.path() : std::string(); }

 private:
  void readerLoop();
  size_t readUpTo(size_t limit);
  // A line that says it is readable but holds no bytes may have been closed
  // by the far side: reads at most one byte to tell. The byte that came, if
  // any, is handed over.
  bool lineClosed();
  void reportHangUp();
  void handOver(size_t count);
  // The name Open() opens: the device set, or the port number's name.
  std::string openName() const { return device_.empty() ? deviceName(portNumber_) : device_; }

  platform::SerialPort port_;
  std::thread reader_;
  std::atomic<bool> connected_{false};
  uint8_t buffer_[kBatchSize + 1] = {};
  std::atomic<size_t> pending_{0};
  // Manual-reset; set while no batch waits for the owner.
  platform::ManualResetEvent handOver_;
  // Set by Disconnect so that a reader backing off from a dead line ends at once.
  platform::ManualResetEvent stop_;
  BatchCallback owner_;
  HangUpCallback hangUpHandler_;
  std::atomic<bool> hungUp_{false};

  uint8_t portNumber_ = 1;
  uint8_t byteSize_ = 8;
  uint8_t parity_ = kNoParity;
  uint8_t stopBits_ = kOneStopBit;
  uint32_t baudRate_ = 9600;

  std::string device_;
  std::chrono::milliseconds writeTimeout_{5000};
  common::Result openFailure_;
  common::Result writeFailure_;
};

}  // namespace loader
