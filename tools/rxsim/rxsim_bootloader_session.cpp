/*
 * Plays the receiver's boot loader on a serial port. waitForReboot scans incoming bytes for the
 * reboot word; runSession then runs runExchange, which goes through the speed switch, the start
 * command and the start block before handing over to download or upload. Every read goes through
 * readBytes, which draws from the shared input_ queue, so bytes that arrive beyond one step stay
 * for the next. After each block or chunk, stopsAfter, restartNow and doneEarlyAfter test the
 * options and can end the exchange early, and restart_ makes runSession run a second exchange. A
 * downloaded database image is kept in flash_, and a later upload serves it.
 */
#include "tools/rxsim/rxsim_bootloader_session.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <thread>

#include "common/bytes.h"
#include "common/file_io.h"
#include "tools/common/cli_registry.h"

using namespace loader;
using namespace std::chrono_literals;

namespace rxsim {

namespace {

constexpr char kReboot[] = "\nreboot\n";
// sizeof counts the terminating zero, so one is subtracted; the result is the length of the window
// that waitForReboot compares with kReboot.
constexpr size_t kRebootLength = sizeof kReboot - 1;
// A block whose sum keeps failing is given up after this many repeats.
constexpr int kMaxRepeats = 3;
// How long to wait for the start command before asking for it again.
constexpr int kStartPatienceMs = 2000;

// Reads at most 16 bytes and stops at the first zero byte. Any byte outside 0x20..0x7E is shown as
// '.', so the log line stays plain text.
std::string printableModel(const uint8_t* model) {
  std::string text;
  for (int i = 0; i < 16 && model[i] != 0; ++i) text += (model[i] >= 0x20 && model[i] < 0x7F) ? char(model[i]) : '.';
  return text;
}

}  // namespace

BootLoaderSim::BootLoaderSim(platform::SerialPort& port, BootLoaderOptions options, std::FILE* log)
    : port_(port), options_(std::move(options)), log_(log) {}

// Flushes after each line, so a process watching the log sees each event as soon as it is written.
void BootLoaderSim::event(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(log_, format, args);
  va_end(args);
  std::fputc('\n', log_);
  std::fflush(log_);
}

// Collects bytes into input_, in reads of up to 4096 bytes, until count are buffered, then moves
// exactly count bytes into out and leaves any surplus for the next call. The deadline is pushed
// back after every successful read, so timeoutMs is an idle limit: a slow but steady sender never
// times out. On false, out is empty and input_ keeps what arrived.
bool BootLoaderSim::readBytes(size_t count, std::vector<uint8_t>& out) {
  out.clear();
  uint8_t buffer[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.timeoutMs);
  while (input_.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const auto r = port_.read(buffer, left);
    if (r.status != platform::SerialPort::Wait::Readable) {
      // The loader's side may be closed for a moment while it reopens its
      // port at another speed; only a quiet line ends the wait.
      if (r.status == platform::SerialPort::Wait::HungUp) {
        std::this_thread::sleep_for(5ms);
        continue;
      }
      return false;
    }
    input_.insert(input_.end(), buffer, buffer + r.count);
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.timeoutMs);
  }
  out.assign(input_.begin(), input_.begin() + long(count));
  input_.erase(input_.begin(), input_.begin() + long(count));
  return true;
}

// recent is a sliding window of the last kRebootLength bytes. With input "xx\nreboot\n", the
// window equals kReboot after the final newline, and the bytes before it are lost. The wait has no
// time limit; only an Error status ends it, and any other status just reads again.
bool BootLoaderSim::waitForReboot() {
  std::string recent;
  uint8_t buffer[256];
  while (true) {
    while (!input_.empty()) {
      recent += char(input_.front());
      input_.pop_front();
      if (recent.size() > kRebootLength) recent.erase(0, recent.size() - kRebootLength);
      if (recent == kReboot) {
        // The loader ends the word with a zero byte.
        std::vector<uint8_t> zero;
        // Waits at most one second for the trailing byte and then restores the caller's timeout. A
        // missing byte is not an error, and a nonzero byte is pushed back because it starts the
        // next command.
        const int saved = options_.timeoutMs;
        options_.timeoutMs = 1000;
        if (readBytes(1, zero) && zero[0] != 0) input_.push_front(zero[0]);
        options_.timeoutMs = saved;
        return true;
      }
    }
    const auto r = port_.read(buffer, std::chrono::milliseconds(-1));
    if (r.status == platform::SerialPort::Wait::Readable) {
      input_.insert(input_.end(), buffer, buffer + r.count);
    } else if (r.status == platform::SerialPort::Wait::HungUp) {
      // Nobody on the line (a device whose far end is unplugged): look again soon.
      std::this_thread::sleep_for(5ms);
    } else if (r.status == platform::SerialPort::Wait::Error) {
      clitool::printError(r.failure);
      return false;
    }
  }
}

