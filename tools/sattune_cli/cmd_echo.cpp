// sattune-cli echo --port N: asks the receiver on a serial port to answer
// once, as the editor's link test does.
#include <iostream>
#include <memory>
#include <string>

#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/link_transfer.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

// Returns the process exit code: 0 only when the host's echo text is exactly "Success...". Any
// other text is printed on standard error after the port's display name.
int echo(const sattunecli::LinkOptions& options) {
  linkra::LinkHost host(options.replyWait());
  if (!sattunecli::openLinkPort(host, options.port, options.trace)) return 1;
  const std::string result = host.echo();
  // The port is closed before the result is looked at, so both the success and the failure path
  // release it.
  host.close();
  if (result == "Success...") {
    std::cout << result << std::endl;
    return 0;
  }
  sattunecli::printError(options.port.displayName() + ": " + result + " (no answer from the receiver)");
  return 1;
}

const clitool::Registration registration(52, [](CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "echo",
      "Check that a receiver answers on a serial port: prints \"Success...\" or, after the --timeout "
      "without an answer, \"Fail....\" on standard error");
  auto options = std::make_shared<sattunecli::LinkOptions>();
  sattunecli::addLinkOptions(*cmd, *options, false);
  cmd->callback([options] { clitool::setExitCode(echo(*options)); });
});

}  // namespace
