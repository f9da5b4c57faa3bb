// The frames the library sends, byte for byte, and the payload readers.
#include <gtest/gtest.h>

#include <numeric>

#include "link/link_frames.h"

namespace linkra {
namespace {

// Every fixed frame is the 7E E7 flag, a type byte, a big-endian length, the payload, two zero
// bytes and the 7E E7 end mark.
TEST(LinkFrames, FixedPacketsAreByteExact) {
  struct Case {
    const char* name;
    Frame frame;
    Frame expected;
  };
  const Case cases[] = {
      {"Ack", AckFrame(), {0x7E, 0xE7, 0x01, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE7}},
      {"Echo", EchoFrame(), {0x7E, 0xE7, 0x03, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE7}},
      {"UploadStart", UploadStartFrame(), {0x7E, 0xE7, 0x05, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE7}},
      {"End", EndFrame(), {0x7E, 0xE7, 0x07, 0x00, 0x04, 0x01, 0x00, 0x00, 0x7E, 0xE7}},
      {"DownloadStart",
       DownloadStartFrame({2, 0x0103, 0xFFFF, 0, 0x1234}),
       {0x7E, 0xE7, 0x04, 0x00, 0x0E, 0x02, 0x00, 0x02, 0x01, 0x03, 0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00,
        0x7E, 0xE7}},
      {"UploadInfo",
       UploadInfoFrame({1, 2, 3, 4, 5}),
       {0x7E, 0xE7, 0x06, 0x00, 0x0E, 0x02, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0x00, 0x00, 0x7E, 0xE7}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.frame, c.expected) << c.name;
}

TEST(LinkFrames, DataPacketCarriesKindPositionAndTheRecordUnchanged) {
  _Satellites s;
  // Counting bytes from 0x80 make any moved, dropped or altered record byte show in the
  // comparison.
  std::iota(std::begin(s.bytes), std::end(s.bytes), uint8_t(0x80));
  const Frame frame = DataFrame(3, RecordKind::Satellite, s.bytes);

  // 44 = 5 header bytes + kind and position (3) + the 32-byte record + two zero bytes + the end
  // mark (2).
  ASSERT_EQ(frame.size(), 44u);
  // Type 0x0A, length 0x26 (38, the record plus 6), the kind byte, then the position 3 as 00 03.
  const Frame head = {0x7E, 0xE7, 0x0A, 0x00, 0x26, 0x01, 0x00, 0x03};
  EXPECT_EQ(Frame(frame.begin(), frame.begin() + 8), head);
  EXPECT_EQ(Frame(frame.begin() + 8, frame.begin() + 40), Frame(std::begin(s.bytes), std::end(s.bytes)));
  EXPECT_EQ(Frame(frame.end() - 4, frame.end()), (Frame{0x00, 0x00, 0x7E, 0xE7}));

  // The largest packet the library sends: a channel record at a high position.
  const _ChannelDatas c;
  const Frame channel = DataFrame(0x0102, RecordKind::Channel, c.bytes);
  EXPECT_EQ(channel.size(), 46u);
  EXPECT_EQ(channel[4], 40);  // L = 34 + 6
  // The position goes big-endian: 0x0102 becomes 01, 02.
  EXPECT_EQ(channel[6], 0x01);
  EXPECT_EQ(channel[7], 0x02);
}

TEST(LinkFrames, PayloadReadersRefuseWhatIsTooShort) {
  const Frame info = UploadInfoFrame({7, 0, 0x0102, 0, 9});
  // Skips the 5 header bytes and drops the end mark, leaving the leading byte, five counts and two
  // zero bytes.
  const std::span<const uint8_t> payload(info.data() + 5, info.size() - 7);
  EXPECT_EQ(ParseCounts(payload), (RecordCounts{7, 0, 0x0102, 0, 9}));
  // Eleven bytes suffice: the leading byte plus five 16-bit counts, so the trailing zeros are
  // optional.
  EXPECT_EQ(ParseCounts(payload.first(11)), (RecordCounts{7, 0, 0x0102, 0, 9}));
  // Ten bytes lack the low byte of the last count.
  EXPECT_FALSE(ParseCounts(payload.first(10)));
  EXPECT_FALSE(ParseCounts({}));

  _Transponders t;
  t.Set(TransponderField::Frequency, 12345);
  // Kind byte, then the position 5 as 00 05, then the record.
  std::vector<uint8_t> data = {uint8_t(RecordKind::Transponder), 0x00, 0x05};
  data.insert(data.end(), std::begin(t.bytes), std::end(t.bytes));
  const std::optional<DataRecord> record = ParseDataPayload(data);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->kind, RecordKind::Transponder);
  EXPECT_EQ(record->position, 5);
  EXPECT_TRUE(std::equal(record->bytes.begin(), record->bytes.end(), std::begin(t.bytes), std::end(t.bytes)));

  // Three header bytes plus seven of the transponder's eight record bytes.
  EXPECT_FALSE(ParseDataPayload(std::span(data).first(3 + 7)));  // one record byte short
  EXPECT_FALSE(ParseDataPayload(std::span(data).first(2)));
  // Kinds 0, 6 and 255 are each refused, even with a full-length record behind them.
  for (uint8_t kind : {0, 6, 255}) {
    data[0] = kind;
    EXPECT_FALSE(ParseDataPayload(data)) << int(kind);
  }
}

}  // namespace
}  // namespace linkra