void BootLoaderSim::reply(uint8_t code, uint8_t argument) { port_.write(replyHeader(code, argument)); }

// Callers return right after this, so a failure always ends the current exchange.
void BootLoaderSim::fail(uint8_t code, const char* why) {
  event("error %d %s", code, why);
  reply(code);
}

// Only byte 0 (the mark) and byte 2 (the command) are checked. A timeout is logged without any
// reply, while a wrong header is answered with DataCommunicationError.
std::optional<Header> BootLoaderSim::readCommand(uint8_t expected) {
  std::vector<uint8_t> bytes;
  if (!readBytes(kHeaderSize, bytes)) {
    event("timeout waiting for command 0x%02x", expected);
    return std::nullopt;
  }
  Header header;
  std::copy(bytes.begin(), bytes.end(), header.begin());
  if (header[0] != kHeaderMark || header[2] != expected) {
    event("unexpected command %02x %02x %02x (wanted 0x%02x)", header[0], header[1], header[2], expected);
    fail(reply::kDataCommunicationError, "bad command");
    return std::nullopt;
  }
  return header;
}

// Swapping in quietMs turns readBytes' idle limit into the quiet period. The loop drains input one
// byte at a time until one wait runs the full quietMs, then restores the old timeout.
void BootLoaderSim::linger(int quietMs) {
  const int saved = options_.timeoutMs;
  options_.timeoutMs = quietMs;
  std::vector<uint8_t> ignored;
  while (readBytes(1, ignored)) {
  }
  options_.timeoutMs = saved;
}

// Swallows everything until the line has been idle for the full timeoutMs, so the loader gets no
// answer in the meantime.
void BootLoaderSim::goSilent() {
  event("silent");
  std::vector<uint8_t> ignored;
  while (readBytes(1, ignored)) {
  }
}

bool BootLoaderSim::stopsAfter(uint32_t taken) {
  // hangupAfter is tested first, so when both options name the same count the line is closed
  // rather than silenced.
  if (int(taken) == options_.hangupAfter) {
    hangUp();
    return true;
  }
  if (int(taken) == options_.silentAfter) {
    goSilent();
    return true;
  }
  return false;
}

// Closes this side of the line, as a receiver switched off or a cable pulled
// out would: the loader's next read finds the line gone.
void BootLoaderSim::hangUp() {
  event("hung up");
  port_.close();
  hungUp_ = true;
}

void BootLoaderSim::runSession() {
  event("reboot");
  // Cleared here so that corruptBlock and restartAfter each fire at most once per session. flash_
  // is not cleared, so a downloaded image survives into later sessions.
  corrupted_ = false;
  restarted_ = false;
  // doneEarly 0 answers Done before Hello and skips the exchange entirely.
  if (doneEarlyAfter(0)) return;
  // Runs a second time only when restartNow set restart_. restarted_ stays set, so that second run
  // cannot restart again.
  do {
    restart_ = false;
    runExchange();
  } while (restart_);
}

bool BootLoaderSim::doneEarlyAfter(uint32_t taken) {
  if (int(taken) != options_.doneEarly) return false;
  event("done early after %u", taken);
  reply(reply::kDone);
  return true;
}

bool BootLoaderSim::restartNow(uint32_t taken) {
  // A restart is refused once one has happened this session, so restartAfter fires at most once.
  if (restarted_ || int(taken) != options_.restartAfter) return false;
  event("restart after %u", taken);
  restarted_ = restart_ = true;
  return true;
}

