// dabra-cli export-tp / export-pid: the firmware's built-in tables as C
// header text.
#include <iostream>
#include <memory>

#include "common/file_io.h"
#include "tools/common/cli_registry.h"
#include "tools/dabra_cli/database_command.h"
#include "db_engine/header_export.h"

namespace {

struct Options {
  std::string database;
  std::string output;
};

using Exporter = vrx::header_export::ExportResult (*)(const std::string& path);

struct Export {
  const char* name;
  const char* description;
  Exporter exporter;
  const char* emptyWarning;  // when the written file holds no row
};

void run(const Options& options, const Export& kind) {
  if (auto distinct = common::fileio::distinctFiles(options.database, options.output); !distinct) {
    return dabracli::fail(distinct.error);
  }
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  const auto written = kind.exporter(options.output);
  if (!written) {
    dabracli::fail("cannot write " + written.error);
    return;
  }
  if (written.rows == 0) dabracli::warn(options.output + ": " + kind.emptyWarning);
  std::cout << "wrote " << options.output << "\n";
}

void addExport(CLI::App& app, const Export& kind) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand(kind.name, kind.description);
  cmd->add_option("DB", options->database, "Database file (.bin)")->required();
  cmd->add_option("OUT", options->output, "Header file to write (.h)")->required();
  cmd->callback([options, &kind] { run(*options, kind); });
}

constexpr Export kExports[] = {
    {"export-tp", "Write the valid transponders as firmware initialiser lines",
     vrx::header_export::exportTransponderTable, "no valid transponder; the file is empty"},
    {"export-pid", "Write the channels' PIDs as firmware INIT_CH_PID_BUF arrays", vrx::header_export::exportPidTable,
     "no channel is in use; the file holds only the closing line"},
};

const clitool::Registration registration(70, [](CLI::App& app) {
  for (const auto& kind : kExports) addExport(app, kind);
});

}  // namespace
