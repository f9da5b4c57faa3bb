// dabra-cli apply-order DB REFERENCE [-o OUT] [--favourites]: the TV and
// radio lists put into the order of another list (a database, a SatCoDx
// list, a channel table or a settings file), as after importing a fresh
// list one wants one's own order back.
#include <iostream>
#include <memory>
#include <string>

#include "common/file_io.h"
#include "db_engine/channel_order.h"
#include "order_reference/reference_file.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"
#include "tools/dabra_cli/database_command.h"

namespace {

// Filled by the CLI11 options bound in the registration below; an empty output means the result is
// saved over the database itself.
struct Options {
  std::string database;
  std::string reference;
  std::string output;
  bool favourites = false;
  bool force = false;
};

// Every path check runs before anything is opened: the reference may not be the file written, and
// with -o the database may not be the output either. Only after that is the database opened, the
// in-place write checked against --force, and the reference read, so any refusal leaves every file
// as it was.
void applyOrder(const Options& options) {
  const std::string& target = options.output.empty() ? options.database : options.output;
  if (auto distinct = common::fileio::distinctFiles(options.reference, target); !distinct)
    return dabracli::fail(distinct.error);
  if (!options.output.empty()) {
    if (auto distinct = common::fileio::distinctFiles(options.database, options.output); !distinct)
      return dabracli::fail(distinct.error);
  }
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.database)) return;
  // Only an in-place write is guarded; with -o the database is read but never written, so a
  // repaired or cut input does not stop the command.
  if (options.output.empty() && !dabracli::mayWriteOver(document, options.database, options.force)) return;
  // Read after the document: reading a database reference leaves the
  // engine as it found it.
  const auto read = order_reference::read(options.reference);
  if (!read.ok()) return dabracli::fail(read.error + "; " + options.database + " left unchanged");
  // Asking for favourites from a reference kind that does not carry them fails here, before apply
  // changes the loaded database, so nothing is saved.
  if (options.favourites && !read.reference->carriesFavourites) {
    return dabracli::fail(options.reference + ": a " + std::string(order_reference::kindName(read.kind)) + " " +
                          common::order::kNoFavouritesText + "; " + options.database + " left unchanged");
  }
  // apply is given only the reference and the flag; the lists it reorders are those openDatabase
  // loaded, and saveDatabase then writes that state to the target.
  const auto outcome = vrx::channel_order::apply(*read.reference, options.favourites);
  if (!clitool::quiet()) std::cout << options.reference << ": " << outcome.summary() << "\n";
  if (!dabracli::saveDatabase(document, target)) return;
  clitool::reportWritten(target, "database saved in the reference's order");
}

// options is shared so that the callback keeps the fields alive after this setup lambda returns;
// CLI11 writes the parsed values into them before the callback runs.
const clitool::Registration registration(
    73,
    [](CLI::App& app) {
      auto options = std::make_shared<Options>();
      auto* cmd = app.add_subcommand(
          "apply-order",
          "Put the TV and radio lists into the order of another list (a database, a SatCoDx list, a CSV table "
          "of either editor or a settings file); DB is written in place unless -o is given");
      cmd->add_option("DB", options->database, "Database file (.bin)")->required();
      cmd->add_option("REFERENCE", options->reference, "The list whose order to take (.bin, .sdx, .csv, .tcd)")
          ->required();
      cmd->add_option("-o,--output", options->output,
                      "Write the result here instead of over DB (DB is then left as it is)");
      cmd->add_flag("--favourites", options->favourites,
                    "Also take the matched channels' favourite groups (by name), lock and skip flags; only a "
                    "database or a settings file keeps them");
      dabracli::addWriteOverFlag(*cmd, options->force);
      cmd->footer(std::string(common::order::kMatchRuleText) +
                  " Each list keeps its channels. Prints how many were matched by key, by name and not at all. "
                  "A reference that cannot be read is an error and nothing is written (exit code 1).");
      cmd->callback([options] { applyOrder(*options); });
    },
    clitool::CommandKind::Writes);

}  // namespace
