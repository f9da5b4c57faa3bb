/*
 * Prepares the engine states that tests start from on the flash and EEPROM images: the current
 * database in file form, erased images, a new, blank or filled database, and the path of shared
 * sample files.
 */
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

// Tables go to flash first so that the image holds in-memory edits; the file is the layout's areas
// converted one after another, its length the sum of their sizes.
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
  // 0xFF is the erased state of flash and EEPROM; only the database part of the flash is erased.
  std::memset(VRX_GetFlashImage() + vrx::kDatabaseFlashOffset, 0xFF, VRX_DATABASE_SIZE);
  std::memset(VRX_GetEepromImage(), 0xFF, VRX_EEPROM_SIZE);
}

void newDatabase() { vrx::DatabaseFile::resetDatabase(); }

void blankDatabase() {
  eraseImages();
  VRX_RegisterNvRegions();
  // The regions are registered before the settings and list-view regions get their factory bytes,
  // and both are written before the load.
  VRX_NvWrite(vrx::kRegionSettings, 0, 256, vrx::defaults::kSettingsTemplate.data());
  VRX_NvWrite(vrx::kRegionListView, 0, 256, vrx::defaults::kListViewDefaults.data());
  VRX_LoadDatabase();
  VRX_FindOrAddNetwork(vrx::defaults::kDefaultNetworkName);
}

bool fullDatabase() {
  newDatabase();
  // Transponders spread over 81 satellite numbers with alternating polarisation; channels then go
  // round the transponders, even n TV and odd n radio, and the first 248 of each kind get
  // favourite mask 0xFF. The first failed call returns false.
  for (uint32_t i = 0; VRX_GetTransponderCount() < 1365; ++i) {
    if (VRX_InsertTransponder(int32_t(i % 81), 10700000 + (i % 400) * 5000, int32_t(i & 1), 27500, 0, 0, 0, 0, 0) < 0)
      return false;
  }
  for (int32_t n = 0; VRX_GetChannelCount() < 4915; ++n) {
    const int32_t tp = n % 1365;
    const bool tv = n % 2 == 0;
    const std::string name = "Channel " + std::to_string(n);
    if (VRX_AddChannel(VRX_GetTransponderSatellite(tp), tp, name.c_str(), tv ? 100 + n % 7000 : 8191, 200 + n % 7000,
                       100, tv ? 1 : 0, 1 + n, 0, 0, "", 1) < 0)
      return false;
  }
  int tv = 0, radio = 0;
  for (int32_t ch = 0; ch < VRX_GetChannelCount() && (tv < 248 || radio < 248); ++ch) {
    int& joined = VRX_IsTvChannel(ch) ? tv : radio;
    if (joined == 248) continue;
    if (VRX_SetChannelFavourites(ch, 0xFF) != 0) return false;
    ++joined;
  }
  return true;
}

std::string sdxSample(const std::string& fileName) { return testsupport::sharedDataFile("sdx/" + fileName); }

}  // namespace vrx::test
