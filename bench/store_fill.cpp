/*
 * Fills a settings store to a share of each limit and counts its records. Satellites come first,
 * then transponders dealt round-robin over them, then channels spread over the transponders and
 * shared between groups 1 and 2, then user groups up to the group limit.
 */
#include "bench/store_fill.h"

#include <string>

namespace benchsupport {

using settings::TSatelliteStore;

void FillStore(TSatelliteStore& store, int percent) {
  store.Clear();
  const int sats = TSatelliteStore::MaxSatellites * percent / 100;
  const int tps = TSatelliteStore::MaxTransponders * percent / 100;
  const int chs = TSatelliteStore::MaxChannels * percent / 100;
  for (int s = 0; s < sats; ++s) store.AddSatellite("Satellite " + std::to_string(1000 + s));
  for (int t = 0; t < tps; ++t) {
    auto* tp = store.AddTransponder(store.GetSatellite(t % sats));
    tp->Frequency = 10700 + t % 2000;
    tp->SymbolRate = 27500;
  }
  for (int c = 0; c < chs; ++c) {
    // The stride of 13 spreads the channels: channel 1 goes to transponder 13, channel 2 to
    // transponder 26, wrapping at tps.
    auto* ch = store.AddChannel("Channel " + std::to_string(100000 + c), store.GetTransponder(c * 13 % tps));
    ch->ServiceType = uint8_t(c % 2);
    ch->VideoPid = c;
    // Even channels join group 1 and odd ones group 2.
    store.GetGroup(1 + c % 2)->AppendChannel(ch, false);
  }
  for (int g = store.GroupCount(); g < TSatelliteStore::MaxGroups; ++g) {
    auto* group = store.AddGroup("Group " + std::to_string(g), settings::GroupUser);
    // Group g takes channels g, g+13, g+26 and so on.
    for (int c = g; c < chs; c += 13) group->AppendChannel(store.GetChannel(c), false);
  }
}

int64_t RecordCount(const TSatelliteStore& store) {
  int64_t n = store.SatelliteCount() + store.TransponderCount() + store.ChannelCount();
  // Each group counts once for itself and once per member.
  for (const auto& group : store.Groups()) n += 1 + group->ChannelCount();
  return n;
}

}  // namespace benchsupport
