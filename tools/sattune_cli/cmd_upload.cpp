// sattune-cli upload OUT.tcd --port N: fetches the receiver's records through
// the link library and saves them as a settings file, as the editor's Upload
// does.
#include <memory>

#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/link_transfer.h"
#include "link/include/linkra.h"
#include "link/mapping/record_mapping.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

struct UploadOptions {
  std::string out;
  int port = 1;
  bool reports = false;
};

// The arrays the library hands out after an upload; they stay the
// library's and are valid until the port is closed.
linkra::LinkRecordView uploadedRecords() {
  uint16_t count = 0;
  linkra::LinkRecordView view;
  auto take = [&count]<class R>(const void* records, std::span<const R>& into) {
    into = {static_cast<const R*>(records), records ? count : 0u};
  };
  take(fnUpSatellite(&count), view.satellites);
  take(fnUpTransponder(&count), view.transponders);
  take(fnUpChannel(&count), view.channels);
  take(fnUpFav(&count), view.groups);
  take(fnUpFavRec(&count), view.memberships);
  return view;
}

int upload(const UploadOptions& options) {
  if (!sattunecli::openLinkPort(options.port)) return 1;
  if (!sattunecli::runTransfer(sattunecli::TransferKind::Upload, options.reports)) {
    fnStcloseport();
    return 1;
  }
  settings::TSatelliteStore store;
  store.SetMessageReporter([&](const std::string& text) { sattunecli::printError(text); });
  const bool stored = linkra::StoreUploadedRecords(store, uploadedRecords());
  fnStcloseport();
  if (!stored) {
    sattunecli::printError("the received groups could not be stored; " + options.out + " was not written");
    return 1;
  }
  // Saved through a temporary file: OUT is replaced only when complete.
  return sattunecli::saveSettings(options.out, store) ? 0 : 1;
}

const clitool::Registration registration(51, [](CLI::App& app) {
  auto* cmd = app.add_subcommand("upload", "Fetch the receiver's settings on a serial port into a settings file");
  auto options = std::make_shared<UploadOptions>();
  cmd->add_option("OUT", options->out, "settings file (.tcd) to write (replaced only once complete)")->required();
  sattunecli::addLinkOptions(*cmd, options->port, &options->reports);
  cmd->callback([options] { clitool::setExitCode(upload(*options)); });
});

}  // namespace
