// The loader's trace names the boot loader's commands and replies where
// they end, however the chunks split them.
#include "loader/loader_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/loader_protocol.h"

namespace loader {
namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in order into one owned vector, so a single chunk can hold a header, block bytes
// and raw lines together.
Bytes Concat(std::initializer_list<std::span<const uint8_t>> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Copies bytes [from, to) of the span, with from <= to <= size; Part(speed, 0, 3) and Part(speed,
// 3, 8) together give speed's first eight bytes.
Bytes Part(std::span<const uint8_t> bytes, size_t from, size_t to) { return Bytes(bytes.begin() + from, bytes.begin() + to); }

// Feeds every chunk to the same namer in order, so state carried between chunks, such as a header
// cut short, is what the cases exercise. Names completed in one chunk are joined with single
// spaces, and a chunk that completes nothing gives "".
std::vector<std::string> NamesPerChunk(platform::PacketNamer& namer, const std::vector<Bytes>& chunks) {
  std::vector<std::string> out;
  for (const auto& chunk : chunks) {
    std::vector<std::string_view> names;
    namer.take(chunk, names);
    std::string joined;
    for (auto name : names) joined += (joined.empty() ? "" : " ") + std::string(name);
    out.push_back(joined);
  }
  return out;
}

TEST(LoaderTraceTest, WhatTheLoaderSendsIsNamedByCommand) {
  const Header speed = commandHeader(command::kSpeed, 0, 5, 0);
  const Header start = commandHeader(command::kStartDownload, 0, 0, 1234);
  const Bytes startBlock(kStartBlockSize, 0x01);  // header marks inside the block are data
  const Bytes full(kDataBlockSize, 0x01), shortBlock(100, 0x0A);
  const Header block = commandHeader(command::kDataBlock, 7, 0, 0);
  struct Case {
    const char* what;
    std::vector<Bytes> chunks;
    std::vector<std::string> names;
  };
  // Each name is expected with the chunk that ends its message: a split header or start block is
  // named with its last piece, and an unknown command names nothing.
  const Case cases[] = {
      {"the reboot line", {Concat({kRebootLine})}, {"Reboot"}},
      {"a reboot line broken off, then a header", {Concat({Part(kRebootLine, 0, 4), speed})}, {"Speed"}},
      {"a header split", {Part(speed, 0, 3), Part(speed, 3, 8)}, {"", "Speed"}},
      {"a start command and its block apart", {Concat({start}), startBlock}, {"StartDownload", "StartBlock"}},
      {"a start block split", {Concat({start}), Part(startBlock, 0, 40), Part(startBlock, 40, 44)},
       {"StartDownload", "", "StartBlock"}},
      {"a full data block, then a short one", {Concat({block, full}), Concat({block, shortBlock})},
       {"DataBlock", "DataBlock"}},
      {"a full block and a header in one chunk", {Concat({block, full, speed})}, {"DataBlock Speed"}},
      {"an unknown command", {Concat({commandHeader(0x55, 0, 0, 0)})}, {""}},
  };
  // A fresh namer per case keeps bytes left over from an earlier case from shifting this one.
  for (const Case& c : cases) {
    auto namer = makeCommandNamer();
    EXPECT_EQ(NamesPerChunk(*namer, c.chunks), c.names) << c.what;
  }
}

TEST(LoaderTraceTest, WhatTheBootLoaderSendsIsNamedByReplyAndUploadBlock) {
  const Header hello = replyHeader(reply::kHello, 0);
  const Header upload = replyHeader(reply::kUploadData, 0);
  const Bytes data(kDataBlockSize, 0x01);  // header marks inside the data are data
  struct Case {
    const char* what;
    std::vector<Bytes> chunks;
    std::vector<std::string> names;
  };
  // The upload header is named as soon as it arrives. Its data block is named only in the chunk
  // that ends it, here after 100, 400 and 12 bytes, followed by the Hello in that same chunk.
  const Case cases[] = {
      {"noise, then a reply split", {Bytes{0x00, 0xFF}, Part(hello, 0, 5), Part(hello, 5, 8)}, {"", "", "Hello"}},
      {"two replies in one chunk",
       {Concat({replyHeader(reply::kSpeedSwitch, 0), replyHeader(reply::kReadyForStart, 0)})},
       {"SpeedSwitch ReadyForStart"}},
      {"upload data split over three reads",
       {Concat({upload, Part(data, 0, 100)}), Part(data, 100, 500), Concat({Part(data, 500, 512), hello})},
       {"UploadData", "", "UploadBlock Hello"}},
      {"an unknown reply", {Concat({replyHeader(99, 0)})}, {""}},
  };
  // A fresh reply namer per case, for the same reason as with commands.
  for (const Case& c : cases) {
    auto namer = makeReplyNamer();
    EXPECT_EQ(NamesPerChunk(*namer, c.chunks), c.names) << c.what;
  }
}

}  // namespace
}  // namespace loader
