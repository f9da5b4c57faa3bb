// Installing the receiver's factory database.
#pragma once

#include <cstdint>

namespace vrx {

// Refills every table and EEPROM region with the factory contents and
// commits them. The counts stay as they are until the next load. Always 0.
int32_t VRX_FactoryDefaults();
// Appends the default satellites, transponders and channels and commits.
// Always 0.
int32_t VRX_AddDefaultServices();

// Restores the RAM copies of the regions 0xe0002000, 0xe0007000, 0xe0007010,
// 0xe0006000, 0xe0004000 and 0xe0005000 from their factory contents (RAM only).
void restoreEepromDefaults();
// Puts the default language and byte 42 into the settings template, makes it
// the RAM settings and writes all 256 bytes to the settings region.
void writeSettingsTemplate();

}  // namespace vrx
