// File > Export > CSV... and File > Import > CSV... as both editors run
// them: the file dialogs, reading and writing the table, and what the user
// is told. The editors give the table and apply it; their cores decide what
// a table means.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/csv.h"

namespace platform {
class Prompter;
}

namespace guicommon {

// An export never replaces the open document's own file (by any spelling
// of its name): true, and the user told, when `path` is that file.
bool RefuseDocumentsOwnFile(platform::Prompter& prompter, const std::string& caption,
                            const std::string& documentPath, const std::string& path);

inline constexpr const char* kCsvFileFilter = "CSV Files (*.csv)|*.csv|All File (*.*)|*.*||";

// Asks where to write, then writes `table()` whole or not at all. The open
// document's own file is refused. The path written; none when the user
// cancelled or the file could not be written (told).
std::optional<std::string> ExportCsvFile(platform::Prompter& prompter, const std::string& caption,
                                         const std::string& start, const std::string& documentPath,
                                         const std::function<std::string()>& table);

// Asks for a table and hands its text to `apply`, which changes the document
// (as one undo step) or, on an error, leaves it as it was. Tells what came
// of it: the error with its line, or the counts and the rows that matched
// nothing. The path read; none when cancelled or unreadable (told).
std::optional<std::string> ImportCsvFile(
    platform::Prompter& prompter, const std::string& caption, const std::string& start,
    const std::function<common::csv::ImportOutcome(std::string_view)>& apply);

}  // namespace guicommon
