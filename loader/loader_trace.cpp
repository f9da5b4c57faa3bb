/*
 * Names the packets in a serial trace: CommandNamer reads the bytes the loader writes and
 * ReplyNamer the bytes the receiver sends. Each is a byte-by-byte state machine whose state
 * survives from one chunk to the next, and appends one name for each packet it recognizes. While
 * hunting, bytes are skipped until a header mark starts a header or, on the command side, a
 * newline starts the reboot line. A header's code byte then decides whether a start block or data
 * block follows, and that many payload bytes are counted off before hunting resumes.
 */
#include "loader/loader_trace.h"

#include <algorithm>
#include <cstddef>

#include "loader/loader_protocol.h"

namespace loader {

namespace {

// Names for packets that carry no protocol code of their own.
constexpr std::string_view kRebootName = "Reboot";
constexpr std::string_view kStartBlockName = "StartBlock";
constexpr std::string_view kUploadBlockName = "UploadBlock";

// Collects the eight bytes of a header that starts with its mark.
struct HeaderCollector {
  Header header{};
  size_t filled = 0;

  // The hunting state has already consumed the mark, so it is stored here and collection resumes
  // at byte 1.
  void start() {
    header[0] = kHeaderMark;
    filled = 1;
  }
  // True once the header is complete.
  bool add(uint8_t b) {
    // Callers leave the Header state as soon as this returns true, so add is not called again
    // until the next start.
    header[filled++] = b;
    return filled == kHeaderSize;
  }
};

class CommandNamer : public platform::PacketNamer {
 public:
  void take(std::span<const uint8_t> chunk, std::vector<std::string_view>& names) override {
    // An index rather than a range loop, because a data block skips many bytes in one step and a
    // broken reboot line re-examines its byte.
    size_t i = 0;
    while (i < chunk.size()) {
      const uint8_t b = chunk[i];
      switch (state_) {
        case State::Hunting:
          if (b == kHeaderMark) {
            collector_.start();
            state_ = State::Header;
          } else if (b == kRebootLine[0]) {
            matched_ = 1;
            state_ = State::Reboot;
          }
          break;
        case State::Reboot:
          // On a mismatch the byte is not consumed: in "\n\nreboot" the second newline fails to
          // match 'r', then starts the line afresh.
          if (b != kRebootLine[matched_]) {
            state_ = State::Hunting;
            continue;  // the byte may start something else
          }
          // The name is pushed only after all nine bytes, the trailing zero included.
          if (++matched_ == kRebootLine.size()) {
            names.push_back(kRebootName);
            state_ = State::Hunting;
          }
          break;
        case State::Header:
          if (collector_.add(b)) onHeader(names);
          break;
        case State::StartBlock:
          // The start command was already named at its header; these 44 bytes only add the
          // StartBlock name.
          if (--left_ == 0) {
            names.push_back(kStartBlockName);
            state_ = State::Hunting;
          }
          break;
        case State::DataBlock: {
          // Takes as many block bytes as are left in this chunk at once; the continue skips the
          // single-byte advance.
          const size_t taken = std::min(left_, chunk.size() - i);
          left_ -= taken;
          i += taken;
          if (left_ == 0) endDataBlock(names);
          continue;
        }
      }
      ++i;
    }
    // A data block still open when the chunk ends is named here, and hunting starts afresh with
    // the next chunk.
    if (state_ == State::DataBlock) endDataBlock(names);
  }

 private:
  enum class State { Hunting, Reboot, Header, StartBlock, DataBlock };

  void onHeader(std::vector<std::string_view>& names) {
    const uint8_t code = collector_.header[2];
    state_ = State::Hunting;
    // A data block is named only once its 512 bytes have passed, through endDataBlock, not at its
    // header.
    if (code == command::kDataBlock) {
      state_ = State::DataBlock;
      left_ = kDataBlockSize;
      return;
    }
    if (code == command::kStartDownload || code == command::kStartUpload) {
      state_ = State::StartBlock;
      left_ = kStartBlockSize;
    }
    // A header whose code has no name adds nothing and leaves the namer hunting.
    if (const auto name = commandName(code); !name.empty()) names.push_back(name);
  }

  void endDataBlock(std::vector<std::string_view>& names) {
    names.push_back(commandName(command::kDataBlock));
    state_ = State::Hunting;
  }

  State state_ = State::Hunting;
  HeaderCollector collector_;
  size_t matched_ = 0;
  size_t left_ = 0;
};

// Only headers and the 512 bytes after an UploadData reply are expected from the receiver; it has
// no reboot line to match.
class ReplyNamer : public platform::PacketNamer {
 public:
  void take(std::span<const uint8_t> chunk, std::vector<std::string_view>& names) override {
    for (uint8_t b : chunk) {
      switch (state_) {
        case State::Hunting:
          if (b == kHeaderMark) {
            collector_.start();
            state_ = State::Header;
          }
          break;
        case State::Header:
          if (collector_.add(b)) onHeader(names);
          break;
        case State::UploadBlock:
          // Unlike the command side, upload bytes are counted one at a time, so a block spread
          // over several chunks keeps counting.
          if (--left_ == 0) {
            names.push_back(kUploadBlockName);
            state_ = State::Hunting;
          }
          break;
      }
    }
  }

 private:
  enum class State { Hunting, Header, UploadBlock };

  void onHeader(std::vector<std::string_view>& names) {
    const uint8_t code = collector_.header[2];
    state_ = State::Hunting;
    // UploadData is named at its header, then UploadBlock once the 512 data bytes are through.
    if (code == reply::kUploadData) {
      state_ = State::UploadBlock;
      left_ = kDataBlockSize;
    }
    if (const auto name = replyName(code); !name.empty()) names.push_back(name);
  }

  State state_ = State::Hunting;
  HeaderCollector collector_;
  size_t left_ = 0;
};

}  // namespace

std::unique_ptr<platform::PacketNamer> makeCommandNamer() { return std::make_unique<CommandNamer>(); }
std::unique_ptr<platform::PacketNamer> makeReplyNamer() { return std::make_unique<ReplyNamer>(); }

// Loader writes go to the command namer and receiver bytes to the reply namer; failure is left for
// the caller to read.
std::shared_ptr<platform::SerialTrace> createLoaderTrace(const std::string& path, common::Result& failure) {
  return platform::SerialTrace::create(path, makeCommandNamer(), makeReplyNamer(), failure);
}

}  // namespace loader
