// dabra-cli json FILE.bin: the whole database as JSON on standard output.
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "common/text.h"
#include "tools/common/cli_registry.h"
#include "tools/dabra_cli/database_command.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_records.h"
#include "db_engine/vrx_state.h"

namespace {

using nlohmann::json;

// Filled by CLI11 through the shared pointer made in the registration lambda; only the input path
// is needed.
struct Options {
  std::string input;
};

// Serves both LNB field sets of a satellite record, so lnb1 and lnb2 come out with the same ten
// keys, each value read raw from the record at the offsets the given set describes.
json lnbSet(const uint8_t* record, const vrx::LnbSetFields& set) {
  using vrx::getField;
  return {{"low", getField(record, set.lowFrequency)},   {"lowFlag", getField(record, set.lowFlag)},
          {"high", getField(record, set.highFrequency)}, {"highFlag", getField(record, set.highFlag)},
          {"a", getField(record, set.settingA)},         {"b", getField(record, set.settingB)},
          {"c", getField(record, set.settingC)},         {"d", getField(record, set.settingD)},
          {"e", getField(record, set.settingE)},         {"f", getField(record, set.settingF)}};
}

// Orbits are tenths of a degree east; 3600 - w keeps a western position w, so
// a value above 3600 is a damaged record, given as it stands and marked.
constexpr uint32_t kOrbitLimit = 3600;

// Reads the slot's record from the engine state, so a database must already be open; names are
// stored as Latin-1 and converted because nlohmann::json's dump rejects bytes that are not valid
// UTF-8.
json satelliteJson(int slot) {
  const uint8_t* r = vrx::state().satellite(slot);
  // Read once so the raw value and the validity flag agree: 192 prints as 192 with orbitValid
  // true, 3605 still prints as 3605 but with orbitValid false.
  const uint32_t orbit = vrx::getField(r, vrx::sat_rec::orbit);
  return {{"slot", slot},
          // The special slot lies outside the satellite count.
          {"special", slot == vrx::kSmatvSlot},
          {"name", common::text::latin1ToUtf8(vrx::getText(r, vrx::sat_rec::name))},
          {"orbit", orbit},
          {"orbitValid", orbit <= kOrbitLimit},
          {"defaultTransponder", vrx::getField(r, vrx::sat_rec::defaultTp)},
          {"valid", vrx::getField(r, vrx::sat_rec::valid) != 0},
          {"hasServices", vrx::getField(r, vrx::sat_rec::hasServices) != 0},
          {"tuner", vrx::getField(r, vrx::sat_rec::tuner)},
          {"lnb1", lnbSet(r, vrx::sat_rec::lnbSet1)},
          {"lnb2", lnbSet(r, vrx::sat_rec::lnbSet2)},
          {"flagG", vrx::getField(r, vrx::sat_rec::flagG)}};
}

// The counted satellites, then the special slot once, even when a count of
// 100 reaches it.
json satellites() {
  // The special slot is skipped inside the loop and added after it, so it appears last and exactly
  // once whatever the count.
  json out = json::array();
  for (int sat = 0; sat < vrx::VRX_GetSatelliteCount(0); ++sat) {
    if (sat != vrx::kSmatvSlot) out.push_back(satelliteJson(sat));
  }
  // Added only when isValidSatelliteSlot accepts it; otherwise the array holds just the counted
  // slots.
  if (vrx::isValidSatelliteSlot(vrx::kSmatvSlot)) out.push_back(satelliteJson(vrx::kSmatvSlot));
  return out;
}

// The current channel, or null when there is none (as `info` says).
json currentChannel() {
  // 0xFFFF is taken as no current channel; a number pointing at an unused slot also gives null, so
  // the JSON never names an empty record as current.
  const int32_t ch = vrx::VRX_GetCurrentChannel();
  if (ch == 0xFFFF || !vrx::VRX_IsChannelUsed(ch)) return nullptr;
  return ch;
}

// Same pattern as currentChannel: a slot the validity check refuses becomes null instead of a
// number.
json currentSatellite() {
  const int32_t sat = vrx::VRX_GetCurrentSatellite();
  if (!vrx::isValidSatelliteSlot(sat)) return nullptr;
  return sat;
}

// Every slot below the count is listed, invalid ones included with valid false, so each entry's
// slot equals its array index; polarisation is "H" for any nonzero field and "V" for zero.
json transponders() {
  json out = json::array();
  for (int tp = 0; tp < vrx::VRX_GetTransponderCount(); ++tp) {
    const uint8_t* r = vrx::state().transponder(tp);
    out.push_back({{"slot", tp},
                   {"valid", vrx::getField(r, vrx::tp_rec::valid) != 0},
                   {"satellite", vrx::getField(r, vrx::tp_rec::satellite)},
                   {"frequency", vrx::getField(r, vrx::tp_rec::frequency)},
                   {"symbolRate", vrx::getField(r, vrx::tp_rec::symbolRate)},
                   {"polarisation", vrx::getField(r, vrx::tp_rec::polarisation) ? "H" : "V"},
                   {"modulation", vrx::getField(r, vrx::tp_rec::modulation)},
                   {"hasServices", vrx::getField(r, vrx::tp_rec::hasServices) != 0}});
  }
  return out;
}

json channels() {
  json out = json::array();
  // Without a channel table no records are read and the array stays empty, while the counts block
  // still reports VRX_GetChannelCount.
  if (!vrx::state().hasChannelTable()) return out;
  for (int ch = 0; ch < vrx::VRX_GetChannelCount(); ++ch) {
    const uint8_t* r = vrx::state().channel(ch);
    namespace f = vrx::ch_rec;
    out.push_back({{"slot", ch},
                   {"name", common::text::latin1ToUtf8(vrx::getText(r, f::name))},
                   {"inUse", vrx::getField(r, f::inUse) != 0},
                   {"tv", vrx::getField(r, f::tv) != 0},
                   {"satellite", vrx::getField(r, f::satellite)},
                   {"transponder", vrx::getField(r, f::transponder)},
                   {"serviceId", vrx::getField(r, f::serviceId)},
                   {"serviceType", vrx::getField(r, f::serviceType)},
                   {"videoPid", vrx::getField(r, f::videoPid)},
                   {"audioPid", vrx::getField(r, f::audioPid)},
                   {"pcrPid", vrx::getField(r, f::pcrPid)},
                   {"casMask", vrx::getField(r, f::casMask)},
                   {"scrambled", vrx::getField(r, f::scrambled) != 0},
                   {"locked", vrx::getField(r, f::locked) != 0},
                   {"skipped", vrx::getField(r, f::skipped) != 0},
                   {"added", vrx::getField(r, f::added) != 0},
                   {"refreshed", vrx::getField(r, f::refreshed) != 0},
                   {"modeMask", vrx::getField(r, f::modeMask)},
                   {"audioFixed", vrx::getField(r, f::audioFixed) != 0},
                   {"network", vrx::getField(r, f::network)},
                   {"favourites", vrx::getField(r, f::favourites)}});
  }
  return out;
}

json networks() {
  json out = json::array();
  // One object per network slot, with the name converted from Latin-1 like the other names.
  for (int net = 0; net < vrx::VRX_GetNetworkCount(); ++net) {
    out.push_back({{"slot", net}, {"name", common::text::latin1ToUtf8(vrx::VRX_GetNetworkName(net))}});
  }
  return out;
}

// kind 1 gives the TV groups and 0 the radio groups, as run passes them; each group's entries are
// taken in order up to the first kEmptyEntry, so entries 5, 9, empty, 7 give [5, 9], and a group
// without the marker lists all kFavouriteEntries.
json favouriteGroups(int kind) {
  json out = json::array();
  for (int group = 0; group < vrx::kGroupsPerKind; ++group) {
    const uint8_t* r = vrx::VRX_GetFavouriteGroup(kind, group);
    json entries = json::array();
    for (int i = 0; i < vrx::kFavouriteEntries; ++i) {
      const uint32_t entry = vrx::getField(r, vrx::fav_rec::entry(i));
      if (entry == vrx::fav_rec::kEmptyEntry) break;
      entries.push_back(entry);
    }
    out.push_back({{"group", group}, {"name", common::text::latin1ToUtf8(vrx::favouriteGroupName(kind, group))}, {"channels", entries}});
  }
  return out;
}

// When openDatabase fails, run returns and nothing is written to standard output; the default json
// type keeps object keys sorted, so the keys come out in alphabetical order, not in the order
// written here.
void run(const Options& options) {
  vrx::DatabaseFile document;
  if (!dabracli::openDatabase(document, options.input)) return;
  const json database = {
      // null when the image came from standard input
      {"file", document.path().empty() ? json(nullptr) : json(common::text::latin1ToUtf8(document.path()))},
      {"counts",
       {{"satellites", vrx::VRX_GetSatelliteCount(0)},
        {"transponders", vrx::VRX_GetTransponderCount()},
        {"channels", vrx::VRX_GetChannelCount()},
        {"networks", vrx::VRX_GetNetworkCount()}}},
      {"currentSatellite", currentSatellite()},
      {"currentChannel", currentChannel()},
      {"satelliteOrder", vrx::VRX_GetSatSortMode()},
      {"satellites", satellites()},
      {"transponders", transponders()},
      {"channels", channels()},
      {"networks", networks()},
      {"favourites", {{"tv", favouriteGroups(1)}, {"radio", favouriteGroups(0)}}},
  };
  // Two-space indentation, plus a final newline so the output ends as a complete line.
  std::cout << database.dump(2) << "\n";
}

// The options sit in a shared_ptr captured by the callback because CLI11 writes into them after
// this lambda has returned.
const clitool::Registration registration(50, [](CLI::App& app) {
  auto options = std::make_shared<Options>();
  auto* cmd = app.add_subcommand("json", "Print the whole database of a file as JSON");
  cmd->add_option("FILE", options->input, "Database file (.bin)")->required();
  cmd->callback([options] { run(*options); });
});

}  // namespace
