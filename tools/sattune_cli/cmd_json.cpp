// sattune-cli json FILE.tcd: the whole store as JSON. References between
// items are positions, as in the file. Names are 8-bit texts; they are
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
  return {{"Name", common::text::latin1ToUtf8(sat.Name)},
          {"UseFlag", sat.UseFlag},
          {"LnbType", sat.LnbType},
          {"MotorMode", sat.MotorMode},
          {"Tone22k", sat.Tone22k},
          {"DiseqcPort", sat.DiseqcPort},
          {"MotorPosition", sat.MotorPosition},
          {"LnbFreqHigh", sat.LnbFreqHigh},
          {"LnbFreqLow", sat.LnbFreqLow},
          {"Longitude", sat.Longitude},
          {"EastWest", sat.EastWest},
          {"SatGroup", sat.SatGroup ? ordered_json(at.groups.Of(sat.SatGroup)) : ordered_json(nullptr)},
          {"Transponders", transponders}};
}

ordered_json transponderJson(const TTransponderItem& tp, const Positions& at) {
  return {{"Satellite", at.satellites.Of(tp.Satellite)},
          {"Polarization", tp.Polarization},
          {"Fec", tp.Fec},
          {"Frequency", tp.Frequency},
          {"SymbolRate", tp.SymbolRate}};
}

ordered_json channelJson(const TChannelItem& ch, const Positions& at) {
  return {{"Number", at.channels.Of(&ch) + 1},
          {"Transponder", at.transponders.Of(ch.Transponder)},
          {"Name", common::text::latin1ToUtf8(ch.Name)},
          {"ServiceId", ch.ServiceId},
          {"VideoPid", ch.VideoPid},
          {"AudioPid", ch.AudioPid},
          {"PcrPid", ch.PcrPid},
          {"PmtPid", ch.PmtPid},
          {"AgeLimit", ch.AgeLimit},
          {"ServiceType", ch.ServiceType},
          {"Locked", ch.Locked},
          {"Encrypted", ch.Encrypted},
          {"ReservedByte", ch.ReservedByte}};
}

ordered_json groupJson(const TGroupItem& group, const Positions& at) {
  ordered_json channels = ordered_json::array();
  for (const TChannelItem* ch : group.Channels()) channels.push_back(at.channels.Of(ch));
  return {{"Name", common::text::latin1ToUtf8(group.Name)}, {"Kind", group.Kind}, {"Channels", channels}};
}

ordered_json storeJson(const TSatelliteStore& store) {
  ordered_json sats = ordered_json::array(), tps = ordered_json::array(), chs = ordered_json::array(),
               groups = ordered_json::array();
  const Positions at(store);
  for (const auto& sat : store.Satellites()) sats.push_back(satelliteJson(*sat, at));
  for (const auto& tp : store.Transponders()) tps.push_back(transponderJson(*tp, at));
  for (const auto& ch : store.Channels()) chs.push_back(channelJson(*ch, at));
  for (const auto& group : store.Groups()) groups.push_back(groupJson(*group, at));
  return {{"Header", store.Header},
          {"Satellites", sats},
          {"Transponders", tps},
          {"Channels", chs},
          {"Groups", groups}};
}

const clitool::Registration registration(30, [](CLI::App& app) {
  auto* cmd = app.add_subcommand("json", "Print the whole content of a settings file as JSON (positions as references)");
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "settings file (.tcd)")->required();
  cmd->callback([file] {
    TSatelliteStore store;
    const auto outcome = sattunecli::loadSettings(*file, store);
    if (outcome == sattunecli::LoadOutcome::Unreadable) {
      clitool::setExitCode(1);
      return;
    }
    std::cout << storeJson(store).dump(2) << "\n";
    clitool::setExitCode(outcome == sattunecli::LoadOutcome::Complete ? 0 : 1);
  });
});

}  // namespace
