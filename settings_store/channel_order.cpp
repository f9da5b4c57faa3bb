/*
 * Turns the store's channels into order entries and applies another file's order back onto them.
 * OrderEntries builds one entry per channel in store order, then fills in the names of the user
 * groups that hold it. ApplyOrder builds the same entries without groups and matches them against
 * the reference with common::order::match. With `favourites`, TakeFavourites copies each matched
 * channel's lock flag and user groups. listOrder then gives the new sequence, and the store is
 * reordered only if some channel's position changes.
 */
#include "settings_store/channel_order.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "settings_store/channel_transfer.h"
#include "settings_store/group_item.h"
#include "settings_store/group_kind.h"
#include "settings_store/satellite_store.h"

namespace settings {

namespace {

using common::order::Entry;

// Favourites are the user's own groups. The fixed All, TV and Radio groups
// follow the channels' kind and the satellite groups their satellite, so an
// apply leaves those alone.
bool IsFavourite(const TGroupItem* group) { return group->Kind == GroupUser; }

// An entry is made from the clipboard transfer form, so order matching sees the same name,
// satellite, frequency and service fields as a paste.
Entry EntryOf(const TChannelItem& channel) { return common::order::entryOf(ChannelForTransfer(channel)); }

bool InGroup(const TGroupItem* group, const TChannelItem* channel) {
  return std::find(group->Channels().begin(), group->Channels().end(), channel) != group->Channels().end();
}

// Takes the entry's lock flag and groups; true when anything changed.
bool TakeFavourites(TSatelliteStore& store, TChannelItem* channel, const Entry& entry, int& groupsMissing) {
  bool changed = false;
  if ((channel->Locked != 0) != entry.locked) {
    channel->Locked = entry.locked ? 1 : 0;
    changed = true;
  }
  std::vector<TGroupItem*> wanted;
  for (const auto& name : entry.groups) {
    TGroupItem* group = store.FindGroup(name);
    if (!group) {
      try {
        group = store.AddGroup(name, GroupUser);
      } catch (const std::exception&) {
        group = nullptr;
      }
    }
    // A name taken by a fixed or satellite group, or one the store refused to create, is counted
    // and skipped. Naming such a group never touches its membership.
    if (!group || !IsFavourite(group)) {
      ++groupsMissing;
      continue;
    }
    wanted.push_back(group);
  }
  // Runs over all user groups, not just the wanted ones, so a channel loses any favourite group
  // the entry does not list.
  for (int g = 0; g < store.GroupCount(); ++g) {
    TGroupItem* group = store.GetGroup(g);
    if (!IsFavourite(group)) continue;
    const bool want = std::find(wanted.begin(), wanted.end(), group) != wanted.end();
    const bool in = InGroup(group, channel);
    try {
      if (in && !want) group->RemoveChannel(channel->Index());
      if (!in && want) group->AppendChannel(channel, true);
    } catch (const std::exception&) {
      ++groupsMissing;
      continue;
    }
    changed = changed || in != want;
  }
  return changed;
}

}  // namespace

std::vector<Entry> OrderEntries(const TSatelliteStore& store) {
  std::unordered_map<const TChannelItem*, std::vector<std::string>> groups;
  for (int g = 0; g < store.GroupCount(); ++g) {
    const TGroupItem* group = store.GetGroup(g);
    if (!IsFavourite(group)) continue;
    for (const TChannelItem* channel : group->Channels()) {
      // The back() check means a channel listed twice in one group gets that group's name only
      // once.
      auto& names = groups[channel];
      if (names.empty() || names.back() != group->Name) names.push_back(group->Name);
    }
  }
  std::vector<Entry> out;
  out.reserve(size_t(store.ChannelCount()));
  for (int position = 0; position < store.ChannelCount(); ++position) {
    const TChannelItem* channel = store.GetChannel(position);
    out.push_back(EntryOf(*channel));
    // A channel in no user group keeps whatever groups entryOf gave it.
    if (const auto found = groups.find(channel); found != groups.end()) out.back().groups = found->second;
  }
  return out;
}

common::order::ApplyOutcome ApplyOrder(TSatelliteStore& store, const common::order::Reference& reference,
                                       bool favourites) {
  common::order::ApplyOutcome out;
  std::vector<Entry> own;
  own.reserve(size_t(store.ChannelCount()));
  for (int position = 0; position < store.ChannelCount(); ++position)
    own.push_back(EntryOf(*store.GetChannel(position)));
  // matching.reference[d] holds the index of the reference entry for own channel d, or nothing
  // when unmatched.
  const auto matching = common::order::match(own, reference.entries);
  out.byKey = matching.byKey;
  out.byName = matching.byName;
  out.unmatched = matching.unmatched;

  std::vector<TChannelItem*> channels;
  channels.reserve(own.size());
  // These pointers are taken in the same order as `own`, so index d names the same channel in both
  // lists.
  for (int position = 0; position < store.ChannelCount(); ++position) channels.push_back(store.GetChannel(position));
  if (favourites) {
    for (size_t d = 0; d < own.size(); ++d) {
      if (!matching.reference[d]) continue;
      // The bool adds 1 for each channel whose lock flag or groups changed.
      out.changed += TakeFavourites(store, channels[d], reference.entries[*matching.reference[d]], out.groupsMissing);
    }
  }

  std::vector<size_t> members(own.size());
  for (size_t i = 0; i < members.size(); ++i) members[i] = i;
  // order[i] is the current position of the channel that goes to place i. For example, order
  // {2,0,1} moves all three channels, so moved becomes 3.
  const auto order = common::order::listOrder(matching, members);
  std::vector<TChannelItem*> reordered;
  reordered.reserve(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    reordered.push_back(channels[order[i]]);
    out.moved += order[i] != i;
  }
  // An order that is already in place leaves the store untouched.
  if (out.moved > 0) store.ReorderChannels(reordered);
  return out;
}

}  // namespace settings
