// dabra-cli import-sdx DB.bin LIST.sdx [-o OUT.bin]: merges a SatCoDx
// channel list ("-": standard input) into a database and saves it when
// something was imported.
#include <iostream>
#include <memory>
#include <vector>

#include "common/file_io.h"
#include "db_engine/sdx_import.h"
#include "tools/common/cli_registry.h"
#include "tools/common/progress_bar.h"
#include "tools/common/standard_streams.h"
#include "tools/dabra_cli/database_command.h"

namespace {

// Options of import-sdx; list may be "-" for standard input, and an empty output means the
// database is written in place.
struct Options {
  std::string database;
  std::string list;
  std::string output;
  bool force = false;
  bool acceptMpeg1Radio = false;
};

// The first counts line follows the list's name; the further counts and the detail lines are
// indented under it.
void printSummary(const std::string& list, const vrx::sdx::ImportSummary& summary) {
  const std::vector<std::string> counts = vrx::sdx::countsLines(summary);
  std::cout << list << ": " << counts[0] << "\n";
  for (size_t i = 1; i < counts.size(); ++i) std::cout << "  " << counts[i] << "\n";
  for (const std::string& line : vrx::sdx::detailLines(summary)) std::cout << "  " << line << "\n";
}

// Neither input may be the file that is written.
common::Result distinctInputs(const Options& options) {
  // A "-" list names no file and is not compared; the database is compared with the output only
  // with -o, since without it the database is itself the file written.
  const std::string& written = options.output.empty() ? options.database : options.output;
  if (!clitool::isStandardStream(options.list)) {
    if (auto distinct = common::fileio::distinctFiles(options.list, written); !distinct) return distinct;
  }
  if (options.output.empty()) return {};
  return common::fileio::distinctFiles(options.database, options.output);
}

// Path checks, open, write-over guard and list read all come before importList changes the loaded
// database; every failure up to the save returns without writing anything.
void run(const Options& options) {
  if (auto distinct = distinctInputs(options); !distinct) return dabracli::fail(distinct.error);
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  if (options.output.empty() && !dabracli::mayWriteOver(document, options.database, options.force)) return;
  std::vector<uint8_t> list;
  if (auto read = clitool::readInput(options.list, list); !read) {
    dabracli::fail("cannot read " + read.error);
    return;
  }
  const std::string listName = clitool::isStandardStream(options.list) ? clitool::kStandardInputName : options.list;

  clitool::ProgressBar bar;
  // Progress is done * 100 / total, with a zero total taken as 1 to avoid a division by zero: 50
  // of 200 records give 25. The options are set by field name, here only the MPEG-1 radio choice.
  const auto summary = vrx::sdx::importList(
      list, [&bar](size_t done, size_t total) { bar.update(int(done * 100 / (total ? total : 1)), "Importing.."); },
      {.acceptMpeg1Radio = options.acceptMpeg1Radio});
  // The bar is finished before the summary lines are printed.
  bar.done();
  // With --quiet the summary is left out of a successful import only: it
  // says why nothing could be imported.
  if (!clitool::quiet() || summary.used == 0) printSummary(listName, summary);
  // Nothing imported is a failure and the database is not saved; the summary printed above already
  // gives the reasons, even with --quiet.
  if (summary.used == 0) {
    dabracli::fail(listName + ": no record could be imported; " + options.database + " left unchanged");
    return;
  }
  // Without -o the merged database replaces the file it was read from.
  const std::string target = options.output.empty() ? options.database : options.output;
  if (!dabracli::saveDatabase(document, target)) return;
  clitool::reportWritten(target, "database saved with the imported channels");
}

const clitool::Registration registration(
    60,
    [](CLI::App& app) {
      // options is shared so the callback keeps it after this setup lambda returns.
      auto options = std::make_shared<Options>();
      auto* cmd =
          app.add_subcommand("import-sdx",
                             "Import a SatCoDx channel list (.sdx) into a database file; DB is written in place "
                             "unless -o is given");
      cmd->footer(
          "Prints a summary of the import and a line naming the database file it wrote; with --quiet a successful "
          "import prints nothing.\n");
      cmd->add_option("DB", options->database, "Database file (.bin)")->required();
      cmd->add_option("LIST", options->list, "SatCoDx channel list (.sdx; \"-\" reads it from standard input)")
          ->required();
      cmd->add_option("-o,--output", options->output,
                      "Write the result here instead of over DB (DB is then left as it is)");
      cmd->add_flag("--accept-mpeg1-radio", options->acceptMpeg1Radio,
                    "Also take radio records of the stream kind \"MPG1\" (how current lists mark radio "
                    "services), exactly as \"MPG2\" radio records; other stream kinds stay rejected");
      dabracli::addWriteOverFlag(*cmd, options->force);
      cmd->callback([options] { run(*options); });
    },
    clitool::CommandKind::Writes);

}  // namespace
