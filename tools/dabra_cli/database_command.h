// Helpers shared by dabra-cli's database commands: opening and saving a
// database file the way the editor's document does, with errors that name
// the file and the reason on standard error.
#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "db_engine/database_file.h"

namespace dabracli {

// Opens `path` into the engine; prints the error and returns false when the
// file cannot be loaded. A repaired image or ignored bytes after the database
// are loaded with a warning on standard error.
bool openDatabase(vrx::DatabaseFile& document, const std::string& path);

// For a command that writes its input back over it: true when `path` may be
// written over. A file that was repaired or cut on opening holds something
// else than the database the command would write; it is refused (exit code
// 1, a message naming the file and why) unless `force` is set.
bool mayWriteOver(const vrx::DatabaseFile& document, const std::string& path, bool force);

// Adds -f/--force, which lets a command write over a file that was repaired
// or cut on opening.
void addWriteOverFlag(CLI::App& cmd, bool& force);

// Saves the engine's database to `path`; prints the error and returns false
// on failure (the previous file is then left as it was). "-" is refused: a
// database goes to a file only.
bool saveDatabase(vrx::DatabaseFile& document, const std::string& path);

// Prints "dabra-cli: <message>" on standard error and sets exit code 1
// (clitool::fail).
void fail(const std::string& message);

// Prints "dabra-cli: warning: <message>" on standard error.
void warn(const std::string& message);

}  // namespace dabracli
