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

using Exporter = common::Result (*)(const std::string& path);

void run(const Options& options, Exporter exporter) {
  if (auto distinct = common::fileio::distinctFiles(options.database, options.output); !distinct) {
    return dabracli::fail(distinct.error);
  }
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  if (auto written = exporter(options.output); !written) {
    dabracli::fail("cannot write " + written.error);
    return;
  }
  std::cout << "wrote " << options.output << "\n";
}

void addExport(CLI::App& app, const char* name, const char* description, Exporter exporter) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand(name, description);
  cmd->add_option("DB", options->database, "Database file (.bin)")->required();
  cmd->add_option("OUT", options->output, "Header file to write (.h)")->required();
  cmd->callback([options, exporter] { run(*options, exporter); });
}

const clitool::Registration registration(70, [](CLI::App& app) {
  addExport(app, "export-tp", "Write the valid transponders as firmware initialiser lines",
            vrx::header_export::exportTransponderTable);
  addExport(app, "export-pid", "Write the channels' PIDs as firmware INIT_CH_PID_BUF arrays",
            vrx::header_export::exportPidTable);
});

}  // namespace
