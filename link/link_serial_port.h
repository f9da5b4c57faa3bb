// CSerialPort: the link library's serial port engine.
//
// It opens one "COMn" port, runs a monitoring thread that owns all port I/O,
// hands every received byte to the protocol (a ByteReceiver) as soon as it is
// read, and sends outgoing packets from a small ring of write slots that any
// thread may fill.
//
// Threads:
//   - InitPort, StartMonitoring, StopMonitoring, FlushPort and the destructor
//     belong to one controlling thread (the host's).
//   - WriteToPort, GetBuffeindex and isCommValid may be called from any
//     thread, including the monitoring thread itself from inside
//     Communication (the protocol acknowledges packets from there).
//   - The monitoring thread waits for, in this order of priority: shutdown,
//     a queued packet, input. It never waits on the controlling thread, so
//     stopping always completes.
//
// Failures of configuration, reading, writing and waiting are reported as
// "WARNING:  <call> Failed with the following error: \n<reason>\nPort: <n>\n"
// (<n> the port number, or the device path of a port opened by path)
// with the caption "Application Error", and processing goes on. A port that
// cannot be opened at all is not reported: InitPort returns 0, keeps why
// (OpenFailure) and the caller tells the user.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/link_port.h"
#include "platform/serial_port.h"

namespace linkra {

// Receives an error text and its caption. Called on the thread where the
// failure happened (the monitoring thread for read, write and wait failures),
// so it must not wait for the thread that stops the port.
using ErrorReporter = std::function<void(const std::string& text, const std::string& caption)>;

// The reporter used by new ports: writes "<caption>: <text>" to standard error.
void defaultErrorReporter(const std::string& text, const std::string& caption);

// Communication events the library asks for: received character and CTS
// change. Kept for GetCommEvents(); termios needs no event mask.
constexpr uint32_t kEvRxChar = 0x0001;
constexpr uint32_t kEvCts = 0x0008;

class CSerialPort : public PacketWriter {
 public:
  CSerialPort();
  virtual ~CSerialPort();
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Opens and configures "COM<portnr>" (see platform::resolvePortName) for
  // `owner`, after stopping a running monitoring thread and closing a port
  // that is still open. A fresh, empty write ring of `slotCount` slots of
  // `slotSize` bytes replaces the old one. Returns 1 when the port is open
  // (even if a setting could not be applied: that is reported), 0 when it
  // could not be opened (missing, held by someone else, port number below 1),
  // reporting nothing but keeping why for OpenFailure. Monitoring is started
  // separately.
  int InitPort(ByteReceiver* owner, int portnr = 1, int baud = 19200, char parity = 'N',
               int databits = 8, int stopbits = 1, uint32_t events = kEvRxChar | kEvCts,
               size_t slotSize = 512, size_t slotCount = 3);
  // The same for a device named by its path (or a "COMn" name); error
  // reports then name the path where they name the port number.
  int InitPortDevice(ByteReceiver* owner, const std::string& device, int baud = 19200, char parity = 'N',
                     int databits = 8, int stopbits = 1, uint32_t events = kEvRxChar | kEvCts,
                     size_t slotSize = 512, size_t slotCount = 3);

  // Why the last InitPort could not open its port: the port, its device and
  // the system's reason ("COM2 (/dev/ttyS1): No such file or directory");
  // empty when it opened.
  std::string OpenFailure() const;

  // Starts the monitoring thread. 1 when it runs (or already ran), 0 when no
  // port is open.
  int StartMonitoring();
  // Stops the thread, closes the port and releases the write ring. Always 1.
  int StopMonitoring();
  // Does nothing but confirm; monitoring is restarted through InitPort.
  int RestartMonitoring() { return 1; }

  // Queues one packet; the monitoring thread sends it. Refused (false) when
  // no port is open, the packet is empty or larger than a slot, or every slot
  // still waits to be sent: an unsent packet is never overwritten.
  bool WriteToPort(const uint8_t* bytes, size_t length) override;

  // Waits until every queued packet has been handed to the port (or the
  // port was closed); false when some still wait after `timeout`. Any
  // thread but the monitoring thread.
  bool WaitUntilSent(std::chrono::milliseconds timeout);

  // 1 when a port is open.
  int isCommValid() const { return open_.load() ? 1 : 0; }
  // Discards what waits in the driver's queues: 0 done, -3 the purge failed,
  // -4 no port.
  int FlushPort();
  // 1 when nothing waits to be sent (the last slot sent is the last filled).
  int GetBuffeindex() const;
  size_t GetWriteBufferSize() const;
  uint32_t GetCommEvents() const { return eventMask_; }
  // The line settings last applied.
  platform::LineSettings GetDCB() const;
  // Stored only; the engine's own waits do not use it.
  void SetTimeOut(int ms) { timeoutMs_ = ms; }
  void AddStringToView(const char*) {}

  // The trace that the next InitPort's port writes (null for none). It
  // lasts until that port closes; a trace file that could not be written
  // in full is reported then, as a failed "WriteTrace()".
  void SetTrace(std::shared_ptr<platform::SerialTrace> trace);

  // Replaces where error reports go (an empty function restores the default).
  void SetErrorReporter(ErrorReporter reporter);

  // Whether the monitoring thread is running.
  bool isMonitoring() const { return threadAlive_.load(); }

 private:
  int Open(ByteReceiver* owner, const std::string& name, const std::string& label, bool noSuchPort, int baud,
           char parity, int databits, int stopbits, uint32_t events, size_t slotSize, size_t slotCount);
  void CommThread();
  void WriteChar();
  common::Result ReceiveChar();
  void WaitAfterFailure();
  void SignalThread();
  void ProcessErrorMessage(const char* call, const std::string& reason);
  void ShutdownThread();
  // Returns why the port's trace could not be written ("" when it could or
  // there was none), to be reported once the port lock is let go.
  std::string ClosePort();

  platform::SerialPort port_;
  ByteReceiver* owner_ = nullptr;
  std::string portLabel_;  // the port number or device path that reports show
  uint32_t eventMask_ = 0;
  int timeoutMs_ = 0;

  // Serialises the calls that touch the open device.
  mutable std::mutex portLock_;
  std::atomic<bool> open_{false};
  std::string openFailure_;  // under portLock_
  std::shared_ptr<platform::SerialTrace> nextTrace_;  // under portLock_

  std::thread thread_;
  std::atomic<bool> threadAlive_{false};
  std::atomic<bool> shutdown_{false};
  // Kicks the thread out of its pause after a failed wait.
  std::mutex kickMutex_;
  std::condition_variable kick_;
  bool kicked_ = false;

  // Write ring. putIndex_ is the slot last filled, sendIndex_ the slot last
  // handed to the port (lastSentIndex_ follows it); -1 in a new ring.
  // pending_ tells a full ring from an empty one when the indices meet.
  mutable std::mutex ringLock_;
  std::vector<std::vector<uint8_t>> slots_;
  std::vector<size_t> slotLengths_;
  size_t slotSize_ = 0;
  int putIndex_ = -1;
  int sendIndex_ = -1;
  int lastSentIndex_ = -1;
  std::atomic<size_t> pending_{0};
  std::condition_variable ringDrained_;  // pending_ dropped to 0

  std::mutex reporterLock_;
  ErrorReporter reporter_;
};

}  // namespace linkra
