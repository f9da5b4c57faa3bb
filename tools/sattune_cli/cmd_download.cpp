// sattune-cli download FILE.tcd --port N: sends a settings file's records to
// the receiver through the link library, as the editor's Download does.
#include <memory>

#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/link_transfer.h"
#include "link/include/linkra.h"
#include "link/mapping/record_mapping.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

struct DownloadOptions {
  std::string file;
  int port = 1;
  bool reports = false;
};

int download(const DownloadOptions& options) {
  settings::TSatelliteStore store;
  // Only a file read completely is sent: anything less would replace the
  // receiver's settings by a part of them.
  if (const auto loaded = sattunecli::loadSettings(options.file, store); loaded != sattunecli::LoadOutcome::Complete) {
    if (loaded != sattunecli::LoadOutcome::Unreadable)
      sattunecli::printError("nothing was sent: " + options.file + " was not read completely");
    return 1;
  }
  const linkra::LinkRecordArrays arrays = linkra::BuildLinkRecords(store);

  if (!sattunecli::openLinkPort(options.port)) return 1;
  const bool copied = fnDownSatellite(arrays.satellites.data(), linkra::LinkCount(arrays.satellites)) &&
                      fnDownTransponder(arrays.transponders.data(), linkra::LinkCount(arrays.transponders)) &&
                      fnDownChannel(arrays.channels.data(), linkra::LinkCount(arrays.channels)) &&
                      fnDownFav(arrays.groups.data(), linkra::LinkCount(arrays.groups)) &&
                      fnDownFavRec(arrays.memberships.data(), linkra::LinkCount(arrays.memberships));
  if (!copied) {
    sattunecli::printError("not enough memory for the records of " + options.file);
    fnStcloseport();
    return 1;
  }
  const bool ok = sattunecli::runTransfer(sattunecli::TransferKind::Download, options.reports);
  fnStcloseport();
  return ok ? 0 : 1;
}

const clitool::Registration registration(50, [](CLI::App& app) {
  auto* cmd = app.add_subcommand("download", "Send a settings file to the receiver on a serial port");
  auto options = std::make_shared<DownloadOptions>();
  cmd->add_option("FILE", options->file, "settings file (.tcd) to send")->required();
  sattunecli::addLinkOptions(*cmd, options->port, &options->reports);
  cmd->callback([options] { clitool::setExitCode(download(*options)); });
});

}  // namespace
