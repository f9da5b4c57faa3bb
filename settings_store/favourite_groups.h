// What the favourites commands of the editor do to the store's groups, apart
// from any window: adding channels to a group, moving them within it,
// removing them, and renaming a group.
//
// The operations go on channel by channel; a refusal ends the operation and
// leaves what was done before it in place, so the caller can still show the
// change and mark the document modified.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace settings {

class TChannelItem;
class TGroupItem;
class TSatelliteStore;

// The outcome of an operation that may stop half-way.
struct GroupEdit {
  int changed = 0;                     // channels added or moved before it ended
  std::optional<std::string> refusal;  // the text to show when it stopped early
};

// Satellite and user groups hold whatever the user puts there; All, TV and
// Radio follow the channels themselves.
bool IsUserDefinedGroup(const TGroupItem& group);
// The All group and user groups can be renamed; the others are named after
// what they hold.
bool IsRenamableGroup(const TGroupItem& group);

// Adds `channels` in their order: before the member at `before` (so they end
// up where that member was, in order), or at the end refusing duplicates.
// The TV and Radio groups refuse a channel of the other service type in
// either case: a mixed group would be cut short when the file is read again.
GroupEdit AddChannelsToGroup(TGroupItem& group, const std::vector<TChannelItem*>& channels, std::optional<int> before);

// Moves the members at `positions` (ascending) in their order to just before
// the member at `target`, or to the end when there is no target. A target
// that is itself being moved stands for the first member after it that stays.
GroupEdit MoveChannelsInGroup(TGroupItem& group, const std::vector<int>& positions, std::optional<int> target);

// Takes `channels` out of `group`. For All, TV and Radio, whose lists stand
// for the channels themselves, the channels leave every group and the store.
// True when channels were deleted from the store.
bool DeleteFavourites(TSatelliteStore& store, TGroupItem& group, const std::vector<TChannelItem*>& channels);

// Renames the group, refusing a name that another group has ("a group name
// already exist"): the settings file stops reading groups at a duplicate.
void RenameGroup(const TSatelliteStore& store, TGroupItem& group, const std::string& name);

// Gives the All group (position 0) the name a settings file or the receiver
// kept for it, once all groups are in the store: only a name no other group
// has (a user group may have been made with it after an earlier reading
// fell back to "All"); an empty name leaves the group as it is.
void NameAllGroup(TSatelliteStore& store, const std::string& name);

// After a channel's service type changed from `oldType`: it leaves the TV or
// Radio group it was in and joins the end of the one for its new type.
void FollowServiceType(TSatelliteStore& store, TChannelItem& channel, int oldType);

}  // namespace settings
