// dabra-cli export-tp / export-pid: the firmware's built-in tables as C
// header text, written to a file or, for "-", to standard output.
#include <memory>

#include "common/file_io.h"
#include "db_engine/header_export.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"
#include "tools/dabra_cli/database_command.h"

namespace {

struct Options {
  std::string database;
  std::string output;
};

// One export subcommand: the two function pointers produce the header text and the row count from
// the loaded database; the three strings make up its success and empty-table messages.
struct Export {
  const char* name;
  const char* description;
  std::string (*text)();
  size_t (*rows)();
  const char* table;  // the success line says "<table> of <rows> <rowName>"
  const char* rowName;
  const char* emptyWarning;  // when the written text holds no row
};

// For "-" no file is written, so only a real output path is checked against the database. The
// database must be open before kind.text() runs, since the text is built from it.
void run(const Options& options, const Export& kind) {
  const bool toStandardOutput = clitool::isStandardStream(options.output);
  if (!toStandardOutput) {
    if (auto distinct = common::fileio::distinctFiles(options.database, options.output); !distinct) {
      return dabracli::fail(distinct.error);
    }
  }
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  if (auto written = clitool::writeOutput(options.output, kind.text()); !written) {
    dabracli::fail("cannot write " + written.error);
    return;
  }
  // The count comes from kind.rows(), not from the written text. Zero rows still succeeds; the
  // warning only names where the empty table went, "-" shown by the standard output name.
  const size_t rows = kind.rows();
  const std::string shown = toStandardOutput ? clitool::kStandardOutputName : options.output;
  if (rows == 0) dabracli::warn(shown + ": " + kind.emptyWarning);
  clitool::reportWritten(options.output, std::string(kind.table) + " of " + std::to_string(rows) + " " + kind.rowName);
}

void addExport(CLI::App& app, const Export& kind) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand(kind.name, kind.description);
  cmd->add_option("DB", options->database, "Database file (.bin)")->required();
  cmd->add_option("OUT", options->output, "Header file to write (.h; \"-\" writes to standard output)")->required();
  // kind is captured by reference; it refers to an element of kExports, an array with static
  // storage that lives for the whole program.
  cmd->callback([options, &kind] { run(*options, kind); });
}

// Each entry becomes one subcommand through the loop in the registration below.
constexpr Export kExports[] = {
    {"export-tp", "Write the valid transponders as firmware initialiser lines",
     vrx::header_export::transponderTableText, vrx::header_export::transponderTableRows, "transponder table",
     "transponders", "no valid transponder; the file is empty"},
    {"export-pid", "Write the channels' PIDs as firmware INIT_CH_PID_BUF arrays", vrx::header_export::pidTableText,
     vrx::header_export::pidTableRows, "PID table", "channels",
     "no channel is in use; the file holds only the closing line"},
};

const clitool::Registration registration(
    70,
    [](CLI::App& app) {
      for (const auto& kind : kExports) addExport(app, kind);
    },
    clitool::CommandKind::Writes);

}  // namespace
