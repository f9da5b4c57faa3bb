// sattune-cli export-csv FILE OUT.csv and import-csv FILE IN.csv [-o OUT]
// [--strict]: the settings file's channels as a table for spreadsheets, and
// such a table applied back to the file.
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "common/file_io.h"
#include "settings_store/channel_csv.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

// OUT may be "-" for standard output.
struct ExportOptions {
  std::string file;
  std::string output;
};

// table may be "-" for standard input; an empty output means FILE is written in place.
struct ImportOptions {
  std::string file;
  std::string table;
  std::string output;
  bool strict = false;
};

void exportCsv(const ExportOptions& options) {
  // The two paths are compared only when neither is a standard stream, because "-" names no file.
  if (!clitool::isStandardStream(options.output) && !clitool::isStandardStream(options.file)) {
    if (auto distinct = common::fileio::distinctFiles(options.file, options.output); !distinct) {
      sattunecli::printError(distinct.error);
      clitool::setExitCode(1);
      return;
    }
  }
  settings::TSatelliteStore store;
  const auto loaded = sattunecli::loadSettings(options.file, store);
  // Only an unreadable file stops the export; a partial read is still written as a table.
  if (loaded == sattunecli::LoadOutcome::Unreadable) {
    clitool::setExitCode(1);
    return;
  }
  const std::string text = settings::ExportChannelCsv(store);
  if (auto written = clitool::writeOutput(options.output, text); !written) {
    sattunecli::printError("cannot write " + written.error);
    clitool::setExitCode(1);
    return;
  }
  clitool::reportWritten(options.output, "table of " + std::to_string(store.ChannelCount()) + " channels");
  // The table holds what could be read; the exit code says it is not all.
  clitool::setExitCode(loaded == sattunecli::LoadOutcome::Complete ? 0 : 1);
}

void importCsv(const ImportOptions& options) {
  // Target of the save, as in apply-order: FILE unless -o is given.
  const std::string& written = options.output.empty() ? options.file : options.output;
  // The table is always checked against the target, and FILE only when -o gives a separate target;
  // "-" is skipped.
  for (const std::string* other : {&options.table, &options.file}) {
    if (other == &options.file && options.output.empty()) continue;
    if (clitool::isStandardStream(*other)) continue;
    if (auto distinct = common::fileio::distinctFiles(*other, written); !distinct) {
      sattunecli::printError(distinct.error);
      clitool::setExitCode(1);
      return;
    }
  }
  settings::TSatelliteStore store;
  const auto loaded = sattunecli::loadSettings(options.file, store);
  if (loaded != sattunecli::LoadOutcome::Complete) {
    // Writing what could be read would drop the rest of the file.
    if (loaded != sattunecli::LoadOutcome::Unreadable)
      sattunecli::printError(sattunecli::inputName(options.file) + ": not read completely; nothing written");
    clitool::setExitCode(1);
    return;
  }
  std::vector<uint8_t> bytes;
  if (auto read = clitool::readInput(options.table, bytes); !read) {
    sattunecli::printError("cannot read " + read.error);
    clitool::setExitCode(1);
    return;
  }
  // The name used in messages, so that standard input is not shown as "-".
  const std::string tableName = clitool::isStandardStream(options.table) ? clitool::kStandardInputName : options.table;
  // The bytes are viewed as text in place, with no check of their encoding here.
  const auto outcome = settings::ImportChannelCsv(
      store, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), options.strict);
  // A failed import leaves the file unwritten, so store's partial changes are thrown away.
  if (!outcome.ok) {
    sattunecli::printError(tableName + ": " + outcome.error + "; " + sattunecli::inputName(options.file) +
                           " left unchanged");
    clitool::setExitCode(1);
    return;
  }
  // Warnings do not stop the save; with --strict ImportChannelCsv reports an unmatched row as an
  // error instead.
  for (const auto& warning : outcome.warnings)
    sattunecli::printError("warning: " + tableName + ": " + common::csv::lineError(warning.line, warning.text));
  if (!clitool::quiet()) std::cout << tableName << ": " << outcome.summary() << "\n";
  // Save failures set exit code 1 with no message here.
  if (!sattunecli::saveSettings(written, store)) {
    clitool::setExitCode(1);
    return;
  }
  clitool::reportWritten(written, "settings file saved with the table's names, order and flags");
  clitool::setExitCode(0);
}

// Shared by both commands' help footers, so the export and import columns are described once.
const char* const kColumnsText =
    "Columns: Position (from 0), No. (as the channel list shows it), Name, Satellite, Frequency (MHz), "
    "Polarisation, Symbol rate, FEC, Service id, Video PID, Audio PID, PCR PID, PMT PID, Age limit, TV/Radio, Lock, "
    "Encrypted (Yes or empty), Groups (the names of the channel's satellite and own groups separated by \"|\"). Rows: "
    "the channels in the file's order. UTF-8, CRLF line ends.";

const clitool::Registration registration(
    40,
    [](CLI::App& app) {
      // Each command holds its own shared options, captured by its callback.
      auto exportOptions = std::make_shared<ExportOptions>();
      auto* out = app.add_subcommand("export-csv", "Write the channels of a settings file as a CSV table");
      // No namesAFile check here, unlike import's FILE, so "-" can read the file from standard
      // input.
      out->add_option("FILE", exportOptions->file, "settings file (.tcd); - reads standard input")->required();
      out->add_option("OUT", exportOptions->output, "CSV file to write (\"-\" writes to standard output)")->required();
      out->footer(kColumnsText);
      out->callback([exportOptions] { exportCsv(*exportOptions); });

      auto importOptions = std::make_shared<ImportOptions>();
      auto* in = app.add_subcommand(
          "import-csv",
          "Apply a CSV table (as export-csv writes it) to a settings file: names, order, lock, encrypted, TV/radio "
          "and groups; FILE is written in place unless -o is given");
      in->add_option("FILE", importOptions->file, "settings file (.tcd)")->required()->check(sattunecli::namesAFile());
      in->add_option("IN", importOptions->table, "CSV table (\"-\" reads it from standard input)")->required();
      in->add_option("-o,--output", importOptions->output,
                     "Write the result here instead of over FILE (FILE is then left as it is)")
          ->check(sattunecli::namesAFile());
      // Turns unmatched-row warnings into an error that writes nothing.
      in->add_flag("--strict", importOptions->strict,
                   "A row that matches no channel is an error and nothing is written (else a warning)");
      in->footer(
          std::string("Rows find their channel by Position or, without that column, by Satellite, Frequency, "
                      "Polarisation and Service id. Channels the table does not name keep their place and are "
                      "counted; a row that matches nothing is a warning with its line (the heading is line 1) and "
                      "adds nothing. A table that is not valid CSV, or names a name outside Latin-1, is an error "
                      "with its line and nothing is written (exit code 1).\n") +
          kColumnsText);
      in->callback([importOptions] { importCsv(*importOptions); });
    },
    clitool::CommandKind::Writes);

}  // namespace
