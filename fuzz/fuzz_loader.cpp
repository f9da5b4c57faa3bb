// The firmware loader's reaction to the boot loader's batches, in both
// directions. The harness plays the boot loader over a pseudo-terminal; the
// input picks, step by step, what it does next: the correct next reply
// (whole or split over two batches), bytes that start no header, a stray
// reply code, or starting the exchange over. Properties: every correct
// reply is answered; progress stays within 0 to 100; when a download ends
// with "Done" the blocks the boot loader assembled are the file, and when
// an upload ends with "Done" the saved file is the image it sent.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "fuzz/fuzz_check.h"
#include "loader/call_queue.h"
#include "loader/loader_controller.h"
#include "loader/loader_protocol.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"
#include "platform/serial_port.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Mode = loader::CLoaderController::Mode;

// A software file of the smallest size: 128 blocks.
constexpr size_t kSoftwareSize = 65536;
constexpr size_t kBlocks = kSoftwareSize / loader::kDataBlockSize;
constexpr size_t kChunks = loader::kDatabaseImageSize / loader::kDataBlockSize;

Bytes pattern(size_t size, uint32_t seed) {
  Bytes out(size);
  uint32_t x = seed * 2654435761u + 12345;
  for (auto& b : out) {
    x = x * 1103515245u + 12345u;
    b = uint8_t(x >> 16);
  }
  return out;
}

class Window : public loader::LoaderWindow {
 public:
  void setCaption(const std::string&) override {}
  void setStatus(const std::string&) override {}
  void setFileName(const std::string&) override {}
  void setProgress(int percent) override { FUZZ_CHECK(percent >= 0 && percent <= 100, "progress within 0..100"); }
};

// Shared by every input: the terminal whose far end COM3 names, the file
// to download and the image to upload.
struct Setup {
  Setup() {
    FUZZ_CHECK(platform::openPseudoTerminal(pty).ok, "a pseudo-terminal opens");
    ::setenv("COM3", pty.slavePath.c_str(), 1);
    software = pattern(kSoftwareSize, 3);
    image = pattern(loader::kDatabaseImageSize, 7);
    softwarePath = (fuzzing::scratchFolder() / "sw.bin").string();
    uploadPath = (fuzzing::scratchFolder() / "up.bin").string();
    FUZZ_CHECK(common::fileio::writeFileAtomically(softwarePath, software).ok, "the software file is written");
  }
  platform::PseudoTerminal pty;
  Bytes software, image;
  std::string softwarePath, uploadPath;
};

Setup& setup() {
  static Setup s;
  return s;
}

Bytes reply(uint8_t code, uint8_t argument = 0) {
  const auto h = loader::replyHeader(code, argument);
  return {h.begin(), h.end()};
}

// How long the loader may take to answer: long, since a busy machine (the
// smoke run's harnesses side by side) slows its reader thread down.
constexpr auto kAnswerWait = 20s;

class BootLoader {
 public:
  BootLoader(loader::CallQueue& queue, const platform::ScriptedPrompter& prompter, Mode mode)
      : queue_(queue), prompter_(prompter), pty_(setup().pty), mode_(mode) {}

  // Steps of the exchange, in order; a restart goes back to Hello.
  enum class Phase { Hello, Speed, Start, Data, Flash, Ended };

  void settle() {
    queue_.runUntil([] { return false; }, 2ms);
  }

  void write(const Bytes& bytes) { FUZZ_CHECK(pty_.master.write(bytes).ok, "the boot loader's bytes go out"); }

