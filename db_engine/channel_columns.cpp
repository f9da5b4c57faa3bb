/*
 * Answers the Details columns of a channel slot by asking the engine on each call, so the text and
 * the sort number always match the current database. The private helpers split off the parts that
 * several columns share: the PID text, the PID read, the three yes/no flags and the joined CA
 * system names. channelColumnText gives the display text and channelColumnNumber the number a
 * column sorts by. The frequency in MHz is shared by both and is exported for other users.
 */
#include "db_engine/channel_columns.h"

#include "db_engine/default_tables.h"
#include "db_engine/vrx_edit.h"

namespace vrx::dblists {

namespace {

// kNoPid means the channel has no such PID; it shows as "-".
std::string pidText(int32_t pid) { return pid == kNoPid ? "-" : std::to_string(pid); }

// Reads the video and audio PIDs in one engine call and passes null for the third output, which is
// not needed here. Both stay kNoPid if the engine leaves them unset.
int32_t pid(int32_t ch, ChannelColumn column) {
  int32_t video = kNoPid, audio = kNoPid;
  VRX_GetChannelPids(ch, &video, &audio, nullptr);
  return column == ChannelColumn::VideoPid ? video : audio;
}

// The default branch serves Scrambled, so any column other than Locked or Skipped reads the
// scrambled flag.
bool flag(int32_t ch, ChannelColumn column) {
  switch (column) {
    case ChannelColumn::Locked:
      return VRX_IsChannelLocked(ch) != 0;
    case ChannelColumn::Skipped:
      return VRX_IsChannelSkipped(ch) != 0;
    default:
      return VRX_IsChannelScrambled(ch) != 0;
  }
}

// Joins with ", " the name of every CA system whose bit is set in the channel's mask, in the order
// of the defaults table. A mask with no known bit gives an empty string.
std::string casNames(int32_t ch) {
  const int32_t mask = VRX_GetChannelCas(ch);
  std::string names;
  for (const auto& system : defaults::kCasSystems) {
    if ((mask & system.bit) == 0) continue;
    if (!names.empty()) names += ", ";
    names += system.name;
  }
  return names;
}

}  // namespace

// The engine's transponder frequency divided by 1000 with truncation, e.g. 12100000 becomes 12100.
uint32_t channelFrequencyMhz(int32_t ch) { return VRX_GetTransponderFreq(VRX_GetChannelTransponder(ch)) / 1000; }

std::string channelColumnText(int32_t ch, ChannelColumn column) {
  switch (column) {
    case ChannelColumn::Name:
      return VRX_GetChannelName(ch);
    case ChannelColumn::Satellite:
      return VRX_GetSatelliteName(VRX_GetChannelSatellite(ch));
    case ChannelColumn::Frequency:
      // Polarisation value 1 is shown as H and every other value as V.
      return std::to_string(channelFrequencyMhz(ch)) +
             (VRX_GetTransponderPolar(VRX_GetChannelTransponder(ch)) == 1 ? " H" : " V");
    case ChannelColumn::SymbolRate:
      return std::to_string(VRX_GetTransponderSymbolRate(VRX_GetChannelTransponder(ch)));
    case ChannelColumn::ServiceId:
      return std::to_string(VRX_GetChannelServiceId(ch));
    case ChannelColumn::VideoPid:
    case ChannelColumn::AudioPid:
      return pidText(pid(ch, column));
    case ChannelColumn::Cas:
      return casNames(ch);
    case ChannelColumn::Network:
      return VRX_GetNetworkName(VRX_GetChannelNetwork(ch));
    case ChannelColumn::Locked:
    case ChannelColumn::Skipped:
    case ChannelColumn::Scrambled:
      return flag(ch, column) ? "Yes" : "";
  }
  // Reached only for a value outside the enumerators handled by the switch.
  return "";
}

std::optional<int64_t> channelColumnNumber(int32_t ch, ChannelColumn column) {
  switch (column) {
    case ChannelColumn::Frequency:
      // Polarisation breaks the tie between the two halves of a frequency.
      return int64_t(channelFrequencyMhz(ch)) * 2 + (VRX_GetTransponderPolar(VRX_GetChannelTransponder(ch)) == 1);
    case ChannelColumn::SymbolRate:
      return VRX_GetTransponderSymbolRate(VRX_GetChannelTransponder(ch));
    case ChannelColumn::ServiceId:
      return VRX_GetChannelServiceId(ch);
    case ChannelColumn::VideoPid:
    case ChannelColumn::AudioPid:
      // A missing PID sorts by the numeric value of kNoPid.
      return pid(ch, column);
    case ChannelColumn::Locked:
    case ChannelColumn::Skipped:
    case ChannelColumn::Scrambled:
      return flag(ch, column) ? 1 : 0;
    // Name, Satellite, Cas and Network have no number; their rows sort by text.
    default:
      return std::nullopt;
  }
}

}  // namespace vrx::dblists
