// sattune-cli: creates and inspects settings files (.tcd) from the shell and
// sends them to or fetches them from a receiver through the link library.
#include "tools/common/cli_registry.h"

int main(int argc, char** argv) {
  CLI::App app{"Creates and inspects settings files (.tcd) of the settings editor, and moves them to and from "
               "a receiver.",
               "sattune-cli"};
  return clitool::runTool(app, argc, argv);
}
