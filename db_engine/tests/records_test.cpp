#include <gtest/gtest.h>

#include <array>

#include "db_engine/vrx_records.h"

namespace vrx {

namespace {

using vrx::Field;

struct LayoutCase {
  const char* name;
  Field field;
  uint32_t value;
  // Bytes the field alone produces in a zeroed 40-byte record.
  std::vector<std::pair<int, uint8_t>> bytes;
};

// Fields share bytes and 16-bit words with their neighbours; each case pins a
// field to its bits by writing it alone and by writing it into a record of
// ones (the neighbours must survive).
TEST(RecordLayout, FieldsOccupyTheirBitsOnly) {
  const LayoutCase cases[] = {
      {"ch in_use", vrx::ch_rec::inUse, 1, {{20, 0x04}}},
      {"ch mode_mask", vrx::ch_rec::modeMask, 3, {{20, 0xC0}}},
      {"ch scrambled", vrx::ch_rec::scrambled, 1, {{21, 0x80}}},
      {"ch satellite", vrx::ch_rec::satellite, 99, {{21, 99}}},
      {"ch transponder", vrx::ch_rec::transponder, 0x543, {{24, 0x30}, {25, 0x54}}},
      {"ch video pid", vrx::ch_rec::videoPid, 0x1FFF, {{26, 0xFF}, {27, 0x1F}}},
      {"ch service type", vrx::ch_rec::serviceType, 5, {{27, 0xA0}}},
      {"ch audio top bits", vrx::ch_rec::audioTopBits, 3, {{29, 0xC0}}},
      {"ch service id", vrx::ch_rec::serviceId, 0x1234, {{34, 0x34}, {35, 0x12}}},
      {"tp frequency", vrx::tp_rec::frequency, 11862000, {{0, 0xF0}, {1, 0xFF}, {2, 0xB4}, {3, 0x00}}},
      {"tp polarisation", vrx::tp_rec::polarisation, 1, {{7, 0x08}}},
      {"tp origin", vrx::tp_rec::origin, 5, {{7, 0xA0}}},
      {"sat tuner", vrx::sat_rec::tuner, 2, {{16, 0x02}}},
      {"sat set-1 A", vrx::sat_rec::lnbSet1.settingA, 3, {{16, 0x18}}},
      {"sat set-2 F", vrx::sat_rec::lnbSet2.settingF, 1, {{21, 0x40}}},
      {"sat set-1 low", vrx::sat_rec::lnbSet1.lowFrequency, 9750, {{22, 0x16}, {23, 0x26}}},
      {"sat set-1 high flag", vrx::sat_rec::lnbSet1.highFlag, 1, {{25, 0x80}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<uint8_t, 40> zeros{};
    vrx::setField(zeros.data(), c.field, c.value);
    std::array<uint8_t, 40> expected{};
    for (auto [offset, byte] : c.bytes) expected[offset] = byte;
    EXPECT_EQ(zeros, expected);
    EXPECT_EQ(vrx::getField(zeros.data(), c.field), c.value);

    // Clearing the field in a record of ones clears exactly the field's bits.
    std::array<uint8_t, 40> fieldBits{};
    vrx::setField(fieldBits.data(), c.field, 0xFFFFFFFFu);
    std::array<uint8_t, 40> ones;
    ones.fill(0xFF);
    vrx::setField(ones.data(), c.field, 0);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(ones[i], uint8_t(~fieldBits[i])) << "byte " << i;
    EXPECT_EQ(vrx::getField(ones.data(), c.field), 0u);
  }
}

TEST(RecordLayout, ValuesWiderThanTheFieldAreCut) {
  std::array<uint8_t, 40> record{};
  vrx::setField(record.data(), vrx::ch_rec::satellite, 0xFF);  // 7 bits
  EXPECT_EQ(record[21], 0x7F);
  vrx::setField(record.data(), vrx::ch_rec::audioPid, 0xFFFF);  // 13 bits
  EXPECT_EQ(record[28], 0xFF);
  EXPECT_EQ(record[29], 0x1F);
}

TEST(RecordLayout, TextFieldsStopAtTheirLimit) {
  std::array<uint8_t, 40> record;
  record.fill(0xAA);
  vrx::setText(record.data(), vrx::ch_rec::name, "A very long channel name here", 19);
  EXPECT_EQ(vrx::getText(record.data(), vrx::ch_rec::name), "A very long channel");
  EXPECT_EQ(record[19], 0);
  EXPECT_EQ(record[20], 0xAA);

  // An unterminated stored name is read only to the end of its field.
  std::array<uint8_t, 32> satellite;
  satellite.fill('X');
  EXPECT_EQ(vrx::getText(satellite.data(), vrx::sat_rec::name), std::string(12, 'X'));
}

}  // namespace

}  // namespace vrx
