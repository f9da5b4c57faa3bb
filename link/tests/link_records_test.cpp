// Byte layouts of the five link records and the containers that hold them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "link/link_records.h"

namespace linkra {
namespace {

// Copies exactly R::Size bytes from the record's raw array, so a comparison sees every byte of the
// layout, unused bytes included.
template <class R>
std::vector<uint8_t> BytesOf(const R& record) {
  return {record.bytes, record.bytes + R::Size};
}

TEST(LinkRecords, SatelliteFieldsLandAtTheirOffsets) {
  _Satellites s;
  using F = SatelliteField;
  s.Set(F::UseFlag, 1);
  s.Set(F::SatGroupIndex, 0x0203);
  s.SetText(F::Name, "Hot Bird");
  s.Set(F::LnbType, 1);
  s.Set(F::MotorMode, 2);
  s.Set(F::Tone22k, 1);
  s.Set(F::DiseqcPort, 6);
  s.Set(F::MotorPosition, 49);
  s.Set(F::LnbFreqHigh, 10600);
  s.Set(F::LnbFreqLow, 9750);
  s.Set(F::Longitude, -192);
  // Values are stored low byte first: 10600 is 0x2968 and lands at bytes 26 and 27 as 68 29. The
  // value -192 is its 16-bit two's complement 0xFF40, so 40 FF closes the 32-byte record. The name
  // fills bytes 4 to 19, zero after its 8 characters.
  const std::vector<uint8_t> expected = {
      0x01, 0x00, 0x03, 0x02, 'H', 'o', 't', ' ', 'B', 'i', 'r', 'd', 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0x01, 0x02, 0x01, 0x06, 49, 0x68, 0x29, 0x16, 0x26, 0x40, 0xFF};
  EXPECT_EQ(BytesOf(s), expected);
  EXPECT_EQ(s.Get(F::Longitude), -192);
  EXPECT_EQ(s.Get(F::LnbFreqHigh), 10600);
  EXPECT_EQ(s.Text(F::Name), "Hot Bird");
}

TEST(LinkRecords, TransponderChannelAndGroupFieldsLandAtTheirOffsets) {
  _Transponders t;
  t.Set(TransponderField::SatelliteIndex, 199);
  t.Set(TransponderField::Polarization, 1);
  t.Set(TransponderField::Fec, 5);
  t.Set(TransponderField::Frequency, 11778);
  t.Set(TransponderField::SymbolRate, 27500);
  // Byte 3 stays zero between Fec and Frequency. 11778 is 0x2E02 and 27500 is 0x6B6C, each stored
  // low byte first.
  EXPECT_EQ(BytesOf(t), (std::vector<uint8_t>{199, 1, 5, 0, 0x02, 0x2E, 0x6C, 0x6B}));

  // The 16-bit values follow the receiver's order: PMT, video, PCR, audio, service id.
  _ChannelDatas c;
  using C = ChannelField;
  c.Set(C::TransponderIndex, 0x1234);
  c.Set(C::ServiceType, 1);
  c.Set(C::Encrypted, 1);
  c.Set(C::Locked, 0);
  // AgeLimit is one byte at offset 5, so 300 keeps only its low byte, 300 - 256 = 44.
  c.Set(C::AgeLimit, 300);
  c.SetText(C::Name, "Das Erste");
  c.Set(C::PmtPid, 0x0101);
  c.Set(C::VideoPid, 0x0202);
  c.Set(C::PcrPid, 0x0303);
  c.Set(C::AudioPid, 0x0404);
  c.Set(C::ServiceId, 0xFFFF);
  const std::vector<uint8_t> channel = {
      0x34, 0x12, 1, 1, 0, 44, 'D', 'a', 's', ' ', 'E', 'r', 's', 't', 'e', 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04, 0xFF, 0xFF};
  EXPECT_EQ(BytesOf(c), channel);
  EXPECT_EQ(c.Get(C::AgeLimit), 44);
  EXPECT_EQ(c.Get(C::ServiceId), 0xFFFF);  // unsigned, not -1

  _FavRecDatas m;
  m.Set(FavRecField::GroupIndex, 0x01020304);
  m.Set(FavRecField::ChannelIndex, 3999);
  // GroupIndex takes 4 bytes in reverse order, ChannelIndex 3999 = 0x0F9F takes two, and the last
  // two bytes stay zero.
  EXPECT_EQ(BytesOf(m), (std::vector<uint8_t>{4, 3, 2, 1, 0x9F, 0x0F, 0, 0}));
}

TEST(LinkRecords, NamesAreCutToTheirFieldAndNeverSpillIntoTheNextRecord) {
  _Satellites s;
  s.SetText(SatelliteField::Name, "ABCDEFGHIJKLMNOPQRST");  // 20 characters
  // The 20 characters are cut to the 16 bytes at offsets 4 to 19, and bytes 20 and 21 stay
  // untouched.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes + 4), 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(s.bytes[20], 0);
  EXPECT_EQ(s.bytes[21], 0);
  EXPECT_EQ(s.Text(SatelliteField::Name), "ABCDEFGHIJKLMNOP");

  // An 11-character group name has no terminator; a longer one is cut.
  _FavDatas groups[2];
  groups[0].Set(FavField::Kind, 3);
  groups[0].SetText(FavField::Name, "Eutelsat 16A West");
  groups[1].Set(FavField::Kind, 4);
  groups[1].SetText(FavField::Name, "News");
  // Reading the array as raw bytes relies on each _FavDatas being exactly 12 bytes, so the second
  // Kind sits at byte 12.
  const auto* raw = reinterpret_cast<const uint8_t*>(groups);
  const std::vector<uint8_t> expected = {3, 'E', 'u', 't', 'e', 'l', 's', 'a', 't', ' ', '1', '6',
                                         4, 'N', 'e', 'w', 's', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(raw, raw + sizeof groups), expected);
  EXPECT_EQ(groups[0].Text(FavField::Name), "Eutelsat 16");

  // A channel name field full of characters is read back as 17 bytes at most.
  _ChannelDatas c;
  // Bytes 6 to 23 are the whole 18-byte name field, with no terminator inside it.
  for (int i = 6; i < 24; ++i) c.bytes[i] = 'x';
  EXPECT_EQ(c.Text(ChannelField::Name), std::string(17, 'x'));
}

TEST(LinkRecords, AllocatedContainersAreZeroedAndEmptyKindsHoldNoArray) {
  _CommDatas set;
  // Counts go in slot order, so slots 1 and 3 get 0 and no array, and SumStructs totals 2 + 3 + 1
  // = 6.
  ASSERT_EQ(set.Allocate({2, 0, 3, 0, 1}), 1);
  EXPECT_EQ(set.Counts(), (std::array<uint16_t, 5>{2, 0, 3, 0, 1}));
  EXPECT_FALSE(set.Transponders.HoldsRecords());
  EXPECT_EQ(SumStructs(set), 6u);
  for (const _ChannelDatas& c : set.Channels.View()) EXPECT_EQ(c, _ChannelDatas{});

  // Starting at 99 shows HandOut overwrites the count with 0 when a kind holds no array.
  uint16_t count = 99;
  EXPECT_EQ(set.Favs.HandOut(count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_NE(set.Channels.HandOut(count), nullptr);
  EXPECT_EQ(count, 3);

  set.Clear();
  EXPECT_EQ(SumStructs(set), 0u);
  EXPECT_EQ(set.Channels.Count(), 0);
  EXPECT_EQ(set.Channels.HandOut(count), nullptr);
}

TEST(LinkRecords, CopyInKeepsItsOwnCopyOfTheHostArray) {
  _CommTransponders container;
  auto host = std::make_unique<_Transponders[]>(2);
  host[0].Set(TransponderField::Frequency, 10714);
  host[1].Set(TransponderField::Frequency, 12603);
  ASSERT_EQ(container.CopyIn(host.get(), 2), 1);
  // Freeing the host array before reading shows View serves the container's own copy.
  host.reset();
  ASSERT_EQ(container.View().size(), 2u);
  EXPECT_EQ(container.View()[1].Get(TransponderField::Frequency), 12603);

  ASSERT_EQ(container.CopyIn(nullptr, 0), 1);
  EXPECT_FALSE(container.HoldsRecords());
  EXPECT_EQ(container.Count(), 0);
}

TEST(LinkRecords, StoringARecordCountsItOnlyInsideTheAnnouncedArray) {
  _CommSatellites container;
  ASSERT_EQ(container.Allocate(2), 1);
  _Satellites s;
  s.SetText(SatelliteField::Name, "Sirius");
  const std::span<const uint8_t> bytes(s.bytes, sizeof s.bytes);

  EXPECT_TRUE(container.StoreRecord(1, bytes));
  // Index 2 lies past the two allocated slots, and a 31-byte span is one short of the record.
  // Neither is stored or counted.
  EXPECT_FALSE(container.StoreRecord(2, bytes));
  EXPECT_FALSE(container.StoreRecord(0, bytes.first(31)));
  EXPECT_EQ(container.Received(), 1);
  EXPECT_EQ(container.View()[1], s);
  EXPECT_EQ(container.View()[0], _Satellites{});

  _CommSatellites empty;
  EXPECT_FALSE(empty.StoreRecord(0, bytes));
}

}  // namespace
}  // namespace linkra
