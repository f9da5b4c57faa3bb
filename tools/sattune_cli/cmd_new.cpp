// sattune-cli new OUT.tcd: the file of an empty store, as the editor's New
// command leaves it.
#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

struct NewOptions {
  std::string out;
  bool force = false;
};

// Registered as a Writes command; the OUT check refuses "-" because a settings file is not written
// to standard output.
const clitool::Registration registration(10, [](CLI::App& app) {
  auto* cmd = app.add_subcommand("new", "Write the settings file of an empty store (only the groups All, TV, Radio)");
  auto options = std::make_shared<NewOptions>();
  cmd->add_option("OUT", options->out, "settings file to write (an existing file only with --force)")
      ->required()
      ->check(sattunecli::namesAFile());
  clitool::addForceFlag(*cmd, options->force);
  cmd->callback([options] {
    // Returns at once when mayReplace refuses, for example when OUT exists and --force was not
    // given; nothing is written then.
    if (!clitool::mayReplace(options->out, options->force)) return;
    settings::TSatelliteStore store;
    // Clear brings the store to the empty state that the command's help describes, instead of
    // relying on a freshly made store.
    store.Clear();
    const bool saved = sattunecli::saveSettings(options->out, store);
    // Success is reported only after the save worked; saveSettings has already printed the reason
    // when it did not.
    if (saved) clitool::reportWritten(options->out, "settings file of an empty store");
    clitool::setExitCode(saved ? 0 : 1);
  });
}, clitool::CommandKind::Writes);

}  // namespace
