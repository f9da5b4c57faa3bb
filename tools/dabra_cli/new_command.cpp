// dabra-cli new OUT.bin: writes a new database (the built-in satellites and
// transponders, no channels).
#include <iostream>
#include <memory>

#include "cli_registry.h"
#include "database_command.h"
#include "vrx_database.h"

namespace {

struct Options {
  std::string output;
};

void run(const Options& options) {
  DatabaseFile document;
  document.newDatabase();
  if (!dabracli::saveDatabase(document, options.output)) return;
  std::cout << document.path() << ": new database with " << VRX_GetSatelliteCount(0) << " satellites and "
            << VRX_GetTransponderCount() << " transponders\n";
}

const clitool::Registration registration(10, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("new", "Write a new database file with the built-in satellites and transponders");
  cmd->add_option("OUT", options->output, "Database file to write (.bin)")->required();
  cmd->callback([options] { run(*options); });
});

}  // namespace
