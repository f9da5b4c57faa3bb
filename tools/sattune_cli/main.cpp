// sattune-cli: creates and inspects settings files (.tcd) from the shell.
#include "cli_registry.h"

int main(int argc, char** argv) {
  CLI::App app{"Creates and inspects settings files (.tcd) of the settings editor.", "sattune-cli"};
  return clitool::runTool(app, argc, argv);
}
