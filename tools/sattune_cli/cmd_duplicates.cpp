// sattune-cli duplicates FILE.tcd [--json]: the channels of a settings file
// that are there twice, in the groups the editor's Find Duplicates shows.
// Finding some is no failure; a file read incompletely ends with exit code 1
// as with show and json.
#include <iostream>
#include <nlohmann/json.hpp>

#include "common/text.h"
#include "settings_store/duplicates.h"
#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

using namespace settings;
using nlohmann::ordered_json;

// Wraps the name in double quotes after common::text::terminalText, so each name in a text line is
// set off from the words around it.
std::string quoted(const std::string& latin1) { return "\"" + common::text::terminalText(latin1) + "\""; }

void printText(const std::vector<DuplicateGroup>& groups) {
  // No duplicates is no failure: the fixed text is printed and the callback still sets the exit
  // code from the load outcome alone.
  if (groups.empty()) {
    std::cout << common::duplicates::kNoneFoundText << "\n";
    return;
  }
  // Groups are numbered from 1 by the pre-increment, while channel positions, like the JSON
  // positions, count from 0.
  int number = 0;
  for (const DuplicateGroup& group : groups) {
    std::cout << "Group " << ++number << ": " << common::duplicates::reasonText(group.Reason) << "\n";
    for (const DuplicateChannel& channel : group.Channels)
      std::cout << "  position " << channel.Position << ", No. " << channel.Number << ": " << quoted(channel.Name)
                << " on " << quoted(channel.Satellite) << "\n";
  }
}

// Builds one object per group with keys in the order inserted. Names go through latin1ToUtf8
// because the store's texts are 8-bit and nlohmann's dump rejects invalid UTF-8 by default. No
// groups give an empty array, which dumps as [].
ordered_json groupsJson(const std::vector<DuplicateGroup>& groups) {
  ordered_json out = ordered_json::array();
  for (const DuplicateGroup& group : groups) {
    ordered_json channels = ordered_json::array();
    for (const DuplicateChannel& channel : group.Channels)
      channels.push_back({{"position", channel.Position},
                          {"number", channel.Number},
                          {"name", common::text::latin1ToUtf8(channel.Name)},
                          {"satellite", common::text::latin1ToUtf8(channel.Satellite)}});
    out.push_back({{"reason", common::duplicates::reasonText(group.Reason)}, {"channels", channels}});
  }
  return out;
}

struct Options {
  std::string file;
  bool json = false;
};

// The options live in a shared_ptr captured by the callback, because CLI11 writes into its members
// during parsing, after this registration lambda has returned.
const clitool::Registration registration(35, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("duplicates", common::duplicates::kSearchSummary);
  cmd->add_option("FILE", options->file, "settings file (.tcd); - reads standard input")->required();
  cmd->add_flag("--json", options->json,
                "Print a JSON array of groups, each {\"reason\", \"channels\": [{\"position\" (from 0), \"number\" "
                "(as the channel list shows it), \"name\", \"satellite\"}]}; [] when there are none");
  cmd->footer(
      "Groups come in the order of their first channel, channels in the file's order. The same transponder is the "
      "same transponder of the file, not one with the same values. A channel may be in one group of each kind; one "
      "without a name is in no group of the second kind.");
  cmd->callback([options] {
    TSatelliteStore store;
    const auto outcome = sattunecli::loadSettings(options->file, store);
    // An unreadable file prints nothing on standard output. Incomplete or damaged files still get
    // their duplicates printed below, from what was read, but end with exit code 1.
    if (outcome == sattunecli::LoadOutcome::Unreadable) {
      clitool::setExitCode(1);
      return;
    }
    const std::vector<DuplicateGroup> groups = FindDuplicates(store);
    if (options->json)
      std::cout << groupsJson(groups).dump(2) << "\n";
    else
      printText(groups);
    clitool::setExitCode(outcome == sattunecli::LoadOutcome::Complete ? 0 : 1);
  });
});

}  // namespace
