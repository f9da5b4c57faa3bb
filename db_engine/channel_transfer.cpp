/*
 * Bridges the engine's slot accessors and the clipboard Channel form. channelOfSlot reads a
 * channel together with its satellite and transponder fields. addChannels goes the other way:
 * findOrAddPlace for the satellite and transponder, a duplicate check through hasService,
 * VRX_AddChannel, then an optional move to the requested position.
 */
#include "db_engine/channel_transfer.h"

#include "db_engine/default_tables.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"

namespace vrx::transfer {

namespace {

constexpr int32_t kModeMaskTv = 1;

// Returns the first satellite whose name compares equal, or -1 when none does.
int32_t satelliteNamed(const char* name) {
  for (int32_t sat = 0; sat < VRX_GetSatelliteCount(0); ++sat)
    if (VRX_GetSatelliteName(sat) == name) return sat;
  return -1;
}

// Scans every slot; unused slots are ignored.
bool hasService(int32_t tp, int32_t serviceId) {
  for (int32_t ch = 0; ch < VRX_GetChannelCount(); ++ch) {
    if (VRX_IsChannelUsed(ch) && VRX_GetChannelTransponder(ch) == tp && VRX_GetChannelServiceId(ch) == serviceId)
      return true;
  }
  return false;
}

}  // namespace

std::optional<Place> findOrAddPlace(std::optional<int32_t> orbit, const char* satelliteName, uint32_t frequency,
                                    int32_t polarisation, int32_t symbolRate) {
  // With an orbit, the name search is skipped and VRX_FindOrAddSatellite decides. Without one, the
  // first satellite of that name is taken, or a new one is added with orbit 0.
  int32_t sat = orbit ? -1 : satelliteNamed(satelliteName);
  if (sat < 0) sat = VRX_FindOrAddSatellite(orbit.value_or(0), satelliteName);
  if (sat < 0) return std::nullopt;
  const int32_t tp = VRX_MatchOrInsertTransponder({sat, frequency, polarisation, symbolRate, 0});
  if (tp < 0) return std::nullopt;
  return Place{sat, tp};
}

common::channels::Channel channelOfSlot(int32_t ch) {
  common::channels::Channel c;
  const int32_t sat = VRX_GetChannelSatellite(ch);
  const int32_t tp = VRX_GetChannelTransponder(ch);
  c.name = VRX_GetChannelName(ch);
  c.satelliteName = VRX_GetSatelliteName(sat);
  c.orbit = VRX_GetSatelliteOrbit(sat);
  c.frequency = int32_t(VRX_GetTransponderFreq(tp));
  c.horizontal = VRX_GetTransponderPolar(tp) == 1;
  c.symbolRate = VRX_GetTransponderSymbolRate(tp);
  c.serviceId = VRX_GetChannelServiceId(ch);
  VRX_GetChannelPids(ch, &c.videoPid, &c.audioPid, &c.pcrPid);
  c.tv = VRX_IsTvChannel(ch) != 0;
  c.locked = VRX_IsChannelLocked(ch) != 0;
  c.scrambled = VRX_IsChannelScrambled(ch) != 0;
  c.casMask = uint16_t(VRX_GetChannelCas(ch));
  c.network = VRX_GetNetworkName(VRX_GetChannelNetwork(ch));
  return c;
}

AddOutcome addChannels(const std::vector<common::channels::Channel>& channels, int32_t before) {
  AddOutcome out;
  for (const common::channels::Channel& c : channels) {
    const std::optional<Place> place =
        findOrAddPlace(c.orbit, c.satelliteName.c_str(), uint32_t(c.frequency), c.horizontal ? 1 : 0, c.symbolRate);
    if (!place) {
      ++out.count.refused;
      continue;
    }
    // A duplicate service on the transponder is counted as skipped, which is kept apart from
    // refusals by a full table.
    if (hasService(place->transponder, c.serviceId)) {
      ++out.count.skipped;
      continue;
    }
    const std::string network = c.network.value_or(defaults::kDefaultNetworkName);
    const int32_t added = VRX_AddChannel(place->satellite, place->transponder, c.name.c_str(), c.videoPid, c.audioPid,
                                         c.pcrPid, c.tv ? 1 : 0, c.serviceId, c.scrambled ? 1 : 0,
                                         c.casMask.value_or(0), network.c_str(), kModeMaskTv);
    if (added < 0) {
      ++out.count.refused;
      continue;
    }
    int32_t ch = VRX_GetLastChannel();
    VRX_SetChannelLock(ch, c.locked ? 1 : 0);
    // The new channel moves only when `before` lies below its slot. `before` then advances, so the
    // batch stays together in order. For example, with before=5, the channel added at 40 goes to 5
    // and the next one added goes to 6. If a move fails, the channel keeps its slot and `before`
    // stays unchanged.
    if (before >= 0 && before < ch && VRX_MoveChannel(ch, before) == 0) ch = before++;
    ++out.count.added;
    out.addedSlots.push_back(ch);
  }
  return out;
}

}  // namespace vrx::transfer
