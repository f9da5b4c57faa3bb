// dabra-cli: the channel database editor's file work without its window.
#include "tools/common/cli_registry.h"

int main(int argc, char** argv) {
  CLI::App app{"Receiver channel database files (.bin): create, inspect, reset, import and export; "
               "send to and fetch from a receiver",
               "dabra-cli"};
  return clitool::runTool(app, argc, argv);
}
