/*
 * Converts between store channels and the clipboard's transfer form. Reading follows each channel
 * to its transponder and satellite. The store's longitude plus east/west flag becomes one orbit
 * counted in tenths of a degree east, and MHz becomes kHz. Adding finds or creates the satellite,
 * then the transponder, skips a service id that transponder already has, and otherwise appends a
 * channel and files it into groups. A satellite or transponder created before a later refusal
 * stays in the store.
 */
#include "settings_store/channel_transfer.h"

#include <algorithm>
#include <cstdint>

#include "settings_store/satellite_store.h"

namespace settings {

namespace {

// The store keeps a longitude of 0..1800 with an east/west flag; the
// transfer form counts tenths of a degree east all round.
constexpr int32_t kFullCircle = 3600;

// Longitude 0 or anything outside 1..3599 gives no orbit. For example, 192 east gives 192, and 300
// west gives 3300.
std::optional<int32_t> OrbitOf(const TSatelliteItem& satellite) {
  if (satellite.Longitude <= 0 || satellite.Longitude >= kFullCircle) return std::nullopt;
  return satellite.EastWest ? satellite.Longitude : kFullCircle - satellite.Longitude;
}

void SetOrbit(TSatelliteItem& satellite, int32_t orbit) {
  // Orbits up to 1800 count as east. For example, 3300 becomes longitude 300 with the flag 0
  // (west), and OrbitOf maps that back to 3300.
  const bool east = orbit <= kFullCircle / 2;
  satellite.Longitude = east ? orbit : kFullCircle - orbit;
  satellite.EastWest = east ? 1 : 0;
}

TSatelliteItem* FindOrAddSatellite(TSatelliteStore& store, const common::channels::Channel& c) {
  // Satellites without an orbit give nullopt, so they never match here and can only be found by
  // name.
  if (c.orbit) {
    for (const auto& satellite : store.Satellites())
      if (OrbitOf(*satellite) == c.orbit) return satellite.get();
  }
  // A satellite found by name keeps its own longitude, even when the pasted orbit differs.
  if (TSatelliteItem* named = store.FindSatellite(c.satelliteName)) return named;
  TSatelliteItem* made = store.AddSatellite(c.satelliteName);
  if (c.orbit) SetOrbit(*made, *c.orbit);
  return made;
}

TTransponderItem* FindOrAddTransponder(TSatelliteStore& store, TSatelliteItem& satellite,
                                       const common::channels::Channel& c) {
  // The store counts whole MHz.
  const int32_t frequency = (c.frequency + 500) / 1000;
  const int32_t polarization = c.horizontal ? 1 : 0;
  for (TTransponderItem* tp : satellite.Transponders())
    if (tp->Frequency == frequency && tp->Polarization == polarization) return tp;
  // A new transponder takes only frequency, polarisation and symbol rate from the paste. An
  // existing one keeps its own symbol rate.
  TTransponderItem* made = store.AddTransponder(&satellite);
  made->Frequency = frequency;
  made->Polarization = polarization;
  made->SymbolRate = c.symbolRate;
  return made;
}

// Searches the whole store, matching on the transponder item itself, not on its frequency.
TChannelItem* ChannelWithService(const TSatelliteStore& store, const TTransponderItem* tp, int32_t serviceId) {
  for (const auto& channel : store.Channels())
    if (channel->Transponder == tp && channel->ServiceId == serviceId) return channel.get();
  return nullptr;
}

}  // namespace

common::channels::Channel ChannelForTransfer(const TChannelItem& channel) {
  common::channels::Channel c;
  const TTransponderItem& tp = *channel.Transponder;
  c.name = channel.Name;
  c.satelliteName = tp.Satellite->Name;
  c.orbit = OrbitOf(*tp.Satellite);
  // A file may hold any number of MHz; no kHz beyond the form's range.
  c.frequency = int32_t(std::clamp<int64_t>(int64_t(tp.Frequency) * 1000, INT32_MIN, INT32_MAX));
  c.horizontal = tp.Polarization == 1;
  c.symbolRate = tp.SymbolRate;
  c.serviceId = channel.ServiceId;
  c.videoPid = channel.VideoPid;
  c.audioPid = channel.AudioPid;
  c.pcrPid = channel.PcrPid;
  // Only ServiceType 0 counts as TV; any other value transfers as radio.
  c.tv = channel.ServiceType == 0;
  c.locked = channel.Locked != 0;
  c.scrambled = channel.Encrypted != 0;
  return c;
}

ChannelPaste AddTransferredChannels(TSatelliteStore& store, const std::vector<common::channels::Channel>& channels) {
  ChannelPaste out;
  for (const common::channels::Channel& c : channels) {
    try {
      TSatelliteItem* satellite = FindOrAddSatellite(store, c);
      TTransponderItem* tp = FindOrAddTransponder(store, *satellite, c);
      // The duplicate is still reported in `channels`, so callers can act on the channel already
      // present.
      if (TChannelItem* existing = ChannelWithService(store, tp, c.serviceId)) {
        ++out.count.skipped;
        out.channels.push_back(existing);
        continue;
      }
      TChannelItem* channel = store.AddChannel(c.name, tp);
      channel->ServiceId = c.serviceId;
      channel->VideoPid = c.videoPid;
      channel->AudioPid = c.audioPid;
      channel->PcrPid = c.pcrPid;
      channel->ServiceType = c.tv ? 0 : 1;
      channel->Locked = c.locked ? 1 : 0;
      channel->Encrypted = c.scrambled ? 1 : 0;
      store.AddChannelToGroups(channel);
      ++out.count.added;
      out.channels.push_back(channel);
    } catch (const TSatelliteException&) {
      ++out.count.refused;
    }
  }
  return out;
}

}  // namespace settings
