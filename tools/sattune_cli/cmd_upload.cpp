// sattune-cli upload OUT.tcd --port N: fetches the receiver's records through
// the link library and saves them as a settings file, as the editor's Upload
// does. OUT is written only when every announced record came and every one
// could be stored.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/link_transfer.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

struct UploadOptions {
  std::string out;
  sattunecli::LinkOptions link;
};

// The file is written beside itself and renamed over, so its folder must
// exist and take new files. Checked before the transfer rather than after it.
bool outputWritable(const std::string& out) {
  std::filesystem::path folder = std::filesystem::path(out).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    sattunecli::printError(out + ": " + std::strerror(ec ? ec.value() : ENOTDIR));
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    sattunecli::printError(out + ": " + std::strerror(errno));
    return false;
  }
  return true;
}

// Stores the uploaded records; false (after printing every refusal) when
// the store refused any of them.
bool storeUploaded(const linkra::LinkHost& host, settings::TSatelliteStore& store) {
  bool refused = false;
  store.SetMessageReporter([&](const std::string& text) {
    refused = true;
    sattunecli::printError(text);
  });
  const bool stored = linkra::StoreUploadedRecords(store, host.uploaded());
  return stored && !refused;
}

int upload(const UploadOptions& options) {
  if (!outputWritable(options.out)) return 1;
  linkra::LinkHost host(options.link.replyWait());
  if (!sattunecli::openLinkPort(host, options.link.port, options.link.trace)) return 1;
  host.startUpload();
  const bool finished = sattunecli::followTransfer(host, linkra::LinkDirection::Upload, options.link.reports);
  // The receiver waits for the library's last Ack, which goes out after the
  // finished report; closing before the library is idle could cut it off.
  host.waitIdle();
  if (!finished) return 1;
  if (const std::string missing = host.missingRecords(); !missing.empty()) {
    sattunecli::printError(missing + "; " + options.out + " was not written");
    return 1;
  }
  settings::TSatelliteStore store;
  if (!storeUploaded(host, store)) {
    sattunecli::printError("the received records could not all be stored; " + options.out + " was not written");
    return 1;
  }
  host.close();
  // Saved through a temporary file: OUT is replaced only when complete.
  if (!sattunecli::saveSettings(options.out, store)) return 1;
  clitool::reportWritten(options.out, "settings file from the receiver");
  return 0;
}

const clitool::Registration registration(
    51,
    [](CLI::App& app) {
      auto* cmd = app.add_subcommand("upload", "Fetch the receiver's settings on a serial port into a settings file");
      auto options = std::make_shared<UploadOptions>();
      cmd->add_option("OUT", options->out,
                      "settings file (.tcd) to write; written only when every record came and was stored, and "
                      "replaced only once complete")
          ->required()
          ->check(sattunecli::namesAFile());
      sattunecli::addLinkOptions(*cmd, options->link, true);
      cmd->callback([options] { clitool::setExitCode(upload(*options)); });
    },
    clitool::CommandKind::Writes);

}  // namespace
