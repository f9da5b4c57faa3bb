// dabra-cli ports [--json]: the serial devices, with the COM number each
// stands for, as sattune-cli lists them.
#include "tools/common/cli_registry.h"
#include "tools/common/port_option.h"

namespace {

const clitool::Registration registration(95, [](CLI::App& app) { clitool::addPortsCommand(app); });

}  // namespace
