// The settings file for the commands of sattune-cli: the core reads and
// writes it, this prints what the user must know on standard error.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "settings_store/satellite_store.h"

namespace sattunecli {

enum class LoadOutcome {
  Complete,    // every record of the file is in the store
  Incomplete,  // records were refused or skipped; the store holds the rest
  Damaged,     // the store holds what was read before the damage
  Unreadable,  // the store is empty
};

// Clears the store and reads the file into it ("-": standard input). Refusals go to standard
// error as they happen; when the file was not read completely, its error
// and then a last line with the records not read follow.
LoadOutcome loadSettings(const std::string& path, settings::TSatelliteStore& store);

// The file as messages name it: the path, or "standard input" for "-".
std::string inputName(const std::string& path);

// Refuses "-" where a settings file is written: the file is no text for
// standard output, and a file named "-" would surprise whoever meant the stream.
const CLI::Validator& namesAFile();

// Saves the store; false after printing the file and the reason.
bool saveSettings(const std::string& path, const settings::TSatelliteStore& store);

// Prints "sattune-cli: <text>" on standard error (clitool::printError).
void printError(const std::string& text);

}  // namespace sattunecli
