/*
 * Turns the engine's TV and radio lists into order entries and applies a matched reference back
 * onto them. entries() walks the slots from lists(), TV first and radio after the tvCount split,
 * and builds each Entry through entryOf. apply() matches those entries against the reference,
 * optionally copies flags and favourite groups through takeFavourites, then builds a slot
 * permutation for each list and hands it to moveChannelsTo. apply indexes document.slots and
 * entries() by the same position, so both must walk the lists in the same order.
 */
#include "db_engine/channel_order.h"

#include <algorithm>
#include <string>

#include "db_engine/channel_transfer.h"
#include "db_engine/database_lists.h"
#include "db_engine/sdx_reader.h"
#include "db_engine/sdx_record.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_records.h"

namespace vrx::channel_order {

namespace {

using common::order::Entry;

// The favourite kind follows the channel's TV/radio kind, so TV and radio channels look up group
// names in separate sets.
int favouriteKind(int32_t ch) { return VRX_IsTvChannel(ch) ? kFavouriteKindTv : kFavouriteKindRadio; }

// Bit g of the favourite mask marks membership of group g. Only named groups are recorded, so
// membership of an unnamed group is lost from the entry.
Entry entryOf(int32_t ch) {
  Entry out = common::order::entryOf(transfer::channelOfSlot(ch));
  // A channel added by hand has no service id of its own: it matches by name.
  if (out.serviceId == kUnmatchedServiceId) out.serviceId.reset();
  const int32_t mask = VRX_GetChannelFavourites(ch);
  for (int group = 0; group < kGroupsPerKind; ++group) {
    if ((mask & (1 << group)) == 0) continue;
    // A group without a name cannot be found by name in another list.
    if (std::string name = favouriteGroupName(favouriteKind(ch), group); !name.empty())
      out.groups.push_back(std::move(name));
  }
  out.skipped = VRX_IsChannelSkipped(ch) != 0;
  return out;
}

// The document's lists: slots in list order, TV then radio.
struct Lists {
  // TV slots in list order, followed by the radio slots.
  std::vector<int32_t> slots;
  // Number of leading TV slots: the point where apply splits the two lists.
  size_t tvCount = 0;
};

Lists lists() {
  Lists out;
  out.slots = dblists::rowSlots(dblists::ListKind::Tv);
  out.tvCount = out.slots.size();
  const auto radio = dblists::rowSlots(dblists::ListKind::Radio);
  out.slots.insert(out.slots.end(), radio.begin(), radio.end());
  return out;
}

// Takes the entry's flags and groups; true when anything changed.
bool takeFavourites(int32_t ch, const Entry& entry, int& groupsMissing) {
  bool changed = false;
  if ((VRX_IsChannelLocked(ch) != 0) != entry.locked) {
    VRX_SetChannelLock(ch, entry.locked ? 1 : 0);
    changed = true;
  }
  if (entry.skipped && (VRX_IsChannelSkipped(ch) != 0) != *entry.skipped) {
    VRX_SetChannelSkip(ch, *entry.skipped ? 1 : 0);
    changed = true;
  }
  const int kind = favouriteKind(ch);
  int32_t mask = 0;
  for (const auto& name : entry.groups) {
    int found = -1;
    for (int group = 0; group < kGroupsPerKind && found < 0; ++group) {
      if (favouriteGroupName(kind, group) == name) found = group;
    }
    if (found < 0) {
      ++groupsMissing;
      continue;
    }
    mask |= 1 << found;
  }
  if (mask != VRX_GetChannelFavourites(ch)) {
    // A full group keeps the channel out of it; the others are still set.
    if (VRX_SetChannelFavourites(ch, mask) != 0) ++groupsMissing;
    changed = true;
  }
  return changed;
}

}  // namespace

std::vector<Entry> entries() {
  std::vector<Entry> out;
  for (const int32_t ch : lists().slots) out.push_back(entryOf(ch));
  return out;
}

// Records rejected by parseRecord are skipped, so entry positions need not equal record indices.
// Polarisation 1 maps to horizontal and service type 1 to TV.
std::vector<Entry> sdxEntries(std::span<const uint8_t> file) {
  std::vector<Entry> out;
  const sdx::RecordReader reader(file);
  sdx::ParseOptions options;
  options.acceptMpeg1Radio = true;
  for (size_t i = 0; i < reader.recordCount(); ++i) {
    const auto bytes = reader.record(i);
    sdx::Record record;
    if (sdx::parseRecord(std::span<const uint8_t, sdx::kRecordSize>(bytes), record, options) != sdx::Reject::None)
      continue;
    Entry entry;
    entry.name = record.channelName;
    entry.satellite = record.satelliteName;
    entry.orbit = record.orbit;
    entry.frequency = record.frequency;
    entry.horizontal = record.polarisation == 1;
    entry.serviceId = record.serviceId;
    entry.tv = record.serviceType == 1;
    out.push_back(std::move(entry));
  }
  return out;
}

// current models the slot contents, starting as the identity. At each position i, target[i] is
// found at or after i, since earlier positions are already final. It is moved to i, and the model
// mirrors that as a removal plus an insertion at i. For example, with target {2,0,1} at i=0: 2
// moves from slot 2 to slot 0, current becomes {2,0,1}, and the later positions already match.
void moveChannelsTo(const std::vector<int32_t>& target) {
  std::vector<int32_t> current(target.size());
  for (size_t i = 0; i < current.size(); ++i) current[i] = int32_t(i);
  for (size_t i = 0; i < target.size(); ++i) {
    if (current[i] == target[i]) continue;
    const auto from = std::find(current.begin() + std::ptrdiff_t(i), current.end(), target[i]);
    VRX_MoveChannel(int32_t(from - current.begin()), int32_t(i));
    current.erase(from);
    current.insert(current.begin() + std::ptrdiff_t(i), target[i]);
  }
}

// matching.reference[d] holds, for own entry d, the index of its reference entry, or nothing when
// unmatched.
common::order::ApplyOutcome apply(const common::order::Reference& reference, bool favourites) {
  common::order::ApplyOutcome out;
  const Lists document = lists();
  const std::vector<Entry> own = entries();  // in the order of document.slots
  const auto matching = common::order::match(own, reference.entries);
  out.byKey = matching.byKey;
  out.byName = matching.byName;
  out.unmatched = matching.unmatched;

  if (favourites) {
    for (size_t d = 0; d < own.size(); ++d) {
      if (!matching.reference[d]) continue;
      out.changed += takeFavourites(document.slots[d], reference.entries[*matching.reference[d]], out.groupsMissing);
    }
  }

  // Each list keeps the slots it holds; its channels take them in the new
  // order.
  std::vector<int32_t> target(size_t(std::max(VRX_GetChannelCount(), 0)));
  // The identity start leaves any slot outside both lists where it is.
  for (size_t i = 0; i < target.size(); ++i) target[i] = int32_t(i);
  // members are positions in document.slots. listOrder returns those positions in their new order,
  // and the list's i-th slot receives the channel now at order[i]. For example, with TV slots
  // {4,7,9} and order {2,0,1}: target[4]=9, target[7]=4, target[9]=7, and moved is 3.
  const auto place = [&](size_t begin, size_t end) {
    std::vector<size_t> members(end - begin);
    for (size_t i = 0; i < members.size(); ++i) members[i] = begin + i;
    const auto order = common::order::listOrder(matching, members);
    for (size_t i = 0; i < order.size(); ++i) {
      const int32_t slot = document.slots[begin + i];
      target[size_t(slot)] = document.slots[order[i]];
      out.moved += target[size_t(slot)] != slot;
    }
  };
  place(0, document.tvCount);
  place(document.tvCount, document.slots.size());
  // The engine is touched only when some slot changes its channel.
  if (out.moved > 0) moveChannelsTo(target);
  return out;
}

}  // namespace vrx::channel_order
