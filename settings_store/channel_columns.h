// What the settings editor's Details view shows of a channel, read from the
// store's item on every call: a column's text, and the number it sorts by.
// The number column is the channel's place in the store, which the window
// knows from its row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/channel_filter.h"

namespace settings {

class TChannelItem;

enum class ChannelColumn {
  Name,
  Satellite,
  Transponder,  // "12345 H 27500": MHz, polarisation, symbol rate
  ServiceId,
  VideoPid,
  AudioPid,
  PcrPid,
  PmtPid,
  ServiceType,  // TV or Radio
  Locked,
  Encrypted,
};
inline constexpr int kChannelColumnCount = 11;

std::string ChannelColumnText(const TChannelItem& channel, ChannelColumn column);
// The number a column sorts by; none for the columns of names.
std::optional<int64_t> ChannelColumnNumber(const TChannelItem& channel, ChannelColumn column);

// What the filter box compares with a channel: its name, service id and
// transponder frequency (MHz).
common::filter::ChannelFields ChannelFilterFields(const TChannelItem& channel);

}  // namespace settings
