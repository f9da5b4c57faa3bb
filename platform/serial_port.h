// A small serial port layer over POSIX termios and poll.
//
// Ports are named the Windows way ("COM3") or by device path. A "COMn" name
// resolves as platform/port_map.h describes: the environment variable of the
// same name (COM3=/dev/ttyUSB0), else the user's port map, else
// /dev/ttyS<n-1>. Tests point COMn at one side of a pseudo-terminal.
//
// Threads: one thread may wait or read while another writes; wake() may be
// called from any thread at any time. open(), configure() and close() must not
// run while another thread is inside wait() or read().
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/result.h"
#include "platform/serial_trace.h"

namespace platform {

// Outcome of a port call. error reads "<path>: <reason>" when !ok.
// Line settings of a port. Parity is 'N', 'O', 'E', 'M' or 'S'; data bits
// 5 to 8; stop bits 1 or 2.
struct LineSettings {
  int baud = 9600;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 1;
  bool operator==(const LineSettings&) const = default;
};

// Applies a mode text such as "baud=115200 parity=N data=8 stop=1" over
// `base`: keys in any order and any letter case, missing keys keep the
// value of `base`. Returns nothing for an unknown key or a bad value.
std::optional<LineSettings> parseModeText(std::string_view text, const LineSettings& base = {});

// The device path for a port name: "COMn" (n >= 1) resolves as described above,
// any other name is taken as a path. "COM0" and "COM" without digits give "".
std::string resolvePortName(const std::string& name);

// A port's name for messages: "COM3 (/dev/ttyUSB0)" for a "COMn" name with
// the device it resolves to, the name alone otherwise.
std::string portDisplayName(const std::string& name);

// Why a port cannot be opened, for a program whose own open call reports
// only that it failed: opens and closes the port as SerialPort::open() does
// and returns the failure, with the port's display name as its path and the
// system's reason ("COM1 (/dev/ttyS0): No such file or directory", "COM2
// (/tmp/x): Not a serial device"). Success when the port opens now.
common::Result portOpenFailure(const std::string& name);

class SerialPort {
 public:
  enum class Wait { Readable, Timeout, Woken, HungUp, Error };
  enum class Purge { Input, Output, Both };

  struct ReadResult {
    Wait status = Wait::Timeout;  // Readable when count > 0
    size_t count = 0;
    common::Result failure;  // what went wrong when status is Error
  };

  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens a port by "COMn" name or path for exclusive use (another open of
  // the same device through this class fails), in raw mode with the
  // current line settings kept. Closes a port that is still open first.
  common::Result open(const std::string& nameOrPath);
  // Takes over an already open descriptor (the master side of a
  // pseudo-terminal, for example); `name` is used in error texts.
  void adopt(int fd, const std::string& name);

  common::Result configure(const LineSettings& settings);
  common::Result configure(std::string_view modeText);
  // The settings last applied by configure().
  const LineSettings& settings() const { return settings_; }

  // Waits until input is available, wake() is called or the timeout passes
  // (a negative timeout waits without limit). A wake() made while nobody
  // waits is kept for the next wait.
  Wait wait(std::chrono::milliseconds timeout);
  // Interrupts a wait() or read() in another thread. Safe from any thread.
  void wake();

  // Reads what is available, up to buf.size() bytes, after waiting as wait()
  // does. count is 0 unless the status is Readable.
  ReadResult read(std::span<uint8_t> buf, std::chrono::milliseconds timeout);
  // Bytes waiting in the driver's input queue (0 when none or no port).
  size_t bytesAvailable() const;
  // Writes all bytes, waiting while the driver's output queue is full, for
  // at most `timeout` without progress.
  common::Result write(std::span<const uint8_t> data,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Waits until everything written has left the port.
  common::Result drain();
  // Discards queued bytes that were not read or not yet sent. On a
  // pseudo-terminal only input is discarded: written bytes are already in
  // the far side's input there, as if a real line had sent them.
  common::Result purge(Purge which = Purge::Both);
  // Raises or drops DTR. Best effort: devices without modem lines (a
  // pseudo-terminal) ignore it, so it never fails.
  void setDtr(bool on);
  void setRts(bool on);

  void close();
  bool isOpen() const { return fd_ >= 0; }
  // The device path (or adopted name) of the open port.
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }

  // Every chunk read or written from now on goes to `trace` as well (null
  // stops it); each later open() tells it the port opened, and close()
  // writes out what it has gathered. Safe from any thread at any time.
  void setTrace(std::shared_ptr<SerialTrace> trace) { trace_.store(std::move(trace)); }
  std::shared_ptr<SerialTrace> trace() const { return trace_.load(); }

 private:
  common::Result failure(const std::string& what, int err) const;
  common::Result writeAll(std::span<const uint8_t> data, std::chrono::milliseconds timeout, size_t& done);
  void setModemLine(int line, bool on);

  int fd_ = -1;
  int wakeFd_ = -1;
  std::string path_;
  bool pseudoTerminal_ = false;
  LineSettings settings_;
  std::atomic<std::shared_ptr<SerialTrace>> trace_;
};

// A pseudo-terminal pair in raw mode. The master side stands in for the far
// end of a cable; the program under test opens slavePath (usually through a
// COMn variable). The pair keeps one descriptor of the slave side open so
// that the master never sees a hang-up while the program reopens its port.
struct PseudoTerminal {
  SerialPort master;
  std::string slavePath;
  int slaveKeeper = -1;

  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
};

common::Result openPseudoTerminal(PseudoTerminal& pty);

}  // namespace platform
