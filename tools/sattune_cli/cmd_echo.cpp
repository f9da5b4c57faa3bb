// sattune-cli echo --port N: asks the receiver on a serial port to answer
// once, as the editor's link test does.
#include <iostream>
#include <memory>
#include <string>

#include "tools/common/cli_registry.h"
#include "tools/sattune_cli/link_transfer.h"
#include "link/include/linkra.h"

namespace {

int echo(int port) {
  if (!sattunecli::openLinkPort(port)) return 1;
  // The echo test reports on this very thread, before fnStEchoTest returns.
  std::string result;
  const LinkHostWindow window{&result, [](void* context, uint32_t, uintptr_t wParam, intptr_t lParam) -> intptr_t {
                                if (wParam == LINKRA_REPORT_ECHO_RESULT)
                                  *static_cast<std::string*>(context) = reinterpret_cast<const char*>(lParam);
                                return 0;
                              }};
  fnStpatchmessage(&window, sattunecli::kLinkMessage);
  fnStEchoTest();
  fnStcloseport();
  std::cout << result << std::endl;
  return result == "Success..." ? 0 : 1;
}

const clitool::Registration registration(52, [](CLI::App& app) {
  auto* cmd = app.add_subcommand(
      "echo", "Check that a receiver answers on a serial port: prints \"Success...\" or, after about 5 seconds "
              "without an answer, \"Fail....\"");
  auto port = std::make_shared<int>(1);
  sattunecli::addLinkOptions(*cmd, *port);
  cmd->callback([port] { clitool::setExitCode(echo(*port)); });
});

}  // namespace
