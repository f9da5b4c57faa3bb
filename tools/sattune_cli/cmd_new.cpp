// sattune-cli new OUT.tcd: the file of an empty store, as the editor's New
// command leaves it.
#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

const clitool::Registration registration(10, [](CLI::App& app) {
  auto* cmd = app.add_subcommand("new", "Write the settings file of an empty store (only the groups All, TV, Radio)");
  auto out = std::make_shared<std::string>();
  cmd->add_option("OUT", *out, "settings file to write (replaced when it exists)")->required();
  cmd->callback([out] {
    settings::TSatelliteStore store;
    store.Clear();
    clitool::setExitCode(sattunecli::saveSettings(*out, store) ? 0 : 1);
  });
});

}  // namespace
