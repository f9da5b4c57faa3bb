/*
 * Turns one channel item into the Details view's cell texts, the numbers those cells sort by, and
 * the fields the channel filter matches. Each function reads the item and its transponder and
 * satellite directly; a channel without a transponder gives empty satellite and transponder texts,
 * a transponder sort number of 0, and leaves the filter frequency at the fields' default.
 */
#include "settings_store/channel_columns.h"

#include "settings_store/channel_item.h"
#include "settings_store/display_tables.h"
#include "settings_store/satellite_item.h"
#include "settings_store/transponder_item.h"

namespace settings {

namespace {

// Off shows as an empty cell, not as No.
const char* yes(bool on) { return on ? "Yes" : ""; }

}  // namespace

std::string ChannelColumnText(const TChannelItem& channel, ChannelColumn column) {
  const TTransponderItem* transponder = channel.Transponder;
  switch (column) {
    case ChannelColumn::Name:
      return channel.Name;
    case ChannelColumn::Satellite:
      return transponder && transponder->Satellite ? transponder->Satellite->Name : std::string();
    case ChannelColumn::Transponder:
      if (!transponder) return {};
      // Polarisation 1 reads H and any other value V, e.g. 11778, 0, 27500 gives "11778 V 27500".
      return std::to_string(transponder->Frequency) + (transponder->Polarization == 1 ? " H " : " V ") +
             std::to_string(transponder->SymbolRate);
    case ChannelColumn::ServiceId:
      return std::to_string(channel.ServiceId);
    case ChannelColumn::VideoPid:
      return std::to_string(channel.VideoPid);
    case ChannelColumn::AudioPid:
      return std::to_string(channel.AudioPid);
    case ChannelColumn::PcrPid:
      return std::to_string(channel.PcrPid);
    case ChannelColumn::PmtPid:
      return std::to_string(channel.PmtPid);
    case ChannelColumn::ServiceType:
      return std::string(DisplayName(ServiceTypeNames, channel.ServiceType));
    case ChannelColumn::Locked:
      return yes(channel.Locked != 0);
    case ChannelColumn::Encrypted:
      return yes(channel.Encrypted != 0);
  }
  // Reached only for a value outside the enumerators.
  return {};
}

std::optional<int64_t> ChannelColumnNumber(const TChannelItem& channel, ChannelColumn column) {
  const TTransponderItem* transponder = channel.Transponder;
  switch (column) {
    case ChannelColumn::Transponder:
      // Frequency, then polarisation, then symbol rate.
      if (!transponder) return 0;
      // Frequency times two plus the H bit, shifted by a million, plus the symbol rate: 11778 H
      // 27500 gives (23556 + 1) * 1000000 + 27500 = 23557027500, so V sorts before H at one
      // frequency.
      return (int64_t(transponder->Frequency) * 2 + (transponder->Polarization == 1)) * 1000000 +
             transponder->SymbolRate % 1000000;
    case ChannelColumn::ServiceId:
      return channel.ServiceId;
    case ChannelColumn::VideoPid:
      return channel.VideoPid;
    case ChannelColumn::AudioPid:
      return channel.AudioPid;
    case ChannelColumn::PcrPid:
      return channel.PcrPid;
    case ChannelColumn::PmtPid:
      return channel.PmtPid;
    case ChannelColumn::ServiceType:
      return channel.ServiceType;
    case ChannelColumn::Locked:
      return channel.Locked != 0;
    case ChannelColumn::Encrypted:
      return channel.Encrypted != 0;
    // Name and Satellite have no number.
    default:
      return std::nullopt;
  }
}

common::filter::ChannelFields ChannelFilterFields(const TChannelItem& channel) {
  common::filter::ChannelFields fields;
  fields.name = channel.Name;
  fields.serviceId = uint32_t(channel.ServiceId);
  if (channel.Transponder) fields.frequency = uint32_t(channel.Transponder->Frequency);
  return fields;
}

}  // namespace settings
