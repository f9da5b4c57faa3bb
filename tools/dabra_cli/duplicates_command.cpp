// dabra-cli duplicates FILE.bin [--json]: the channels of the TV and radio
// lists that are there twice, in the groups the editor's Find Duplicates
// shows. Finding some is no failure: the exit code is 0 either way.
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "db_engine/duplicates.h"
#include "db_engine/vrx_edit.h"
#include "tools/common/cli_registry.h"
#include "tools/dabra_cli/database_command.h"

namespace {

using nlohmann::ordered_json;
namespace dup = vrx::duplicates;

// Options of the duplicates command, bound by CLI11 below.
struct Options {
  std::string input;
  bool json = false;
};

// Names are held as Latin-1; terminalText converts one for printing, and the quotes keep empty or
// spaced names visible.
std::string quoted(const std::string& latin1) { return "\"" + common::text::terminalText(latin1) + "\""; }

// An empty result prints a single line; groups are numbered from 1 by the pre-increment, in the
// order findDuplicates returned them.
void printText(const std::vector<dup::Group>& groups) {
  if (groups.empty()) {
    std::cout << common::duplicates::kNoneFoundText << "\n";
    return;
  }
  int number = 0;
  for (const dup::Group& group : groups) {
    std::cout << "Group " << ++number << ": " << common::duplicates::reasonText(group.reason) << "\n";
    for (const dup::Channel& channel : group.channels)
      std::cout << "  slot " << channel.slot << ", " << dup::listName(channel.tv) << " " << channel.number << ": "
                << quoted(channel.name) << " on " << quoted(channel.satellite) << "\n";
  }
}

// ordered_json keeps keys in insertion order, so each group prints "reason" before "channels".
// Names go through latin1ToUtf8 because JSON text is UTF-8. The array is made before the loop, so
// no groups dumps as [].
ordered_json groupsJson(const std::vector<dup::Group>& groups) {
  ordered_json out = ordered_json::array();
  for (const dup::Group& group : groups) {
    ordered_json channels = ordered_json::array();
    for (const dup::Channel& channel : group.channels)
      channels.push_back({{"slot", channel.slot},
                          {"number", channel.number},
                          {"name", common::text::latin1ToUtf8(channel.name)},
                          {"satellite", common::text::latin1ToUtf8(channel.satellite)}});
    out.push_back({{"reason", common::duplicates::reasonText(group.reason)}, {"channels", channels}});
  }
  return out;
}

// findDuplicates works on the database openDatabase loaded. Groups found are only printed; nothing
// here sets the exit code, so only a failed open makes it non-zero.
void run(const Options& options) {
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.input)) return;
  const std::vector<dup::Group> groups = dup::findDuplicates();
  if (options.json)
    std::cout << groupsJson(groups).dump(2) << "\n";
  else
    printText(groups);
}

// options is shared so the callback keeps it after this setup lambda returns.
const clitool::Registration registration(35, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("duplicates", common::duplicates::kSearchSummary);
  cmd->add_option("FILE", options->input, "Database file (.bin; \"-\" reads it from standard input)")->required();
  cmd->add_flag("--json", options->json,
                "Print a JSON array of groups, each {\"reason\", \"channels\": [{\"slot\", \"number\" (in its TV or "
                "radio list, from 1), \"name\", \"satellite\"}]}; [] when there are none");
  cmd->footer(
      "Groups come in the order of their first channel, channels in list order: the TV list, then the radio list, "
      "each in slot order. A channel may be in one group of each kind. A channel with the service id " +
      std::to_string(vrx::kUnmatchedServiceId) +
      " (not known) is in no group of the first kind, one without a name in none of the second.");
  cmd->callback([options] { run(*options); });
});

}  // namespace
