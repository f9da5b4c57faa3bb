// dabra-cli reset FILE.bin [-o OUT.bin]: Reset Database, saved over the file
// or to OUT.bin.
#include <memory>

#include "common/file_io.h"
#include "tools/common/cli_registry.h"
#include "tools/dabra_cli/database_command.h"

namespace {

// An empty output means the result is written over input.
struct Options {
  std::string input;
  std::string output;
  bool force = false;
};

void run(const Options& options) {
  // The distinct-files check only matters when -o names a second file.
  if (!options.output.empty()) {
    if (auto distinct = common::fileio::distinctFiles(options.input, options.output); !distinct) {
      return dabracli::fail(distinct.error);
    }
  }
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.input)) return;
  // Writing in place needs the write-over permission; with -o the input is never written, so no
  // permission is asked.
  if (options.output.empty() && !dabracli::mayWriteOver(document, options.input, options.force)) return;
  // resetDatabase acts on the engine state loaded by openDatabase, while document keeps its path
  // for saving.
  vrx::DatabaseFile::resetDatabase();
  const std::string target = options.output.empty() ? document.path() : options.output;
  if (!dabracli::saveDatabase(document, target)) return;
  clitool::reportWritten(options.output.empty() ? options.input : options.output,
                         "database reset to the built-in defaults");
}

// Registered as a command that writes, with the write-over flag added by the shared helper.
const clitool::Registration registration(
    40,
    [](CLI::App& app) {
      auto options = std::make_shared<Options>();
      auto* cmd = app.add_subcommand(
          "reset", "Reset a database file to the built-in defaults; FILE is written in place unless -o is given");
      cmd->add_option("FILE", options->input, "Database file (.bin)")->required();
      cmd->add_option("-o,--output", options->output,
                      "Write the result here instead of over FILE (FILE is then left as it is)");
      dabracli::addWriteOverFlag(*cmd, options->force);
      cmd->callback([options] { run(*options); });
    },
    clitool::CommandKind::Writes);

}  // namespace
