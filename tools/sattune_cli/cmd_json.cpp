// sattune-cli json FILE.tcd: the whole store as JSON, keys in camelCase.
// References between items are positions from 0, as in the file. Names are 8-bit texts; they are
// given as Latin-1 converted to UTF-8.
#include <iostream>
#include <nlohmann/json.hpp>

#include "common/text.h"
#include "tools/common/cli_registry.h"
#include "settings_store/item_positions.h"
#include "tools/sattune_cli/settings_loading.h"

namespace {

using namespace settings;
using nlohmann::ordered_json;

// Positions of every item, found once for the whole output.
struct Positions {
  // Each ItemPositions is built from the store's list, so Of maps an item pointer to its index in
  // that list. Building all four once avoids a search per reference.
  explicit Positions(const TSatelliteStore& store)
      : satellites(store.Satellites()), transponders(store.Transponders()), channels(store.Channels()),
        groups(store.Groups()) {}
  ItemPositions<TSatelliteItem> satellites;
  ItemPositions<TTransponderItem> transponders;
  ItemPositions<TChannelItem> channels;
  ItemPositions<TGroupItem> groups;
};

ordered_json satelliteJson(const TSatelliteItem& sat, const Positions& at) {
  ordered_json transponders = ordered_json::array();
  for (const TTransponderItem* tp : sat.Transponders()) transponders.push_back(at.transponders.Of(tp));
  // A satellite without a group gets JSON null instead of a position, so 0 still means the first
  // group.
  return {{"name", common::text::latin1ToUtf8(sat.Name)},
          {"useFlag", sat.UseFlag},
          {"lnbType", sat.LnbType},
          {"motorMode", sat.MotorMode},
          {"tone22k", sat.Tone22k},
          {"diseqcPort", sat.DiseqcPort},
          {"motorPosition", sat.MotorPosition},
          {"lnbFreqHigh", sat.LnbFreqHigh},
          {"lnbFreqLow", sat.LnbFreqLow},
          {"longitude", sat.Longitude},
          {"eastWest", sat.EastWest},
          {"satGroup", sat.SatGroup ? ordered_json(at.groups.Of(sat.SatGroup)) : ordered_json(nullptr)},
          {"transponders", transponders}};
}

// The back reference to the satellite is its position in the store's satellite list.
ordered_json transponderJson(const TTransponderItem& tp, const Positions& at) {
  return {{"satellite", at.satellites.Of(tp.Satellite)},
          {"polarization", tp.Polarization},
          {"fec", tp.Fec},
          {"frequency", tp.Frequency},
          {"symbolRate", tp.SymbolRate}};
}

// Channels are written in store.Channels() order, which is also the order the positions were taken
// from, so "position" equals the array index. It is still written so that each object can be read
// on its own.
ordered_json channelJson(const TChannelItem& ch, const Positions& at) {
  return {{"position", at.channels.Of(&ch)},
          {"transponder", at.transponders.Of(ch.Transponder)},
          {"name", common::text::latin1ToUtf8(ch.Name)},
          {"serviceId", ch.ServiceId},
          {"videoPid", ch.VideoPid},
          {"audioPid", ch.AudioPid},
          {"pcrPid", ch.PcrPid},
          {"pmtPid", ch.PmtPid},
          {"ageLimit", ch.AgeLimit},
          {"serviceType", ch.ServiceType},
          {"locked", ch.Locked},
          {"encrypted", ch.Encrypted},
          {"reservedByte", ch.ReservedByte}};
}

// The group's channels are listed as positions in the group's own order, which need not be the
// file's channel order.
ordered_json groupJson(const TGroupItem& group, const Positions& at) {
  ordered_json channels = ordered_json::array();
  for (const TChannelItem* ch : group.Channels()) channels.push_back(at.channels.Of(ch));
  return {{"name", common::text::latin1ToUtf8(group.Name)}, {"kind", group.Kind}, {"channels", channels}};
}

// The Positions must exist before any item is converted, because items refer forward as well as
// back: a satellite names its transponders and its group, which come later in the output.
ordered_json storeJson(const TSatelliteStore& store) {
  ordered_json sats = ordered_json::array(), tps = ordered_json::array(), chs = ordered_json::array(),
               groups = ordered_json::array();
  const Positions at(store);
  for (const auto& sat : store.Satellites()) sats.push_back(satelliteJson(*sat, at));
  for (const auto& tp : store.Transponders()) tps.push_back(transponderJson(*tp, at));
  for (const auto& ch : store.Channels()) chs.push_back(channelJson(*ch, at));
  for (const auto& group : store.Groups()) groups.push_back(groupJson(*group, at));
  // ordered_json keeps insertion order, so the header is printed first and the lists follow in the
  // store's order.
  return {{"header", store.Header}, {"satellites", sats}, {"transponders", tps}, {"channels", chs}, {"groups", groups}};
}

const clitool::Registration registration(30, [](CLI::App& app) {
  auto* cmd =
      app.add_subcommand("json", "Print the whole content of a settings file as JSON (positions from 0 as references)");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "settings file (.tcd); - reads standard input")->required();
  cmd->callback([file] {
    TSatelliteStore store;
    const auto outcome = sattunecli::loadSettings(*file, store);
    if (outcome == sattunecli::LoadOutcome::Unreadable) {
      clitool::setExitCode(1);
      return;
    }
    // The JSON is printed even for an incomplete or damaged load, with two-space indentation; only
    // the exit code marks the loss.
    std::cout << storeJson(store).dump(2) << "\n";
    clitool::setExitCode(outcome == sattunecli::LoadOutcome::Complete ? 0 : 1);
  });
});

}  // namespace
