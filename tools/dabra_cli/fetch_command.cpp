// dabra-cli fetch OUT.bin --port N: uploads the receiver's database image
// into a file. The file is replaced only when the whole image has arrived.
#include <memory>

#include "tools/common/cli_registry.h"
#include "tools/common/port_option.h"
#include "tools/dabra_cli/loader_session.h"

namespace {

const clitool::Registration registration(
    90,
    [](CLI::App& app) {
      auto request = std::make_shared<dabracli::LoaderRequest>();
      request->upload = true;
      auto* cmd = app.add_subcommand("fetch", "Receive the receiver's database image into a file");
      cmd->add_option("OUT", request->path, "Database file to write (\".bin\" is added when it has no extension)")
          ->required();
      clitool::addPortOption(*cmd, request->port);
      cmd->add_option("--timeout", request->timeoutSeconds,
                      "Give up when the receiver is quiet, or the port takes no bytes, this many seconds")
          ->check(CLI::Range(1, 3600))
          ->capture_default_str();
      clitool::addTraceOption(*cmd, request->trace);
      cmd->callback([request] { dabracli::runLoader(*request); });
    },
    clitool::CommandKind::Writes);

}  // namespace
