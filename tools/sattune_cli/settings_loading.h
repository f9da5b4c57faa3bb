// Loading and saving settings files for the commands of sattune-cli, with
// every problem printed on standard error.
#pragma once

#include <string>

#include "settings_store/satellite_store.h"

namespace sattunecli {

enum class LoadOutcome {
  Complete,
  Damaged,     // the store holds what was read before the damage
  Unreadable,  // the store is empty
};

// Clears the store and reads the file into it. Texts the editor would show
// while reading go to standard error, and so do the file and the reason when
// the outcome is not Complete.
LoadOutcome loadSettings(const std::string& path, settings::TSatelliteStore& store);

// Saves the store; false after printing the file and the reason.
bool saveSettings(const std::string& path, const settings::TSatelliteStore& store);

// Prints "sattune-cli: <text>" on standard error.
void printError(const std::string& text);

}  // namespace sattunecli
