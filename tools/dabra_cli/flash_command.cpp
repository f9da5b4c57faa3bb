// dabra-cli flash FILE --port N: sends receiver software or a database image
// to the receiver's boot loader (a ".sdx" channel list goes out raw). The
// kind is checked before anything is sent: a ".bin" must be a whole database
// image, and software is sent only when asked for with --software. --verify
// reads a database image back afterwards and fails on a difference.
#include <memory>

#include "loader/transfer_outcome.h"
#include "tools/common/cli_registry.h"
#include "tools/common/port_option.h"
#include "tools/dabra_cli/loader_session.h"

namespace {

const clitool::Registration registration(80, [](CLI::App& app) {
  auto request = std::make_shared<dabracli::LoaderRequest>();
  auto* cmd = app.add_subcommand("flash", "Send receiver software, a database image or a SatCoDx list to the receiver");
  cmd->add_option("FILE", request->path,
                  "Database image (.bin, 262144 bytes), SatCoDx list (.sdx, sent raw) or, with --software, "
                  "receiver software")
      ->required()
      ->check(CLI::ExistingFile);
  cmd->add_flag("--software", request->software,
                "Send FILE as receiver software (needed for any file that is not a database image or a SatCoDx list; "
                "settings files (.tcd) are never sent)");
  cmd->add_flag("--verify", request->verify,
                "After a database image, read it back from the receiver and compare; a difference fails the "
                "command. Database images only (receiver software and SatCoDx lists cannot be read back). The "
                "read-back takes " +
                    loader::readBackTimeText());
  clitool::addPortOption(*cmd, request->port);
  cmd->add_option("--speed", request->speed, "Transfer speed after the handshake")
      ->check(CLI::IsMember({9600, 14400, 19200, 38400, 57600, 115200}))
      ->capture_default_str();
  cmd->add_option("--timeout", request->timeoutSeconds, "Give up when the receiver is quiet, or the port takes no bytes, this many seconds")
      ->check(CLI::Range(1, 3600))
      ->capture_default_str();
  clitool::addTraceOption(*cmd, request->trace);
  cmd->callback([request] { dabracli::runLoader(*request); });
});

}  // namespace
