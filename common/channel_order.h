// A channel list put into the order of another one ("keep my order on a
// fresh list"): the reference's channels in a form every kind of reference
// file and both editors can fill, the matching of a document's channels to
// them, and what an apply reports. Each core reads its own channels into
// entries and moves them; who matches whom is decided here once.
//
// Names are Latin-1 bytes, as in the cores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/channel_transfer.h"

namespace common::order {

// Lists give a transponder's frequency rounded, or from another table of
// transponders, so two lists seldom agree to the kHz.
inline constexpr int32_t kFrequencyToleranceKhz = 2000;

struct Entry {
  std::string name;
  std::string satellite;
  // Tenths of a degree east; none where the source does not keep it (the
  // satellite is then known by name).
  std::optional<int32_t> orbit;
  int32_t frequency = 0;  // kHz
  bool horizontal = false;
  // None for a channel without a service id of its own: it matches by name
  // only.
  std::optional<int32_t> serviceId;
  bool tv = true;
  // What only a database or a settings file keeps, for an apply asked to
  // take favourites: the names of the channel's favourite groups, its lock
  // and (database only) skip flag.
  std::vector<std::string> groups;
  bool locked = false;
  std::optional<bool> skipped;
};

// What a channel as both editors describe it (common/channel_transfer.h)
// says of its place and name; the favourites are the reader's to add.
Entry entryOf(const common::channels::Channel& channel);

struct Reference {
  std::vector<Entry> entries;  // in the reference's order
  // Groups and flags mean something (a database or a settings file).
  bool carriesFavourites = false;
};

// Same satellite: the orbits where both sides know theirs, else the names
// (spaces around them and letter case do not count).
bool sameSatellite(const Entry& a, const Entry& b);
// Same transponder and service id, the frequency within the tolerance.
bool sameKey(const Entry& a, const Entry& b);
// Same name on the same satellite, in either letter case (as the lists'
// filter reads names); an empty name matches nothing.
bool sameName(const Entry& a, const Entry& b);

enum class MatchedBy { None, Key, Name };

struct Matching {
  // For each document channel, its reference entry (index) and how it was
  // found. Each reference entry is used at most once.
  std::vector<std::optional<size_t>> reference;
  std::vector<MatchedBy> by;
  int byKey = 0;
  int byName = 0;
  int unmatched = 0;
};

// Every channel is first matched by key, the first reference entry with its
// key that is still free; the channels left then by name, the same way. Going
// down the document, so that of two equal channels the first takes the first
// entry.
Matching match(std::span<const Entry> document, std::span<const Entry> reference);

// The new order of one list, `members` being document indices in their
// present order: the matched ones in the reference's order, then those the
// reference does not have, in their present order.
std::vector<size_t> listOrder(const Matching& matching, std::span<const size_t> members);

struct ApplyOutcome {
  bool ok = true;
  std::string error;  // nothing was changed
  int byKey = 0;
  int byName = 0;
  int unmatched = 0;
  int moved = 0;  // channels that took another place
  // With favourites: matched channels whose groups or flags changed, and
  // group memberships the document could not take (no such group, and none
  // could be made).
  int changed = 0;
  int groupsMissing = 0;

  // "N matched by transponder and service id, M by name, K not matched"
  // and, when any, what else happened.
  std::string summary() const;
};

// How channels find their reference entry, in a few lines (the tools' help
// and the window's dialog).
inline constexpr const char* kMatchRuleText =
    "Channels are matched by transponder (orbit, or satellite name where a list keeps no orbit; frequency within "
    "2 MHz; polarisation) and service id, then by name on the same satellite (letter case does not count). The "
    "matched channels take the reference's order; those it does not have follow in their present order.";

// The error for favourites asked of a reference that has none.
inline constexpr const char* kNoFavouritesText =
    "keeps no favourite groups or flags (only a database or a settings file does)";

}  // namespace common::order
