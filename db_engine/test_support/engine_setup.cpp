#include "db_engine/test_support/engine_setup.h"

#include <cstring>

#include "common/test_support/test_support.h"
#include "db_engine/database_file.h"
#include "db_engine/default_tables.h"
#include "db_engine/file_conversion.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"

namespace vrx::test {

std::vector<uint8_t> savedImage() {
  VRX_CopyTablesToFlash();
  std::vector<uint8_t> out;
  for (const auto& area : dbfile::fileLayout()) {
    std::vector<uint8_t> piece(area.size);
    dbfile::areaToFile(area, VRX_GetFlashImage(), VRX_GetEepromImage(), piece.data());
    out.insert(out.end(), piece.begin(), piece.end());
  }
  return out;
}

void eraseImages() {
  std::memset(VRX_GetFlashImage() + vrx::kDatabaseFlashOffset, 0xFF, VRX_DATABASE_SIZE);
  std::memset(VRX_GetEepromImage(), 0xFF, VRX_EEPROM_SIZE);
}

void newDatabase() { vrx::DatabaseFile::resetDatabase(); }

void blankDatabase() {
  eraseImages();
  VRX_RegisterNvRegions();
  VRX_NvWrite(vrx::kRegionSettings, 0, 256, vrx::defaults::kSettingsTemplate.data());
  VRX_NvWrite(vrx::kRegionListView, 0, 256, vrx::defaults::kListViewDefaults.data());
  VRX_LoadDatabase();
  VRX_FindOrAddNetwork(vrx::defaults::kDefaultNetworkName);
}

std::string sdxSample(const std::string& fileName) { return testsupport::sharedDataFile("sdx/" + fileName); }

}  // namespace vrx::test
