// dabra-cli new OUT.bin: writes a new database (the built-in satellites and
// transponders, no channels).
#include <iostream>
#include <memory>

#include "tools/common/cli_registry.h"
#include "tools/dabra_cli/database_command.h"
#include "db_engine/vrx_database.h"

namespace {

struct Options {
  std::string output;
};

void run(const Options& options) {
  vrx::DatabaseFile document;
  document.newDatabase();
  if (!dabracli::saveDatabase(document, options.output)) return;
  std::cout << document.path() << ": new database with " << vrx::VRX_GetSatelliteCount(0) << " satellites and "
            << vrx::VRX_GetTransponderCount() << " transponders\n";
}

const clitool::Registration registration(10, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("new", "Write a new database file with the built-in satellites and transponders");
  cmd->add_option("OUT", options->output, "Database file to write (.bin)")->required();
  cmd->callback([options] { run(*options); });
});

}  // namespace
