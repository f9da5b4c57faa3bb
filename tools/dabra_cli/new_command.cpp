// dabra-cli new OUT.bin: writes a new database (the built-in satellites and
// transponders, no channels).
#include <memory>

#include "tools/common/cli_registry.h"
#include "tools/dabra_cli/database_command.h"
#include "db_engine/vrx_database.h"

namespace {

// force lets an existing OUT file be replaced.
struct Options {
  std::string output;
  bool force = false;
};

// mayReplace is checked before any database is built, so a refused target costs nothing; the
// counts are read from the engine state after saving, i.e. the built-in set.
void run(const Options& options) {
  if (!clitool::mayReplace(options.output, options.force)) return;
  vrx::DatabaseFile document;
  document.newDatabase();
  if (!dabracli::saveDatabase(document, options.output)) return;
  clitool::reportWritten(options.output, "new database with " + std::to_string(vrx::VRX_GetSatelliteCount(0)) +
                                             " satellites and " + std::to_string(vrx::VRX_GetTransponderCount()) +
                                             " transponders");
}

// Registered as a command that writes, with the force flag added by the shared helper.
const clitool::Registration registration(10, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("new", "Write a new database file with the built-in satellites and transponders");
  cmd->add_option("OUT", options->output, "Database file to write (.bin; an existing file only with --force)")->required();
  clitool::addForceFlag(*cmd, options->force);
  cmd->callback([options] { run(*options); });
}, clitool::CommandKind::Writes);

}  // namespace
