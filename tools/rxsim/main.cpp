// rxsim: stands in for the receiver at the far end of a serial cable, so the
// suite can be tried and tested without hardware.
#include "tools/common/cli_registry.h"

int main(int argc, char** argv) {
  CLI::App app{"Simulated receiver on a pseudo-terminal (or a given device).", "rxsim"};
  return clitool::runTool(app, argc, argv);
}
