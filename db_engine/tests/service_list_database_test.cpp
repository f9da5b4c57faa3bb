// The service list over whole databases built by the engine itself.
#include <gtest/gtest.h>

#include <vector>

#include "database_file.h"
#include "default_tables.h"
#include "engine_fixture.h"
#include "file_conversion.h"
#include "test_support.h"

namespace {

using enginetest::EngineTest;

std::vector<uint16_t> slotsOfKind(bool tv) {
  std::vector<uint16_t> slots;
  for (int ch = 0; ch < VRX_GetChannelCount(); ++ch) {
    if (VRX_IsChannelUsed(ch) && (VRX_IsTvChannel(ch) != 0) == tv) slots.push_back(uint16_t(ch));
  }
  return slots;
}

TEST_F(EngineTest, DefaultServicesListEveryChannelOfTheKindInSlotOrder) {
  EXPECT_TRUE(VRX_ServiceList().empty());  // a new database has no channels
  enginetest::eraseImages();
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
  enginetest::eraseImages();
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
  dbfile::convertRecords(dbfile::kRecord32Map2, records.data(), records.data(), records.size(),
                         dbfile::Direction::FileToMemory);
  EXPECT_TRUE(std::equal(records.begin(), records.end(), vrx::defaults::kListViewDefaults.begin()));
}

}  // namespace
