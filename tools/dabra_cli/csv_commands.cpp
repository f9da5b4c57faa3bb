// dabra-cli export-csv DB OUT.csv and import-csv DB IN.csv [-o OUT]
// [--strict]: the TV and radio lists as a table for spreadsheets, and such a
// table applied back to the database.
#include <iostream>
#include <memory>
#include <string>

#include "common/file_io.h"
#include "db_engine/channel_csv.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"
#include "tools/dabra_cli/database_command.h"

namespace {

// Options of export-csv; output may be "-" for standard output.
struct ExportOptions {
  std::string database;
  std::string output;
};

// Options of import-csv; an empty output means the database is written in place.
struct ImportOptions {
  std::string database;
  std::string table;
  std::string output;
  bool strict = false;
  bool force = false;
};

// A "-" output writes no file, so only a real output path is checked against the database. The
// database is opened before exportText runs, since the table is taken from the loaded lists.
void exportCsv(const ExportOptions& options) {
  if (!clitool::isStandardStream(options.output)) {
    if (auto distinct = common::fileio::distinctFiles(options.database, options.output); !distinct) {
      return dabracli::fail(distinct.error);
    }
  }
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  const std::string text = vrx::channel_csv::exportText();
  if (auto written = clitool::writeOutput(options.output, text); !written) {
    dabracli::fail("cannot write " + written.error);
    return;
  }
  // The text ends each line with a newline, one of them the heading: a heading and two rows,
  // "H\r\nA\r\nB\r\n", hold three '\n', so rows is 3 - 1 = 2.
  const auto rows = std::count(text.begin(), text.end(), '\n') - 1;
  clitool::reportWritten(options.output, "table of " + std::to_string(rows) + " channels");
}

// Returns the first failing check, or an empty (successful) Result. A "-" table is skipped in the
// first check since it names no file; the database is compared with the output only when -o is
// given, as without it the database is the file written.
common::Result distinctInputs(const ImportOptions& options) {
  const std::string& written = options.output.empty() ? options.database : options.output;
  if (!clitool::isStandardStream(options.table)) {
    if (auto distinct = common::fileio::distinctFiles(options.table, written); !distinct) return distinct;
  }
  if (options.output.empty()) return {};
  return common::fileio::distinctFiles(options.database, options.output);
}

// The table is read and applied only after the database opened and the in-place write was allowed;
// any failure before saveDatabase returns without writing, so the database is left unchanged.
void importCsv(const ImportOptions& options) {
  if (auto distinct = distinctInputs(options); !distinct) return dabracli::fail(distinct.error);
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  if (options.output.empty() && !dabracli::mayWriteOver(document, options.database, options.force)) return;
  std::vector<uint8_t> bytes;
  if (auto read = clitool::readInput(options.table, bytes); !read) {
    dabracli::fail("cannot read " + read.error);
    return;
  }
  // Messages name "-" by the standard input name rather than by the dash.
  const std::string tableName = clitool::isStandardStream(options.table) ? clitool::kStandardInputName : options.table;
  // The bytes are viewed as characters without copying; with strict set, a row matching no channel
  // makes outcome.ok false instead of adding a warning.
  const auto outcome = vrx::channel_csv::importText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), options.strict);
  if (!outcome.ok) {
    dabracli::fail(tableName + ": " + outcome.error + "; " + options.database + " left unchanged");
    return;
  }
  // Each warning carries the table line it came from, turned into a message by
  // common::csv::lineError.
  for (const auto& warning : outcome.warnings)
    dabracli::warn(tableName + ": " + common::csv::lineError(warning.line, warning.text));
  if (!clitool::quiet()) std::cout << tableName << ": " << outcome.summary() << "\n";
  const std::string target = options.output.empty() ? options.database : options.output;
  if (!dabracli::saveDatabase(document, target)) return;
  clitool::reportWritten(target, "database saved with the table's names, order and flags");
}

// Shared by the footers of both subcommands, so export and import describe the same columns.
const char* const kColumnsText =
    "Columns: Slot (the record slot, from 0), No. (the number in its list), Name, Satellite, Orbit, Frequency "
    "(MHz), Polarisation, Symbol rate, Service id, Video PID, Audio PID, PCR PID, TV/Radio, CA systems, Network, "
    "Lock, Skip, Scrambled (Yes or empty), Favourites (group names separated by \"|\"). Rows: the TV list, then "
    "the radio list, in the receiver's order. UTF-8, CRLF line ends.";

// Both subcommands are registered in one call, each with its own shared options object captured by
// its callback.
const clitool::Registration registration(
    72,
    [](CLI::App& app) {
      auto exportOptions = std::make_shared<ExportOptions>();
      auto* out = app.add_subcommand("export-csv", "Write the TV and radio channels as a CSV table");
      out->add_option("DB", exportOptions->database, "Database file (.bin; \"-\" reads it from standard input)")
          ->required();
      out->add_option("OUT", exportOptions->output, "CSV file to write (\"-\" writes to standard output)")->required();
      out->footer(kColumnsText);
      out->callback([exportOptions] { exportCsv(*exportOptions); });

      auto importOptions = std::make_shared<ImportOptions>();
      auto* in = app.add_subcommand(
          "import-csv",
          "Apply a CSV table (as export-csv writes it) to a database file: names, order, lock, skip, scrambled, "
          "TV/radio and favourites; DB is written in place unless -o is given");
      in->add_option("DB", importOptions->database, "Database file (.bin)")->required();
      in->add_option("IN", importOptions->table, "CSV table (\"-\" reads it from standard input)")->required();
      in->add_option("-o,--output", importOptions->output,
                     "Write the result here instead of over DB (DB is then left as it is)");
      in->add_flag("--strict", importOptions->strict,
                   "A row that matches no channel is an error and nothing is written (else a warning)");
      dabracli::addWriteOverFlag(*in, importOptions->force);
      in->footer(
          std::string("Rows find their channel by Slot or, without that column, by Satellite (or Orbit), Frequency, "
                      "Polarisation and Service id. Channels the table does not name keep their place and are "
                      "counted; a row that matches nothing is a warning with its line (the heading is line 1) and "
                      "adds nothing. A table that is not valid CSV, or names a name outside Latin-1, is an error "
                      "with its line and nothing is written (exit code 1).\n") +
          kColumnsText);
      in->callback([importOptions] { importCsv(*importOptions); });
    },
    clitool::CommandKind::Writes);

}  // namespace
