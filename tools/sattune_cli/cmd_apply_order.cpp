// sattune-cli apply-order FILE REFERENCE [-o OUT] [--favourites]: the
// settings file's channel positions put into the order of another list (a
// settings file, a database, a SatCoDx list or a channel table).
#include <iostream>
#include <memory>
#include <string>

#include "common/file_io.h"
#include "order_reference/reference_file.h"
#include "settings_store/channel_order.h"
#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

// Filled in by CLI11 before the callback runs; an empty output means FILE is overwritten.
struct Options {
  std::string file;
  std::string reference;
  std::string output;
  bool favourites = false;
};

// Reports the text, sets exit code 1 and returns false.
bool failed(const std::string& text) {
  sattunecli::printError(text);
  clitool::setExitCode(1);
  return false;
}

void applyOrder(const Options& options) {
  // The file that is actually written: FILE itself unless -o names another.
  const std::string& written = options.output.empty() ? options.file : options.output;
  // Refuses a reference that is the same file as the one to be written, before anything is read.
  if (auto distinct = common::fileio::distinctFiles(options.reference, written); !distinct) {
    failed(distinct.error);
    return;
  }
  // With -o, FILE and the output must differ as well; without it they are the same file on
  // purpose.
  if (!options.output.empty()) {
    if (auto distinct = common::fileio::distinctFiles(options.file, options.output); !distinct) {
      failed(distinct.error);
      return;
    }
  }
  settings::TSatelliteStore store;
  const auto loaded = sattunecli::loadSettings(options.file, store);
  // An unreadable file gets no further message here, only the exit code; a partial read is
  // reported.
  if (loaded != sattunecli::LoadOutcome::Complete) {
    // Writing what could be read would drop the rest of the file.
    if (loaded != sattunecli::LoadOutcome::Unreadable)
      sattunecli::printError(options.file + ": not read completely; nothing written");
    clitool::setExitCode(1);
    return;
  }
  const auto read = order_reference::read(options.reference);
  if (!read.ok()) {
    failed(read.error + "; " + options.file + " left unchanged");
    return;
  }
  // --favourites needs a reference kind that carries groups and lock flags; anything else is
  // refused before any change.
  if (options.favourites && !read.reference->carriesFavourites) {
    failed(options.reference + ": a " + std::string(order_reference::kindName(read.kind)) + " " +
           common::order::kNoFavouritesText + "; " + options.file + " left unchanged");
    return;
  }
  const auto outcome = settings::ApplyOrder(store, *read.reference, options.favourites);
  // The counts are printed even when saving then fails.
  if (!clitool::quiet()) std::cout << options.reference << ": " << outcome.summary() << "\n";
  // A failed save sets exit code 1 with no message of its own here.
  if (!sattunecli::saveSettings(written, store)) {
    clitool::setExitCode(1);
    return;
  }
  clitool::reportWritten(written, "settings file saved in the reference's order");
  clitool::setExitCode(0);
}

const clitool::Registration registration(
    41,
    [](CLI::App& app) {
      // Shared so that the options outlive this lambda and are still valid when the callback runs
      // after parsing.
      auto options = std::make_shared<Options>();
      auto* cmd = app.add_subcommand(
          "apply-order",
          "Put the channels into the order of another list (a settings file, a database, a SatCoDx list or a "
          "CSV table of either editor); FILE is written in place unless -o is given");
      cmd->add_option("FILE", options->file, "settings file (.tcd)")->required()->check(sattunecli::namesAFile());
      cmd->add_option("REFERENCE", options->reference, "The list whose order to take (.tcd, .bin, .sdx, .csv)")
          ->required();
      cmd->add_option("-o,--output", options->output,
                      "Write the result here instead of over FILE (FILE is then left as it is)")
          ->check(sattunecli::namesAFile());
      cmd->add_flag("--favourites", options->favourites,
                    "Also take the matched channels' groups (by name; a group the file lacks is made) and lock "
                    "flags; only a settings file or a database keeps them");
      cmd->footer(std::string(common::order::kMatchRuleText) +
                  " Prints how many were matched by key, by name and not at all. A file not read whole, or a "
                  "reference that cannot be read, is an error and nothing is written (exit code 1).");
      cmd->callback([options] { applyOrder(*options); });
    },
    clitool::CommandKind::Writes);

}  // namespace
