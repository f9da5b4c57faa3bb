/*
 * Exports every TV channel and then every radio channel as CSV rows, and imports such a table back
 * onto the existing channels. An import first plans without touching the engine. It maps the
 * heading to columns and matches each row to one used slot, either by its Slot column or by
 * satellite or orbit, frequency, polarisation and service id. It collects the name, kind, flag and
 * favourite-group changes, with warnings for rows it skips. The changes are then applied under an
 * engine snapshot that is restored if any change fails. Only after that are the named channels
 * reordered into the file's order.
 */
#include "db_engine/channel_csv.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "common/text.h"
#include "db_engine/channel_columns.h"
#include "db_engine/channel_order.h"
#include "db_engine/database_lists.h"
#include "db_engine/engine_snapshot.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_records.h"
#include "db_engine/vrx_state.h"

namespace vrx::channel_csv {

namespace {

// These values index kColumns (through the heading match in plan) and also the fields rowOf
// returns, so the three must list the columns in the same order.
enum Column {
  kSlot,
  kNumber,
  kName,
  kSatellite,
  kOrbit,
  kFrequency,
  kPolarisation,
  kSymbolRate,
  kServiceId,
  kVideoPid,
  kAudioPid,
  kPcrPid,
  kKind,
  kCas,
  kNetwork,
  kLock,
  kSkip,
  kScrambled,
  kFavourites,
};

// The only two texts the import accepts for TV/Radio, compared exactly.
constexpr const char* kTv = "TV";
constexpr const char* kRadio = "Radio";
using common::csv::kYes;


int favouriteKind(int32_t ch) { return VRX_IsTvChannel(ch) ? kFavouriteKindTv : kFavouriteKindRadio; }

// A group without a name, or with the name of another group of its kind,
// is written as "#n" (from 1), so that it reads back as the same group.
std::string groupLabel(int kind, int group) {
  const std::string name = favouriteGroupName(kind, group);
  bool shared = false;
  for (int other = 0; other < kGroupsPerKind && !shared; ++other)
    shared = other != group && favouriteGroupName(kind, other) == name;
  // Example: if TV groups 0 and 2 are both named "News", they are written as "#1" and "#3", and an
  // unnamed group 4 is written as "#5".
  return name.empty() || shared ? "#" + std::to_string(group + 1) : name;
}

// Joins the labels of the groups set in the mask, in group order, with kGroupSeparator between
// them. Each label is converted from Latin-1 to UTF-8 for the file.
std::string favouritesText(int kind, int32_t mask) {
  std::string out;
  for (int group = 0; group < kGroupsPerKind; ++group) {
    if ((mask & (1 << group)) == 0) continue;
    if (!out.empty()) out += kGroupSeparator;
    out += common::text::latin1ToUtf8(groupLabel(kind, group));
  }
  return out;
}

std::string pidText(int32_t pid) { return pid == kNoPid ? "-" : std::to_string(pid); }

// Builds the exported row in Column order. The engine's Latin-1 names are converted to UTF-8; the
// CA text is used as channelColumnText gives it. plan passes 0 for `number` because it only
// compares the other fields.
std::vector<std::string> rowOf(int32_t ch, int number) {
  using dblists::ChannelColumn;
  const int32_t tp = VRX_GetChannelTransponder(ch);
  int32_t video = kNoPid, audio = kNoPid, pcr = kNoPid;
  VRX_GetChannelPids(ch, &video, &audio, &pcr);
  const auto utf8 = [](const std::string& latin1) { return common::text::latin1ToUtf8(latin1); };
  return {std::to_string(ch),
          std::to_string(number),
          utf8(VRX_GetChannelName(ch)),
          utf8(VRX_GetSatelliteName(VRX_GetChannelSatellite(ch))),
          orbitText(VRX_GetSatelliteOrbit(VRX_GetChannelSatellite(ch))),
          std::to_string(dblists::channelFrequencyMhz(ch)),
          VRX_GetTransponderPolar(tp) == 1 ? "H" : "V",
          std::to_string(VRX_GetTransponderSymbolRate(tp)),
          std::to_string(VRX_GetChannelServiceId(ch)),
          pidText(video),
          pidText(audio),
          pidText(pcr),
          VRX_IsTvChannel(ch) ? kTv : kRadio,
          dblists::channelColumnText(ch, ChannelColumn::Cas),
          utf8(dblists::channelColumnText(ch, ChannelColumn::Network)),
          VRX_IsChannelLocked(ch) ? kYes : "",
          VRX_IsChannelSkipped(ch) ? kYes : "",
          VRX_IsChannelScrambled(ch) ? kYes : "",
          favouritesText(favouriteKind(ch), VRX_GetChannelFavourites(ch))};
}

// What one matched row asks of its channel; unset means "as it is".
struct Change {
  // The slot that will be changed, and the file line used in error messages.
  int32_t slot = 0;
  int line = 0;
  std::optional<std::string> name;  // Latin-1
  std::optional<bool> tv, lock, skip, scrambled;
  std::optional<std::vector<std::string>> groups;  // Latin-1 labels
};

// A non-empty error stops the whole import before anything is applied.
struct Plan {
  std::string error;
  std::vector<Change> changes;  // in file order
  std::vector<common::csv::Warning> warnings;
};

// A transponder and service id as a row gives them, for files without slots.
using Key = std::tuple<std::string, std::string, std::string, std::string, std::string>;

// Only the first heading cell with a column's name counts; unknown headings are ignored. `rows`
// receives the number of data rows, including rows that are later skipped.
Plan plan(const common::csv::Table& table, int& rows) {
  Plan out;
  std::array<int, kColumns.size()> at{};
  at.fill(-1);
  for (size_t c = 0; c < table.heading.size(); ++c) {
    for (size_t k = 0; k < kColumns.size(); ++k) {
      if (table.heading[c] == kColumns[k] && at[k] < 0) at[k] = int(c);
    }
  }
  // Without a Slot column a row must be found by frequency and service id, plus satellite or
  // orbit.
  const bool bySlot = at[kSlot] >= 0;
  if (!bySlot && (at[kFrequency] < 0 || at[kServiceId] < 0 || (at[kSatellite] < 0 && at[kOrbit] < 0))) {
    out.error = common::csv::lineError(
        1, "the heading names neither Slot nor Satellite (or Orbit), Frequency and Service id to find channels by");
    return out;
  }
  // Returns null for a column the heading lacks, so "not in the file" reads as "leave as it is".
  const auto field = [&at](const common::csv::Row& row, Column c) -> const std::string* {
    return at[c] < 0 ? nullptr : &row.fields[size_t(at[c])];
  };

  const int32_t count = VRX_GetChannelCount();
  std::map<Key, std::vector<int32_t>> byKey;
  // A column missing from the file becomes "" on both sides, so it takes no part in the match.
  const auto keyOf = [&](const std::string& satellite, const std::string& orbit, const std::string& frequency,
                         const std::string& polarisation, const std::string& serviceId) {
    return Key{at[kSatellite] < 0 ? "" : satellite, at[kOrbit] < 0 ? "" : orbit, frequency,
               at[kPolarisation] < 0 ? "" : polarisation, serviceId};
  };
  // Channels are keyed by their own exported text, so a file written by exportText matches field
  // for field.
  if (!bySlot) {
    for (int32_t ch = 0; ch < count; ++ch) {
      if (!VRX_IsChannelUsed(ch)) continue;
      const auto r = rowOf(ch, 0);
      byKey[keyOf(r[kSatellite], r[kOrbit], r[kFrequency], r[kPolarisation], r[kServiceId])].push_back(ch);
    }
  }

  // Holds the line of the row that claimed each slot; 0 means the slot is not yet claimed.
  std::vector<int> takenBy(size_t(std::max(count, 0)), 0);
  rows = int(table.rows.size());
  for (const auto& row : table.rows) {
    const auto fail = [&](const std::string& reason) {
      out.error = common::csv::lineError(row.line, reason);
      return out;
    };
    int32_t slot = -1;
    if (bySlot) {
      const auto number = common::csv::numberOf(*field(row, kSlot));
      if (!number) return fail("Slot \"" + *field(row, kSlot) + "\" is not a number");
      // A slot number that is past the end or unused leaves slot at -1, and the row becomes a "no
      // channel matches" warning.
      if (*number < count && VRX_IsChannelUsed(int32_t(*number))) slot = int32_t(*number);
      // A table from before the slots changed (another import, say) would
      // otherwise rename other channels; the service id tells.
      if (slot >= 0 && at[kServiceId] >= 0 &&
          *field(row, kServiceId) != std::to_string(VRX_GetChannelServiceId(slot))) {
        out.warnings.push_back({row.line, "slot " + std::to_string(slot) + " holds another service (id " +
                                              std::to_string(VRX_GetChannelServiceId(slot)) +
                                              "); the row is not applied"});
        continue;
      }
    } else {
      const auto found = byKey.find(keyOf(
          at[kSatellite] < 0 ? "" : *field(row, kSatellite), at[kOrbit] < 0 ? "" : *field(row, kOrbit),
          *field(row, kFrequency), at[kPolarisation] < 0 ? "" : *field(row, kPolarisation), *field(row, kServiceId)));
      if (found != byKey.end()) {
        // Among channels with an equal key, the first one still unclaimed is taken, so duplicate
        // rows pair with duplicate channels in slot order.
        for (const int32_t ch : found->second) {
          if (takenBy[size_t(ch)] == 0) {
            slot = ch;
            break;
          }
        }
        // When every match is already claimed, the first is taken so the warning below names the
        // line that holds it.
        if (slot < 0 && !found->second.empty()) slot = found->second.front();
      }
    }
    if (slot < 0) {
      out.warnings.push_back({row.line, "no channel matches this row; it is not added"});
      continue;
    }
    if (takenBy[size_t(slot)] != 0) {
      out.warnings.push_back(
          {row.line, "the channel of this row is already on line " + std::to_string(takenBy[size_t(slot)])});
      continue;
    }
    takenBy[size_t(slot)] = row.line;

    // The channel as it exports now; a field whose text equals this asks for no change.
    const auto current = rowOf(slot, 0);
    Change change;
    change.slot = slot;
    change.line = row.line;
    if (const auto* name = field(row, kName); name && *name != current[kName]) {
      const auto latin1 = common::text::utf8ToLatin1(*name);
      // One unstorable name fails the whole import, not just this row.
      if (!latin1) return fail("the name \"" + *name + "\" holds a character the receiver cannot store (not Latin-1)");
      change.name = *latin1;
    }
    if (const auto* kind = field(row, kKind); kind && *kind != current[kKind]) {
      if (*kind != kTv && *kind != kRadio) return fail("TV/Radio is \"" + *kind + "\", not TV or Radio");
      change.tv = *kind == kTv;
    }
    // Member pointers let one loop check Lock, Skip and Scrambled against their Change fields.
    const std::pair<Column, std::optional<bool> Change::*> flags[] = {
        {kLock, &Change::lock}, {kSkip, &Change::skip}, {kScrambled, &Change::scrambled}};
    for (const auto& [column, member] : flags) {
      const auto* text = field(row, column);
      if (!text || *text == current[column]) continue;
      const auto value = common::csv::flagOf(*text);
      if (!value) return fail(std::string(kColumns[column]) + " is \"" + *text + "\", not Yes or empty");
      // A text that differs but means the same value, as flagOf reads it, records no change.
      if (*value != (current[column] == kYes)) change.*member = *value;
    }
    // Groups are compared as the export writes them; a channel that changes
    // kind takes its groups from the file afresh.
    if (const auto* groups = field(row, kFavourites); groups && (*groups != current[kFavourites] || change.tv)) {
      const auto latin1 = common::text::utf8ToLatin1(*groups);
      if (!latin1) return fail("the favourite groups \"" + *groups + "\" are not Latin-1");
      change.groups = common::csv::splitList(*latin1);
    } else if (change.tv) {
      // A change of kind with the groups unchanged still clears the groups, because the old kind's
      // groups do not exist for the new kind.
      change.groups = std::vector<std::string>{};
    }
    out.changes.push_back(std::move(change));
  }
  return out;
}

// The group of a label among the groups of a kind, as groupLabel writes it.
std::optional<int> groupOf(int kind, const std::string& label) {
  // Labels are compared exactly as groupLabel writes them, so "#n" and duplicated names resolve
  // the same way the export wrote them.
  for (int group = 0; group < kGroupsPerKind; ++group) {
    if (groupLabel(kind, group) == label) return group;
  }
  return std::nullopt;
}

// Applies the changes but the order; an error names the row.
std::string applyChanges(const std::vector<Change>& changes, int& changed) {
  // Changes are applied in file order, and `changed` counts channels with at least one change. A
  // failure returns at once and leaves the earlier changes in place for the caller to roll back.
  EngineState& s = state();
  for (const Change& change : changes) {
    const int32_t ch = change.slot;
    bool any = false;
    if (change.name) {
      // The name setter also takes the PIDs, so the current ones are read first and passed back
      // unchanged.
      int32_t video = kNoPid, audio = kNoPid, pcr = kNoPid;
      VRX_GetChannelPids(ch, &video, &audio, &pcr);
      VRX_SetChannelNamePids(ch, change.name->c_str(), video, audio, pcr);
      any = true;
    }
    if (change.tv) {
      // The channel leaves its old kind's groups before it changes kind.
      VRX_SetChannelFavourites(ch, 0);
      setField(s.channel(ch), ch_rec::tv, *change.tv ? 1 : 0);
      any = true;
    }
    const std::pair<const std::optional<bool>*, void (*)(int32_t, int32_t)> flags[] = {
        {&change.lock, VRX_SetChannelLock},
        {&change.skip, VRX_SetChannelSkip},
        {&change.scrambled, VRX_SetChannelScrambled}};
    for (const auto& [flag, set] : flags) {
      if (!*flag) continue;
      set(ch, **flag ? 1 : 0);
      any = true;
    }
    // The labels resolve among the channel's kind after any kind change above, and an unknown
    // label fails the import.
    if (change.groups) {
      const int kind = favouriteKind(ch);
      int32_t mask = 0;
      for (const auto& label : *change.groups) {
        const auto group = groupOf(kind, label);
        if (!group) {
          return common::csv::lineError(change.line, "there is no " + std::string(VRX_IsTvChannel(ch) ? kTv : kRadio) +
                                                         " favourite group \"" + common::text::latin1ToUtf8(label) +
                                                         "\"");
        }
        mask |= 1 << *group;
      }
      if (mask != VRX_GetChannelFavourites(ch)) {
        // A non-zero result is reported as a full group.
        if (VRX_SetChannelFavourites(ch, mask) != 0) {
          return common::csv::lineError(change.line, "a favourite group of this channel is full");
        }
        any = true;
      }
    }
    if (any) ++changed;
  }
  return {};
}

// The channels the file names take its order among the places they hold in
// their list; the others keep theirs. Moves go through the engine's own
// move, which keeps the favourite groups pointing at their channels.
int applyOrder(const std::vector<Change>& changes) {
  const int32_t count = VRX_GetChannelCount();
  std::vector<int32_t> order(static_cast<size_t>(count));
  // Starts from the identity order, in which every slot keeps its channel.
  for (int32_t ch = 0; ch < count; ++ch) order[size_t(ch)] = ch;
  std::vector<bool> named(size_t(count), false);
  // Index 1 holds the TV slots and index 0 the radio slots, each in file order.
  std::vector<int32_t> fileOrder[2];
  for (const Change& change : changes) {
    named[size_t(change.slot)] = true;
    fileOrder[VRX_IsTvChannel(change.slot) ? 1 : 0].push_back(change.slot);
  }
  std::vector<int32_t> target = order;
  size_t next[2] = {0, 0};
  for (int32_t ch = 0; ch < count; ++ch) {
    if (!named[size_t(ch)]) continue;
    const int kind = VRX_IsTvChannel(ch) ? 1 : 0;
    // Each named slot, taken in slot order, receives the next named channel of its own kind.
    // Example: if the file names TV slots 4 and then 1, slot 1 gets channel 4 and slot 4 gets
    // channel 1.
    target[size_t(ch)] = fileOrder[kind][next[kind]++];
  }
  int moved = 0;
  // Counts the places whose channel changes; the engine move runs only when there is at least one.
  for (int32_t i = 0; i < count; ++i) moved += target[size_t(i)] != i;
  if (moved > 0) channel_order::moveChannelsTo(target);
  return moved;
}

}  // namespace

// Orbits are in tenths of a degree. 0 to 1800 is east, e.g. 192 becomes "19.2 E", and 1801 to 3599
// is west as 3600 minus the orbit, e.g. 3300 becomes "30.0 W". Anything else is printed as the raw
// number.
std::string orbitText(int32_t orbit) {
  char text[32];
  if (orbit >= 0 && orbit <= 1800) {
    std::snprintf(text, sizeof text, "%d.%d E", orbit / 10, orbit % 10);
  } else if (orbit > 1800 && orbit < 3600) {
    std::snprintf(text, sizeof text, "%d.%d W", (3600 - orbit) / 10, (3600 - orbit) % 10);
  } else {
    std::snprintf(text, sizeof text, "%d", orbit);
  }
  return text;
}

// Accepts only the shape orbitText writes: digits, a dot, one digit, a space, and E or W. "19.2 E"
// gives 192 and "30.0 W" gives 3300.
std::optional<int32_t> orbitOfText(const std::string& text) {
  const size_t dot = text.find('.');
  const size_t space = text.find(' ');
  if (dot == std::string::npos || space == std::string::npos || space < dot || space + 2 != text.size()) {
    return std::nullopt;
  }
  const auto whole = common::csv::numberOf(text.substr(0, dot));
  const auto tenth = common::csv::numberOf(text.substr(dot + 1, space - dot - 1));
  if (!whole || !tenth || *tenth > 9 || space - dot != 2) return std::nullopt;
  const int64_t tenths = *whole * 10 + *tenth;
  const char side = text.back();
  if (side == 'E' && tenths <= 1800) return int32_t(tenths);
  // West excludes 0 and 180.0, matching orbitText, which writes both of those as E.
  if (side == 'W' && tenths > 0 && tenths < 1800) return int32_t(3600 - tenths);
  return std::nullopt;
}

// The number restarts at 1 for each list and follows the list order, not the slot order.
std::vector<std::vector<std::string>> exportRows() {
  std::vector<std::vector<std::string>> out;
  for (const auto kind : {dblists::ListKind::Tv, dblists::ListKind::Radio}) {
    int number = 0;
    for (const int32_t ch : dblists::rowSlots(kind)) out.push_back(rowOf(ch, ++number));
  }
  return out;
}

std::string exportText() {
  std::string out = common::csv::formatRow(std::vector<std::string>(kColumns.begin(), kColumns.end()));
  for (const auto& row : exportRows()) out += common::csv::formatRow(row);
  return out;
}

common::csv::ImportOutcome importText(std::string_view text, bool strict) {
  common::csv::ImportOutcome out;
  const common::csv::Table table = common::csv::parse(text);
  if (!table.ok) {
    out.ok = false;
    out.error = table.error;
    return out;
  }
  Plan p = plan(table, out.rows);
  out.warnings = std::move(p.warnings);
  // In strict mode any warning fails the import, and this happens before any change is applied.
  if (!p.error.empty() || (strict && !out.warnings.empty())) {
    out.ok = false;
    out.error = p.error.empty() ? common::csv::strictError(out.warnings) : p.error;
    return out;
  }
  out.matched = int(p.changes.size());
  int used = 0;
  for (int32_t ch = 0; ch < VRX_GetChannelCount(); ++ch) used += VRX_IsChannelUsed(ch) ? 1 : 0;
  // The used channels that no row matched.
  out.missing = used - out.matched;

  const EngineSnapshot before = takeSnapshot();
  if (std::string error = applyChanges(p.changes, out.changed); !error.empty()) {
    // Undoes the changes already applied, so a failed import leaves the engine as it was, and
    // changed is reported as 0.
    restoreSnapshot(before);
    out.ok = false;
    out.error = error;
    out.changed = 0;
    return out;
  }
  // The order is applied only after every change has succeeded.
  out.moved = applyOrder(p.changes);
  return out;
}

}  // namespace vrx::channel_csv
