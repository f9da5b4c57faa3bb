// Starting points for engine tests and benchmarks, free of any test
// framework: an erased image, a new database, a blank database.
#pragma once

#include <cstring>

#include "db_engine/default_tables.h"
#include "db_engine/service_list.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_defaults.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_state.h"

namespace vrx::test {

// Erases the database part of flash and the EEPROM as the document does
// before a New.
inline void eraseImages() {
  std::memset(VRX_GetFlashImage() + vrx::kDatabaseFlashOffset, 0xFF, VRX_DATABASE_SIZE);
  std::memset(VRX_GetEepromImage(), 0xFF, VRX_EEPROM_SIZE);
}

// The engine steps of the document's New.
inline void newDatabase() {
  eraseImages();
  VRX_RegisterNvRegions();
  VRX_LoadDatabase();
  VRX_FactoryDefaults();
  VRX_LoadDatabase();
  VRX_BuildServiceList(VRX_GetCurrentChannel());
}

// An initialised database without satellites, transponders or channels:
// factory settings and list-view records, and the "None" network in slot 0.
inline void blankDatabase() {
  eraseImages();
  VRX_RegisterNvRegions();
  VRX_NvWrite(vrx::kRegionSettings, 0, 256, vrx::defaults::kSettingsTemplate.data());
  VRX_NvWrite(vrx::kRegionListView, 0, 256, vrx::defaults::kListViewDefaults.data());
  VRX_LoadDatabase();
  VRX_FindOrAddNetwork("None");
}

}  // namespace vrx::test
