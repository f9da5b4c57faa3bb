// Stores filled to a share of the settings store's limits, for the
// benchmarks of the settings file and of the editor's window.
#pragma once

#include <cstdint>

#include "settings_store/satellite_store.h"

namespace benchsupport {

// `percent` of every limit: satellites, transponders (spread evenly over the
// satellites), channels, and 30 groups whose members add up to three times
// the channels.
void FillStore(settings::TSatelliteStore& store, int percent);

// Satellites + transponders + channels + groups + group members.
int64_t RecordCount(const settings::TSatelliteStore& store);

}  // namespace benchsupport
