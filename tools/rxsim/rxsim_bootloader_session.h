// The simulated boot loader: waits for "\nreboot\n" on its line, then leads
// one exchange with the loader, checks every command header and byte sum,
// keeps a downloaded file and serves a database image for upload: the last
// database image downloaded, as a receiver's flash holds it, or the one given. Each event
// is one line of its log; a finished transfer ends with "download finished"
// or "upload finished", one ended by a hang-up with "hung up". Faults are
// injected on request so the loader's error paths can be driven.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "loader/loader_protocol.h"
#include "platform/serial_port.h"

namespace rxsim {

struct BootLoaderOptions {
  std::string storePath;  // where a downloaded file goes ("" keeps nothing)
  std::string imagePath;  // the image served for upload ("" serves an erased image)
  // Reply with this code instead of asking for data block (or upload chunk)
  // number failAfter, counted from 0; 0 answers the start command with it.
  int failCode = 0;
  int failAfter = 0;
  int repeatAfter = -1;   // ask for the block with this index again, once
  int corruptBlock = -1;  // the block with this index arrives damaged once
  // The block with this index is stored with one byte changed, although it
  // arrived intact: only reading the image back shows it.
  int corruptStoredBlock = -1;
  int silentAfter = -1;   // stop answering after this many blocks or chunks
  int hangupAfter = -1;   // close the line after this many blocks or chunks
  int restartAfter = -1;  // start the exchange over, once, after this many blocks or chunks
  // Answer Done (20) after this many blocks or chunks, before the transfer
  // is complete; 0 answers the reboot line with it, before any other reply.
  int doneEarly = -1;
  int settleMs = 200;     // pause after the speed switch before going on
  int timeoutMs = 10000;  // a session ends when the loader is quiet this long
};

class BootLoaderSim {
 public:
  BootLoaderSim(platform::SerialPort& port, BootLoaderOptions options, std::FILE* log);

  // Waits for "\nreboot\n"; false only when the line fails.
  bool waitForReboot();
  // Runs one exchange to its end (twice when it is told to start over).
  void runSession();
  // Stays on the line, ignoring what comes, until it has been quiet for
  // `quietMs`, so that the last replies are read before the line goes away.
  void linger(int quietMs);
  // Whether a downloaded file could not be written to storePath.
  bool storeFailed() const { return storeFailed_; }
  // Whether the line was closed on request (nothing more can be done on it).
  bool hungUp() const { return hungUp_; }

 private:
  void event(const char* format, ...);
  bool readBytes(size_t count, std::vector<uint8_t>& out);
  std::optional<loader::Header> readCommand(uint8_t expected);
  void reply(uint8_t code, uint8_t argument = 0);
  void fail(uint8_t code, const char* why);
  void goSilent();
  // Goes silent or hangs up when `taken` blocks or chunks are what the
  // options name; true when the exchange ends here.
  bool stopsAfter(uint32_t taken);
  void hangUp();
  void runExchange();
  // True (once per session) when the exchange is to start over after
  // `taken` blocks or chunks, as a receiver switched off and on would.
  bool restartNow(uint32_t taken);
  // Says Done when `taken` blocks or chunks are what --done-early names;
  // true when the exchange ends here.
  bool doneEarlyAfter(uint32_t taken);

  void download(uint32_t total, bool image);
  void upload();
  bool readBlock(uint32_t index, uint8_t number, size_t size, std::vector<uint8_t>& data, bool& sumOk);

  platform::SerialPort& port_;
  BootLoaderOptions options_;
  std::FILE* log_;
  std::deque<uint8_t> input_;
  // The database image in the receiver's flash once one has been downloaded.
  std::optional<std::vector<uint8_t>> flash_;
  bool corrupted_ = false;
  bool restarted_ = false;
  bool restart_ = false;
  bool storeFailed_ = false;
  bool hungUp_ = false;
};

}  // namespace rxsim
