// dabra-cli info FILE.bin: the counts and the current position of a database.
#include <iostream>
#include <memory>

#include "cli_registry.h"
#include "database_command.h"
#include "database_lists.h"
#include "vrx_database.h"
#include "vrx_edit.h"

namespace {

struct Options {
  std::string input;
};

const char* sortModeName(int32_t mode) {
  switch (mode) {
    case 0: return "slot order";
    case 1: return "by orbit";
    case 2: return "by name";
    default: return "unknown";
  }
}

void run(const Options& options) {
  DatabaseFile document;
  if (!dabracli::openDatabase(document, options.input)) return;

  const auto tv = dblists::rows(dblists::ListKind::Tv).size();
  const auto radio = dblists::rows(dblists::ListKind::Radio).size();
  const int32_t sat = VRX_GetCurrentSatellite();
  const int32_t ch = VRX_GetCurrentChannel();
  std::cout << "file: " << document.path() << "\n"
            << "satellites: " << VRX_GetSatelliteCount(0) << "\n"
            << "transponders: " << VRX_GetTransponderCount() << "\n"
            << "channels: " << tv + radio << " used (" << tv << " TV, " << radio << " radio), "
            << VRX_GetChannelCount() << " slots\n"
            << "networks: " << VRX_GetNetworkCount() << "\n"
            << "current satellite: " << sat << " "
            << dblists::satelliteText(VRX_GetSatelliteName(sat), uint32_t(VRX_GetSatelliteOrbit(sat))) << "\n"
            << "current channel: ";
  if (ch == 0xFFFF || !VRX_IsChannelUsed(ch)) {
    std::cout << "none\n";
  } else {
    std::cout << ch << " " << VRX_GetChannelName(ch) << "\n";
  }
  const int32_t mode = VRX_GetSatSortMode();
  std::cout << "satellite order: " << mode << " (" << sortModeName(mode) << ")\n";
}

const clitool::Registration registration(20, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("info", "Show the counts, the current satellite and channel of a database file");
  cmd->add_option("FILE", options->input, "Database file (.bin)")->required();
  cmd->callback([options] { run(*options); });
});

}  // namespace
