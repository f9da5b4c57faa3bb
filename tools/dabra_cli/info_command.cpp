// dabra-cli info FILE.bin: the counts and the current position of a database.
#include <iostream>
#include <memory>

#include "common/text.h"
#include "db_engine/database_lists.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"
#include "tools/dabra_cli/database_command.h"

namespace {

// The only option of info: the database path.
struct Options {
  std::string input;
};

// Names the three sort modes 0 to 2; any other value prints "unknown" rather than failing.
const char* sortModeName(int32_t mode) {
  switch (mode) {
    case 0: return "slot order";
    case 1: return "by orbit";
    case 2: return "by name";
    default: return "unknown";
  }
}

// Prints from the engine state left by openDatabase; a failed open has already printed its error
// and the command prints nothing more.
void run(const Options& options) {
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.input)) return;

  // The used counts are the rows of the TV and radio lists; the slot count printed after them is
  // the engine's channel count, used or not.
  const auto tv = vrx::dblists::rows(vrx::dblists::ListKind::Tv).size();
  const auto radio = vrx::dblists::rows(vrx::dblists::ListKind::Radio).size();
  const int32_t sat = vrx::VRX_GetCurrentSatellite();
  const int32_t ch = vrx::VRX_GetCurrentChannel();
  // A database read from standard input has an empty path, shown as the standard input name.
  std::cout << "file: " << (document.path().empty() ? clitool::kStandardInputName : document.path()) << "\n"
            << "satellites: " << vrx::VRX_GetSatelliteCount(0) << "\n"
            << "transponders: " << vrx::VRX_GetTransponderCount() << "\n"
            << "channels: " << tv + radio << " used (" << tv << " TV, " << radio << " radio), "
            << vrx::VRX_GetChannelCount() << " slots\n"
            << "networks: " << vrx::VRX_GetNetworkCount() << "\n"
            << "current satellite: " << sat << " "
            << common::text::terminalText(vrx::dblists::satelliteText(vrx::VRX_GetSatelliteName(sat),
                                                                      uint32_t(vrx::VRX_GetSatelliteOrbit(sat))))
            << "\n"
            << "current channel: ";
  // The || stops at 0xFFFF, so VRX_IsChannelUsed is never asked about that value; it and a slot
  // not in use both print "none".
  if (ch == 0xFFFF || !vrx::VRX_IsChannelUsed(ch)) {
    std::cout << "none\n";
  } else {
    std::cout << ch << " " << common::text::terminalText(vrx::VRX_GetChannelName(ch)) << "\n";
  }
  // The raw mode number is printed next to its name, so an unknown value still shows what the file
  // holds.
  const int32_t mode = vrx::VRX_GetSatSortMode();
  std::cout << "satellite order: " << mode << " (" << sortModeName(mode) << ")\n";
}

const clitool::Registration registration(20, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("info", "Show the counts, the current satellite and channel of a database file");
  cmd->add_option("FILE", options->input, "Database file (.bin)")->required();
  cmd->callback([options] { run(*options); });
});

}  // namespace