// Each step waits for the previous one: Hello, the speed command with its index in header byte 3,
// SpeedSwitch, the speed acknowledgement, the line change, the settle pause, then ReadyForStart. A
// timeout or a wrong header at any point simply returns, which ends the exchange.
void BootLoaderSim::runExchange() {
  reply(reply::kHello);
  const auto speed = readCommand(command::kSpeed);
  if (!speed) return;
  const uint8_t speedIndex = (*speed)[3];
  if (speedIndex >= kSpeeds.size()) return fail(reply::kCommunicationError, "bad speed index");
  reply(reply::kSpeedSwitch);
  if (!readCommand(command::kSpeedAck)) return;
  event("speed %u", unsigned(kSpeeds[speedIndex]));
  // A real line would change its speed here; a pseudo-terminal does not care.
  port_.configure(platform::LineSettings{int(kSpeeds[speedIndex]), 'N', 8, 1});
  // The loader reopens its port now; give it time before the next reply.
  std::this_thread::sleep_for(std::chrono::milliseconds(options_.settleMs));
  reply(reply::kReadyForStart);

  std::vector<uint8_t> startHeader;
  const int saved = options_.timeoutMs;
  // The first wait is capped at kStartPatienceMs. With the default timeoutMs of 10000 it gives up
  // after 2000 ms, repeats ReadyForStart, and then waits up to the full 10000 ms.
  options_.timeoutMs = std::min(saved, kStartPatienceMs);
  const bool started = readBytes(kHeaderSize, startHeader);
  options_.timeoutMs = saved;
  if (!started) {
    // A loader that was still reopening its port dropped the reply; ask once more.
    event("no start command yet, asking again");
    reply(reply::kReadyForStart);
    if (!readBytes(kHeaderSize, startHeader)) return event("timeout waiting for the start command");
  }
  const uint8_t start = startHeader[2];
  if (startHeader[0] != kHeaderMark || (start != command::kStartDownload && start != command::kStartUpload))
    return fail(reply::kDataCommunicationError, "bad start command");
  std::vector<uint8_t> block;
  if (!readBytes(kStartBlockSize, block)) return event("timeout waiting for the start block");
  // The big-endian 32-bit value at bytes 4..7 of the start header must equal byteSum of the start
  // block.
  if (byteSum(block) != common::bytes::loadBe32(startHeader.data() + 4)) return fail(reply::kChecksumError2, "start block sum");

  // Big-endian fields of the start block: offset at byte 32, total length at byte 36 and file kind
  // at byte 40. The model text starts at byte 0.
  const uint32_t offset = common::bytes::loadBe32(block.data() + 32);
  const uint32_t total = common::bytes::loadBe32(block.data() + 36);
  const uint8_t kind = block[40];
  const bool download = start == command::kStartDownload;
  event("start %s kind %u total %u offset 0x%x model %s", download ? "download" : "upload", kind, total, offset,
        printableModel(block.data()).c_str());

  // A database image is accepted in either direction, but only at kDatabaseTargetOffset with
  // exactly kDatabaseImageSize bytes. Any other kind must be a Software download at offset 0 with
  // a nonzero length, so an upload of anything else gets InvalidSoftware.
  const bool image = kind == uint8_t(FileKind::Database);
  const bool valid = image ? (offset == kDatabaseTargetOffset && total == kDatabaseImageSize)
                           : (download && kind == uint8_t(FileKind::Software) && offset == 0 && total > 0);
  if (!valid) return fail(reply::kInvalidSoftware, "bad start block");

  if (stopsAfter(0)) return;
  // failAfter 0 answers the start block itself, before any data is requested.
  if (options_.failCode != 0 && options_.failAfter == 0) return fail(uint8_t(options_.failCode), "on request");
  if (download) {
    this->download(total, image);
  } else {
    this->upload();
  }
}

// The data bytes are read even when the header turns out wrong. The block number is checked
// against the caller's number before the sum. corruptBlock damages only the first arrival of that
// index in a session, so its repeat arrives intact and passes.
bool BootLoaderSim::readBlock(uint32_t index, uint8_t number, size_t size, std::vector<uint8_t>& data, bool& sumOk) {
  std::vector<uint8_t> header;
  if (!readBytes(kHeaderSize, header) || !readBytes(size, data)) {
    event("timeout waiting for block %u", index);
    return false;
  }
  if (header[0] != kHeaderMark || header[2] != command::kDataBlock) {
    fail(reply::kDataCommunicationError, "bad block header");
    return false;
  }
  if (header[1] != number) {
    event("block %u number %u, wanted %u", index, header[1], number);
    fail(reply::kDataCommunicationError, "bad block number");
    return false;
  }
  if (int(index) == options_.corruptBlock && !corrupted_) {
    corrupted_ = true;
    data[0] ^= 0x5A;
  }
  sumOk = byteSum(data) == common::bytes::loadBe32(header.data() + 4);
  return true;
}

