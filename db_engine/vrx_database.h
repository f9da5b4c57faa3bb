// Whole-database operations of the engine: load from and commit to the
// memory images, counts, the current channel and the settings fields.
#pragma once

#include <cstdint>

#include "db_engine/vrx_records.h"

namespace vrx {

// Loads every table from the images, recounts, and repairs a database that
// carries neither initialisation mark. Always 0.
int32_t VRX_LoadDatabase();
// Whether the last VRX_LoadDatabase found an image without database marks
// and replaced it by the factory database with the default services.
bool lastLoadRepaired();
// Clears unusable records and writes the tables into flash. Always 0.
int32_t VRX_CommitDatabase();
// Copies the working tables into flash as they are (no validation): the
// document's save path.
void VRX_CopyTablesToFlash();
// Releases the heap channel table; channel operations fail until the next load.
void VRX_FreeChannelTable();

int32_t VRX_GetSatelliteCount(int32_t zero);  // 0 for any argument but 0
int32_t VRX_GetTransponderCount();
int32_t VRX_GetChannelCount();
int32_t VRX_GetNetworkCount();

int32_t VRX_GetCurrentChannel();    // 16-bit slot, 0xFFFF = none
int32_t VRX_GetCurrentSatellite();

int32_t VRX_GetSatSortMode();
void VRX_SetSatSortMode(int32_t mode);

// Recomputes the four counts from the working tables.
void recount();
void recountSatellites();
void recountTransponders();
void recountChannels();
void recountNetworks();

// Makes ch the current channel of the current mode (0xFFFF = none) and writes
// it and the current satellite through to the settings in EEPROM.
void setCurrentChannel(uint16_t ch);

// Sets one settings field in RAM and writes its bytes to the EEPROM image.
void writeSettingsField(Field field, uint32_t value);
uint32_t settingsField(Field field);

// Record predicates used by counting and by the editing operations.
bool isEmptySatellite(const uint8_t* record);
bool isEmptyTransponder(const uint8_t* record);
bool isChannelEndMark(const uint8_t* record);
bool isEmptyNetwork(const uint8_t* record);
// A satellite slot that transponders and channels may refer to.
bool isValidSatelliteSlot(int sat);
// The tuner of a satellite slot below the count, else 0.
uint8_t tunerOf(int sat);

}  // namespace vrx
