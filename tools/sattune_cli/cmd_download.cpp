// sattune-cli download FILE.tcd --port N: sends a settings file's records to
// the receiver through the link library, as the editor's Download does.
#include <memory>

#include "common/text.h"
#include "link/mapping/name_collisions.h"
#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/link_transfer.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

struct DownloadOptions {
  std::string file;
  sattunecli::LinkOptions link;
};

int download(const DownloadOptions& options) {
  settings::TSatelliteStore store;
  // Only a file read completely is sent: anything less would replace the
  // receiver's settings by a part of them.
  if (const auto loaded = sattunecli::loadSettings(options.file, store); loaded != sattunecli::LoadOutcome::Complete) {
    if (loaded != sattunecli::LoadOutcome::Unreadable)
      sattunecli::printError("nothing was sent: " + sattunecli::inputName(options.file) + " was not read completely");
    return 1;
  }

  // Names longer than their records arrive shortened, and come back so from
  // the receiver: say which, as the editor asks before it sends.
  for (const std::string& line : linkra::ShortenedNameLines(store))
    sattunecli::printError("warning: " + common::text::terminalText(line));

  linkra::LinkHost host(options.link.replyWait());
  if (!sattunecli::openLinkPort(host, options.link.port, options.link.trace)) return 1;
  const std::vector<std::string> refused = host.startDownload(store);
  for (const std::string& reason : refused)
    sattunecli::printError(sattunecli::inputName(options.file) + ": " + common::text::terminalText(reason));
  if (!refused.empty()) return 1;
  const bool ok = sattunecli::followTransfer(host, linkra::LinkDirection::Download, options.link.reports);
  host.waitIdle();
  return ok ? 0 : 1;
}

const clitool::Registration registration(50, [](CLI::App& app) {
  auto* cmd = app.add_subcommand("download", "Send a settings file to the receiver on a serial port");
  auto options = std::make_shared<DownloadOptions>();
  cmd->add_option("FILE", options->file, "settings file (.tcd) to send; - reads standard input")->required();
  sattunecli::addLinkOptions(*cmd, options->link, true);
  cmd->callback([options] { clitool::setExitCode(download(*options)); });
});

}  // namespace