void BootLoaderSim::download(uint32_t total, bool image) {
  std::vector<uint8_t> received;
  received.reserve(total);
  reply(reply::kSendFirstBlock);
  for (uint32_t index = 0; received.size() < total; ++index) {
    // Every block but the last carries kDataBlockSize bytes; the last carries what remains, so the
    // sizes add up to exactly total.
    const size_t size = std::min<size_t>(kDataBlockSize, total - received.size());
    // The loader numbers blocks modulo 255 with an 8-bit counter; a repeat
    // carries the counter after the block, not the block's own number.
    const uint8_t number = uint8_t(uint8_t(index) % 255);
    std::vector<uint8_t> data;
    bool sumOk = false;
    if (!readBlock(index, number, size, data, sumOk)) return;
    bool askedAgain = false;
    // The loop runs while the sum is bad, and once more for repeatAfter even when the sum is good.
    // Repeats 0, 1 and 2 each ask again; on the pass where repeats reaches 3, the block fails with
    // ChecksumError1. Only a repeat whose sum is good replaces data.
    for (int repeats = 0; !sumOk || (int(index) == options_.repeatAfter && !askedAgain); ++repeats) {
      if (repeats == kMaxRepeats) {
        fail(reply::kChecksumError1, "block sum");
        return;
      }
      event(sumOk ? "repeat requested for block %u" : "bad sum in block %u", index);
      askedAgain = true;
      reply(reply::kRepeatBlock);
      std::vector<uint8_t> again;
      if (!readBlock(index, uint8_t(index + 1), size, again, sumOk)) return;
      event("repeat of block %u number %u size %zu", index, unsigned(uint8_t(index + 1)), size);
      if (sumOk) data = again;
    }
    if (int(index) == options_.corruptStoredBlock) {
      // A flash cell that does not take its value: the block was fine on
      // the line, so nothing but a read-back can tell.
      data[size / 2] ^= 0x01;
      event("stored block %u with byte %zu changed", index, size / 2);
    }
    received.insert(received.end(), data.begin(), data.end());
    event("block %u number %u size %zu", index, number, size);

    // done counts the blocks accepted so far. Restart and done-early fire only before the last
    // block, while stopsAfter can also fire after it, before the flash progress and Done.
    // failAfter N replaces the request for the block with index N.
    const int done = int(index) + 1;
    if (received.size() < total && restartNow(uint32_t(done))) return;
    if (received.size() < total && done > 0 && doneEarlyAfter(uint32_t(done))) return;
    if (stopsAfter(uint32_t(done))) return;
    if (received.size() < total) {
      if (options_.failCode != 0 && done == options_.failAfter) {
        fail(uint8_t(options_.failCode), "on request");
        return;
      }
      reply(reply::kSendNextBlock);
    }
  }
  // Writing the flash: progress in steps, then done.
  const unsigned steps = total / 65536 + 1;
  for (unsigned step = 1; step <= steps; ++step) reply(reply::kFlashProgress, uint8_t(step));
  event("received %zu bytes", received.size());
  // Only a database image is kept for later uploads; a software download can only go to storePath.
  if (image) flash_ = received;
  if (!options_.storePath.empty()) {
    if (auto saved = common::fileio::writeFileAtomically(options_.storePath, received); !saved) {
      event("cannot store: %s", saved.error.c_str());
      clitool::printError(saved);
      // A failed store is recorded, but the loader is still answered with progress and Done.
      storeFailed_ = true;
    } else {
      event("stored %s", options_.storePath.c_str());
    }
  }
  // Said before the last reply, so a PC that has seen it finds the line.
  event("download finished");
  reply(reply::kDone);
}

void BootLoaderSim::upload() {
  std::vector<uint8_t> image;
  // flash_ is preferred over imagePath. Without either, the resize below yields an image of all
  // 0xFF bytes, and shorter content is padded with 0xFF.
  if (flash_) {
    image = *flash_;
  } else if (!options_.imagePath.empty()) {
    if (auto read = common::fileio::readFile(options_.imagePath, image, kDatabaseImageSize); !read) {
      event("cannot read image: %s", read.error.c_str());
      fail(reply::kCommunicationError, "no image");
      return;
    }
  }
  image.resize(kDatabaseImageSize, 0xFF);

  const uint32_t chunks = kDatabaseImageSize / kDataBlockSize;
  for (uint32_t chunk = 0; chunk < chunks; ++chunk) {
    // failAfter 0 was already handled at the start block, so chunk 0 is excluded here. failAfter N
    // replaces the UploadData for chunk N.
    if (chunk > 0 && options_.failCode != 0 && int(chunk) == options_.failAfter) {
      fail(uint8_t(options_.failCode), "on request");
      return;
    }
    // Each chunk is an UploadData reply followed by kDataBlockSize raw bytes, and must be
    // acknowledged with UploadAck before the next one is sent.
    reply(reply::kUploadData);
    port_.write(std::span(image.data() + size_t(chunk) * kDataBlockSize, kDataBlockSize));
    if (!readCommand(command::kUploadAck)) return;
    if (chunk + 1 < chunks && restartNow(chunk + 1)) return;
    if (chunk + 1 < chunks && doneEarlyAfter(chunk + 1)) return;
    if (stopsAfter(chunk + 1)) return;
  }
  // No Done reply follows the last chunk; the upload ends with these log lines.
  event("sent %u bytes", kDatabaseImageSize);
  event("upload finished");
}

}  // namespace rxsim
