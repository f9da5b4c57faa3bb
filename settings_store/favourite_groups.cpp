/*
 * Carries out the favourites commands on a store's groups: adding channels to a group, reordering
 * them inside it, taking them out, renaming groups and keeping TV and Radio in step with a
 * channel's service type. Adding and moving go one channel at a time through TGroupItem's insert,
 * append and remove calls. A TSatelliteException has its text recorded in the returned GroupEdit
 * and ends the loop, so channels handled before it stay where they went.
 */
#include "settings_store/favourite_groups.h"

#include <algorithm>

#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/satellite_store.h"

namespace settings {

namespace {

// Linear scan of the group's list, -1 when absent; it has to be recomputed after each change
// because removals and insertions shift later members.
int PositionIn(const TGroupItem& group, const TChannelItem* channel) {
  const auto& members = group.Channels();
  const auto found = std::find(members.begin(), members.end(), channel);
  return found == members.end() ? -1 : int(found - members.begin());
}

bool IsIn(const std::vector<TChannelItem*>& channels, const TChannelItem* channel) {
  return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

// The member the moved channels go before: the one at `target`, or the first
// after it that is not being moved; none means the end.
TChannelItem* MoveAnchor(const TGroupItem& group, const std::vector<TChannelItem*>& moving, std::optional<int> target) {
  if (!target) return nullptr;
  // A negative target counts as 0. Example: members A B C D, moving B and C, target 1: B and C are
  // skipped and D becomes the anchor; a target past the end gives none.
  for (int position = std::max(*target, 0); position < group.ChannelCount(); ++position) {
    TChannelItem* member = group.GetChannel(position);
    if (!IsIn(moving, member)) return member;
  }
  return nullptr;
}

}  // namespace

bool IsUserDefinedGroup(const TGroupItem& group) { return group.Kind == GroupSatellite || group.Kind == GroupUser; }

bool IsRenamableGroup(const TGroupItem& group) { return group.Kind == GroupAll || group.Kind == GroupUser; }

GroupEdit AddChannelsToGroup(TGroupItem& group, const std::vector<TChannelItem*>& channels, std::optional<int> before) {
  GroupEdit edit;
  // Insertion starts at the clamped position and advances after each insert, so the channels keep
  // their order: X, Y before position 1 of A B C gives A X Y B C.
  int position = before ? std::clamp(*before, 0, group.ChannelCount()) : 0;
  for (TChannelItem* channel : channels) {
    try {
      if (before) {
        // InsertChannel does not check the service type itself, so the TV/Radio rule is applied
        // here first.
        group.CheckServiceType(*channel);
        if (group.InsertChannel(position, channel)) ++position;
      } else {
        group.AppendChannel(channel, true);
      }
      ++edit.changed;
    } catch (const TSatelliteException& refusal) {
      edit.refusal = refusal.what();
      break;
    }
  }
  return edit;
}

GroupEdit MoveChannelsInGroup(TGroupItem& group, const std::vector<int>& positions, std::optional<int> target) {
  std::vector<TChannelItem*> moving;
  for (int position : positions)
    if (TChannelItem* member = group.GetChannel(position)) moving.push_back(member);
  // The anchor is chosen before anything moves and is never one of the moving channels, so it
  // stays in the group and still marks the place after each removal.
  TChannelItem* anchor = MoveAnchor(group, moving, target);
  GroupEdit edit;
  for (TChannelItem* channel : moving) {
    const int from = PositionIn(group, channel);
    // RemoveChannel takes the channel's position in the store's collection, not in the group, and
    // drops every entry of it.
    group.RemoveChannel(channel->Index());
    if (anchor) {
      // The anchor's place is looked up afresh each time: moving A then B of A B C D before D
      // gives B C A D, then C A B D.
      group.InsertChannel(PositionIn(group, anchor), channel);
    } else {
      try {
        group.AppendChannel(channel, true);
      } catch (const TSatelliteException& refusal) {
        // The channel goes back where it was rather than out of the group.
        group.InsertChannel(from, channel);
        edit.refusal = refusal.what();
        break;
      }
    }
    ++edit.changed;
  }
  return edit;
}

bool DeleteFavourites(TSatelliteStore& store, TGroupItem& group, const std::vector<TChannelItem*>& channels) {
  // Only All, TV and Radio delete channels from the store; any other kind just edits its own list
  // and keeps the channels.
  if (group.Kind != GroupAll && group.Kind != GroupTv && group.Kind != GroupRadio) {
    for (const TChannelItem* channel : channels) group.RemoveChannel(channel->Index());
    return false;
  }
  store.DeleteChannels(channels);
  return true;
}

void RenameGroup(const TSatelliteStore& store, TGroupItem& group, const std::string& name) {
  const TGroupItem* named = store.FindGroup(name);
  // Keeping a group's own name passes because the match is the group itself; an empty name finds
  // no group and so passes too.
  if (named && named != &group) throw TSatelliteException("a group name already exist");
  group.Name = name;
}

void NameAllGroup(TSatelliteStore& store, const std::string& name) {
  TGroupItem* all = store.GetGroup(0);
  // Also leaves the group alone when group 0 is not the All kind or when any group, the All group
  // included, already has the name.
  if (name.empty() || !all || all->Kind != GroupAll || store.FindGroup(name)) return;
  all->Name = name;
}

// Type 0 means the TV group at position 1; any other old or new type means the Radio group at
// position 2.
void FollowServiceType(TSatelliteStore& store, TChannelItem& channel, int oldType) {
  if (channel.ServiceType == oldType) return;
  TGroupItem* tv = store.GetGroup(1);
  TGroupItem* radio = store.GetGroup(2);
  (oldType == 0 ? tv : radio)->RemoveChannel(channel.Index());
  (channel.ServiceType == 0 ? tv : radio)->AppendChannel(&channel, true);
}

}  // namespace settings
