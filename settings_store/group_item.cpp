#include "settings_store/group_item.h"

#include <algorithm>
#include <stdexcept>

#include "settings_store/channel_item.h"
#include "settings_store/satellite_exception.h"
#include "settings_store/satellite_item.h"

namespace settings {

namespace {

// The refusal of a channel of the wrong service type by the TV or Radio group.
// The number of blanks before the colon differs between the two texts.
TSatelliteException wrongServiceType(const char* prefix, const TChannelItem& channel) {
  return TSatelliteException(prefix + channel.Name + "(" + std::to_string(channel.Number()) + ")");
}

}  // namespace

TChannelItem* TGroupItem::GetChannel(int position) const {
  return position >= 0 && position < ChannelCount() ? channels_[size_t(position)] : nullptr;
}

bool TGroupItem::Contains(const TChannelItem* channel) const {
  return std::find(channels_.begin(), channels_.end(), channel) != channels_.end();
}

bool TGroupItem::AppendChannel(TChannelItem* channel, bool checkDuplicates) {
  if (!channel) return false;
  if (checkDuplicates && Contains(channel)) throw TSatelliteException("a channel already exist in the group");
  CheckServiceType(*channel);
  // A channel of another satellite moves that satellite's link here too.
  if (Kind == GroupSatellite && channel->Satellite) channel->Satellite->SatGroup = this;
  channels_.push_back(channel);
  return true;
}

bool TGroupItem::InsertChannel(int position, TChannelItem* channel) {
  if (!channel) return false;
  if (Contains(channel)) throw TSatelliteException("a channel already exist in the group");
  if (position < 0 || position > ChannelCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
  channels_.insert(channels_.begin() + position, channel);
  return true;
}

void TGroupItem::CheckServiceType(const TChannelItem& channel) const {
  if (Kind == GroupTv && channel.ServiceType != 0)
    throw wrongServiceType("this Channel's ServiceType is not a TV   : ", channel);
  if (Kind == GroupRadio && channel.ServiceType != 1)
    throw wrongServiceType("this Channel's ServiceType is not a Radio  : ", channel);
}

void TGroupItem::RemoveChannel(int channelPosition) {
  const TChannelItem* channel = storeChannels_ ? storeChannels_->At(channelPosition) : nullptr;
  if (!channel) return;
  std::erase(channels_, channel);
}

}  // namespace settings
