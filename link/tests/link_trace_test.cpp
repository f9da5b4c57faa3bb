// The link's trace names frames as the receiving machine finds them,
// whichever way they go and however the chunks split them.
#include "link/link_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/link_frames.h"

namespace linkra {
namespace {

// Joins byte vectors so one chunk can carry the end of a frame, whole frames and the start of
// another.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The names each chunk gets, joined by blanks, one entry per chunk.
std::vector<std::string> NamesPerChunk(const std::vector<std::vector<uint8_t>>& chunks) {
  // One namer serves every chunk, so a frame begun in one chunk is finished and named in a later
  // one.
  auto namer = MakeFrameNamer();
  std::vector<std::string> out;
  for (const auto& chunk : chunks) {
    std::vector<std::string_view> names;
    namer->take(chunk, names);
    std::string joined;
    // Names from the same chunk are joined by one blank. A chunk that completes no frame gives an
    // empty string.
    for (auto name : names) joined += (joined.empty() ? "" : " ") + std::string(name);
    out.push_back(joined);
  }
  return out;
}

TEST(LinkTraceTest, EveryPacketTypeHasTheProtocolsNameAndOthersNone) {
  const std::pair<uint8_t, std::string> known[] = {{1, "Ack"},          {3, "Echo"}, {4, "DownloadStart"},
                                                   {5, "UploadStart"},  {6, "UploadInfo"}, {7, "End"},
                                                   {10, "Data"}};
  for (const auto& [type, name] : known) EXPECT_EQ(PacketTypeName(type), name);
  // Types outside the named set, such as 2, 8, 9 and 11, get the empty name. Streaming int(type)
  // makes a failure print the number, not a character.
  for (uint8_t type : {0, 2, 8, 9, 11, 255}) EXPECT_EQ(PacketTypeName(type), "") << int(type);
}

TEST(LinkTraceTest, FramesAreNamedOnTheChunkThatEndsThem) {
  const Frame echo = EchoFrame(), ack = AckFrame();
  // These byte pairs sit inside the payload, so the namer must not take them for frame boundaries
  // when it names the data frame.
  const uint8_t record[8] = {0x7E, 0xE7, 0x7E, 0xE7, 1, 2, 3, 4};  // flag pairs inside the data
  const Frame data = DataFrame(3, RecordKind::Transponder, record);
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<std::string> names;
  };
  // Each case lists its chunks and the joined names expected after each one, in order.
  const Case cases[] = {
      {"one frame", {echo}, {"Echo"}},
      {"split inside the length", {{echo.begin(), echo.begin() + 4}, {echo.begin() + 4, echo.end()}}, {"", "Echo"}},
      {"split inside the end mark", {{data.begin(), data.end() - 1}, {data.end() - 1, data.end()}}, {"", "Data"}},
      {"byte by byte, then the next",
       {{ack[0]}, {ack[1]}, {ack.begin() + 2, ack.end() - 1}, Concat({{ack.back()}, echo})},
       {"", "", "", "Ack Echo"}},
      {"two in one chunk, a third begun", {Concat({ack, data, {echo.begin(), echo.begin() + 3}})}, {"Ack Data"}},
      {"noise before a frame", {Concat({{0x00, 0x7E, 0x7E}, {echo.begin() + 1, echo.end()}})}, {"Echo"}},
      {"garbage alone", {{0x00, 0x7E, 0x11, 0xE7, 0xFF}}, {""}},
      {"a bad end mark, then a good frame", {Concat({{0x7E, 0xE7, 0x01, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE6}, ack})},
       {"Ack"}},
      {"a frame of type 2", {BuildFrame(2, std::vector<uint8_t>{0x01})}, {""}},
  };
  // NamesPerChunk builds a fresh namer per case, so no partial frame carries over from one case to
  // the next.
  for (const Case& c : cases) EXPECT_EQ(NamesPerChunk(c.chunks), c.names) << c.what;
}

}  // namespace
}  // namespace linkra
