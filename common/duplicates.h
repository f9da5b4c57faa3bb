// Channels a list holds twice, as both editors and both command-line tools
// find them: the same service (the same transponder record and service id)
// and the same name on one satellite. Each core turns its channels into
// keys in its list order; the grouping, the order of the groups and the
// words for each reason are decided here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace common::duplicates {

// Listed in the order two groups take when they start at the same channel.
enum class Reason { SameService, SameName };

inline constexpr std::string_view kSameServiceText = "same transponder and service id";
inline constexpr std::string_view kSameNameText = "same name on one satellite";
// What the windows and the tools say when a search finds no group.
inline constexpr std::string_view kNoneFoundText = "No duplicate channels.";
// The name of the command that deletes all but the first of each group.
inline constexpr std::string_view kKeepFirstText = "Keep the first of each group";
// What the search is, in a line (the command-line tools' help).
inline constexpr const char* kSearchSummary =
    "List the channels that are there twice: the same transponder and service id, or the same name on one "
    "satellite; exit code 0 whether or not any are found";

std::string_view reasonText(Reason reason);

// One channel as the search sees it. The numbers stand for records only as
// far as equal numbers mean the same record; the core chooses them.
struct Key {
  uint64_t transponder = 0;
  // None: the channel has no service id of its own (the engine's mark for an
  // unknown one) and is in no service group.
  std::optional<uint32_t> serviceId;
  uint64_t satellite = 0;
  // The name's bytes; an empty name names nothing and is in no name group.
  // Must stay valid during the search.
  std::string_view name;
};

struct Group {
  Reason reason;
  // Indices into the keys, ascending: the channels in list order.
  std::vector<size_t> members;
};

// Every group of two or more channels with the same service or the same name
// on one satellite. Groups come in the order of their first channel in the
// list; a service group comes before a name group that starts at the same
// channel. A channel may be in one group of each kind.
std::vector<Group> findGroups(std::span<const Key> keys);

// The channels "keep the first of each group" deletes, ascending. Going down
// the list, a channel stays unless it has the same service as, or the same
// name on its satellite as, a channel that stays before it. For groups that
// share no channel this is every member but the first. Where a channel is in
// a group of each kind, every channel deleted still has its duplicate among
// those that stay (keeping the first of each group by turns could delete the
// one kept for a group through a later group, and with it the last channel
// of a service), and a new search finds no group.
std::vector<size_t> beyondFirst(std::span<const Key> keys);

}  // namespace common::duplicates
