// The service list over whole databases built by the engine itself.
#include <gtest/gtest.h>

#include <vector>

#include "db_engine/database_file.h"
#include "db_engine/default_tables.h"
#include "db_engine/test_support/engine_fixture.h"
#include "db_engine/file_conversion.h"
#include "common/test_support/test_support.h"

namespace vrx {

namespace {

using vrx::test::EngineTest;

std::vector<uint16_t> slotsOfKind(bool tv) {
  std::vector<uint16_t> slots;
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch) {
    if (VRX_IsChannelUsed(ch) && (VRX_IsTvChannel(ch) != 0) == tv) slots.push_back(uint16_t(ch));
  }
  return slots;
}

TEST_F(EngineTest, DefaultServicesListEveryChannelOfTheKindInSlotOrder) {
  EXPECT_TRUE(VRX_ServiceList().empty());  // a new database has no channels
  vrx::test::eraseImages();
  VRX_LoadDatabase();
  ASSERT_EQ(VRX_GetChannelCount(), 33);
  VRX_SetChannelSkip(4, 1);  // a TV channel the factory record hides

  VRX_BuildServiceList(VRX_GetCurrentChannel());
  std::vector<uint16_t> tv = slotsOfKind(true);
  ASSERT_EQ(tv.size(), 11u);
  tv.erase(std::find(tv.begin(), tv.end(), 4));
  EXPECT_EQ(std::vector<uint16_t>(VRX_ServiceList().begin(), VRX_ServiceList().end()), tv);

  VRX_BuildServiceList(5);  // "RAI Internation" radio
  const std::vector<uint16_t> radio = slotsOfKind(false);
  ASSERT_EQ(radio.size(), 22u);
  EXPECT_EQ(std::vector<uint16_t>(VRX_ServiceList().begin(), VRX_ServiceList().end()), radio);
  // Numbers run over the kind from 1, the skipped channel included.
  for (std::size_t i = 0; i < radio.size(); ++i) EXPECT_EQ(vrx::serviceChannelNumber(radio[i]), int(i + 1));
}

TEST_F(EngineTest, RepairedListViewRecordsReachTheSavedFile) {
  vrx::test::eraseImages();
  VRX_LoadDatabase();
  vrx::state().listViewRecord(1)[16] = 0xFF;  // the TV record lost its name pattern
  VRX_BuildServiceList(VRX_GetCurrentChannel());
  EXPECT_EQ(VRX_ServiceList().size(), 11u);

  testsupport::TempDir dir;
  DatabaseFile file;
  ASSERT_TRUE(file.save(dir.file("repaired.bin")).ok);
  const std::vector<uint8_t> bytes = testsupport::readBytes(dir.file("repaired.bin"));
  ASSERT_EQ(bytes.size(), 0x40000u);
  std::vector<uint8_t> records(bytes.begin() + 0xE480, bytes.begin() + 0xE580);
  vrx::dbfile::convertRecords(vrx::dbfile::kRecord32Map2, records.data(), records.data(), records.size(),
                         vrx::dbfile::Direction::FileToMemory);
  EXPECT_TRUE(std::equal(records.begin(), records.end(), vrx::defaults::kListViewDefaults.begin()));
}

}  // namespace

}  // namespace vrx
