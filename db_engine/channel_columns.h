// What the channel lists' Details view shows of a channel, read from the
// engine on every call: a column's text, the number it sorts by, and the
// numbers a filter compares a typed number with. The rows stay slots; the
// receiver's number of a row is its place in its list, which the window
// knows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vrx::dblists {

enum class ChannelColumn {
  Name,
  Satellite,
  Frequency,  // MHz and polarisation, "11778 V"
  SymbolRate,
  ServiceId,
  VideoPid,
  AudioPid,
  Cas,  // the names of the channel's CA systems
  Network,
  Locked,
  Skipped,
  Scrambled,
};
inline constexpr int kChannelColumnCount = 12;

std::string channelColumnText(int32_t ch, ChannelColumn column);
// The number a column sorts by; none for the columns of names.
std::optional<int64_t> channelColumnNumber(int32_t ch, ChannelColumn column);

// The frequency as the lists show it: MHz of the channel's transponder.
uint32_t channelFrequencyMhz(int32_t ch);

}  // namespace vrx::dblists