  // Runs the loader until `size` bytes have come back.
  Bytes answer(size_t size) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    Bytes out(size);
    size_t got = 0;
    while (got < size && std::chrono::steady_clock::now() < deadline) {
      queue_.runUntil([&] { return pty_.master.bytesAvailable() > 0; }, 1ms);
      const auto r = pty_.master.read(std::span(out.data() + got, size - got), 0ms);
      if (r.status == platform::SerialPort::Wait::Readable) got += r.count;
    }
    FUZZ_CHECK(got == size, "every correct reply is answered");
    return out;
  }

  // Runs the loader until it shows a message, for as long as answer() waits
  // for bytes: the reader thread may be slow to pass the last batch on.
  void awaitMessage(size_t shownBefore) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    while (prompter_.messages().size() == shownBefore && std::chrono::steady_clock::now() < deadline)
      queue_.runUntil([&] { return prompter_.messages().size() > shownBefore; }, 1ms);
  }

  // Whatever the loader still sends, dropped.
  void drain() {
    settle();
    uint8_t sink[4096];
    while (pty_.master.bytesAvailable() > 0) pty_.master.read(sink, 0ms);
  }

  // The next correct reply, sent in one or two batches, and its answer.
  void next(bool split) {
    const Bytes r = correctReply();
    if (r.empty()) return;
    const size_t shownBefore = prompter_.messages().size();
    if (split) {
      write(Bytes(r.begin(), r.begin() + 3));
      settle();
      write(Bytes(r.begin() + 3, r.end()));
    } else {
      write(r);
    }
    takeAnswer(shownBefore);
  }

  void restart() {
    drain();
    phase_ = Phase::Hello;
    block_ = 0;
    assembled_.clear();
  }

  Phase phase() const { return phase_; }
  const Bytes& assembled() const { return assembled_; }

 private:
  Bytes correctReply() {
    switch (phase_) {
      case Phase::Hello:
        return reply(loader::reply::kHello);
      case Phase::Speed:
        return reply(loader::reply::kSpeedSwitch);
      case Phase::Start:
        return reply(loader::reply::kReadyForStart);
      case Phase::Data:
        if (mode_ == Mode::Upload) {
          Bytes r = reply(loader::reply::kUploadData);
          const auto& image = setup().image;
          r.insert(r.end(), image.begin() + long(block_ * 512), image.begin() + long(block_ * 512 + 512));
          return r;
        }
        return reply(block_ == 0 ? loader::reply::kSendFirstBlock : loader::reply::kSendNextBlock);
      case Phase::Flash: {
        // Flash progress, then the end, in one batch.
        Bytes r = reply(loader::reply::kFlashProgress, 50);
        const Bytes done = reply(loader::reply::kDone);
        r.insert(r.end(), done.begin(), done.end());
        return r;
      }
      case Phase::Ended:
        return {};
    }
    return {};
  }

  void takeAnswer(size_t shownBefore) {
    switch (phase_) {
      case Phase::Hello:
        answer(loader::kHeaderSize);
        phase_ = Phase::Speed;
        return;
      case Phase::Speed:
        answer(loader::kHeaderSize);
        phase_ = Phase::Start;
        return;
      case Phase::Start:
        answer(loader::kHeaderSize + loader::kStartBlockSize);
        phase_ = Phase::Data;
        return;
      case Phase::Data:
        if (mode_ == Mode::Upload) {
          answer(loader::kHeaderSize);
          if (++block_ == kChunks) phase_ = Phase::Ended;
        } else {
          const Bytes data = answer(loader::kHeaderSize + loader::kDataBlockSize);
          FUZZ_CHECK(data[1] == uint8_t(block_), "blocks come in order");
          assembled_.insert(assembled_.end(), data.begin() + loader::kHeaderSize, data.end());
          if (++block_ == kBlocks) phase_ = Phase::Flash;
        }
        return;
      case Phase::Flash:
        awaitMessage(shownBefore);
        phase_ = Phase::Ended;
        return;
      case Phase::Ended:
        return;
    }
  }

  loader::CallQueue& queue_;
  const platform::ScriptedPrompter& prompter_;
  platform::PseudoTerminal& pty_;
  Mode mode_;
  Phase phase_ = Phase::Hello;
  size_t block_ = 0;
  Bytes assembled_;
};

// Input layout: byte 0 picks the direction; then one byte per step, some
// steps taking an argument byte:
//   0..4  the correct next reply          5  it split over two batches
//   6     n bytes that start no header    7  a stray reply code (argument)
//   8     start the exchange over (Hello again)
class Script {
 public:
  explicit Script(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  uint8_t next() { return done() ? 0 : bytes_[at_++]; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// Stray codes the boot loader may send at any time without the exchange
// having to go on: errors and warnings end or leave it; the others are
// answered with something the harness drops.
void strayReply(BootLoader& peer, uint8_t code) {
  peer.write(reply(code));
  peer.drain();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Setup& s = setup();
  const Mode mode = (data[0] & 1) ? Mode::Upload : Mode::Download;
  Script script(std::span(data + 1, size - 1));

  loader::CallQueue queue;
  Window window;
  platform::ScriptedPrompter prompter;
  platform::MemoryProfile profile;
  profile.writeString("Dabra", "Com Port", "COM3");
  auto controller = std::make_unique<loader::CLoaderController>(
      window, prompter, profile, [&](std::function<void()> call) { queue.post(std::move(call)); },
      [&](std::chrono::milliseconds, std::function<void()> call) { queue.post(std::move(call)); });
  // The harness answers at its own pace, and its scheduler runs every call
  // at once: a quiet receiver is not what it explores.
  controller->SetSilenceLimit(0ms);
  controller->Open(mode, "");
  std::remove(s.uploadPath.c_str());
  if (mode == Mode::Download) {
    controller->DownloadFile(s.softwarePath);
  } else {
    controller->UploadFile(s.uploadPath);
  }
  BootLoader peer(queue, prompter, mode);
  peer.answer(9);  // the reboot command

  bool stray = false;
  while (!script.done() && peer.phase() != BootLoader::Phase::Ended) {
    const uint8_t step = script.next() % 9;
    if (step <= 5) {
      peer.next(step == 5);
    } else if (step == 6) {
      Bytes junk(script.next() % 16);
      for (auto& b : junk) b = uint8_t(script.next() | 0x80);  // never the header mark
      peer.write(junk);
      peer.settle();
    } else if (step == 7) {
      strayReply(peer, script.next());
      stray = true;
      break;  // the exchange's state is the loader's own from here on
    } else {
      peer.restart();
      peer.next(false);
    }
  }
  peer.drain();
  const auto messages = prompter.messages();
  const bool done = !messages.empty() && messages.back() == "Done";
  if (!stray && peer.phase() == BootLoader::Phase::Ended) {
    FUZZ_CHECK(done, "a whole exchange ends with Done");
    if (mode == Mode::Download) {
      FUZZ_CHECK(peer.assembled() == s.software, "the boot loader assembled the file");
    } else {
      Bytes saved;
      FUZZ_CHECK(common::fileio::readFile(s.uploadPath, saved).ok, "the fetched image was saved");
      FUZZ_CHECK(saved == s.image, "the saved image is the one sent");
    }
  }
  controller.reset();
  peer.drain();
  return 0;
}
