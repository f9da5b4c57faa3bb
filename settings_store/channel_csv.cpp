/*
 * Exports the store's channels as CSV rows and imports an edited table back, changing names,
 * TV/Radio kind, lock, encryption, group membership and order. Import runs in three passes: plan
 * matches each row to one channel, by Position or by satellite, frequency, polarisation and
 * service id, and checks every value without touching the store; applyChanges writes the field
 * changes, and the store is restored from a snapshot if one throws; applyOrder then moves the
 * named channels into file order. Texts are UTF-8 in the file and Latin-1 in the store. Rows that
 * match nothing or an already taken channel become warnings, which strict mode turns into failure.
 */
#include "settings_store/channel_csv.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "common/text.h"
#include "settings_store/display_tables.h"
#include "settings_store/group_item.h"
#include "settings_store/satellite_item.h"
#include "settings_store/satellite_store.h"
#include "settings_store/store_snapshot.h"
#include "settings_store/transponder_item.h"

namespace settings {

namespace {

// The values index both the heading map in plan and the export rows of rowOf, so their order must
// match kChannelCsvColumns and the fields rowOf returns.
enum Column {
  kPosition,
  kNumber,
  kName,
  kSatellite,
  kFrequency,
  kPolarisation,
  kSymbolRate,
  kFec,
  kServiceId,
  kVideoPid,
  kAudioPid,
  kPcrPid,
  kPmtPid,
  kAgeLimit,
  kKind,
  kLock,
  kEncrypted,
  kGroups,
};

using common::csv::kYes;
// The fixed All, TV and Radio groups come first in every store.
constexpr int kFirstListedGroup = 3;

using Memberships = std::unordered_map<const TChannelItem*, std::vector<const TGroupItem*>>;

// Only the user's groups are collected; a channel in none of them gets no entry.
Memberships membershipsOf(const TSatelliteStore& store) {
  Memberships out;
  for (int g = kFirstListedGroup; g < store.GroupCount(); ++g) {
    const TGroupItem* group = store.GetGroup(g);
    for (const TChannelItem* channel : group->Channels()) {
      auto& groups = out[channel];
      // A channel listed more than once in one group is recorded once, since that group is still
      // the last pushed.
      if (groups.empty() || groups.back() != group) groups.push_back(group);
    }
  }
  return out;
}

std::string groupsText(const Memberships& memberships, const TChannelItem* channel) {
  std::string out;
  const auto found = memberships.find(channel);
  if (found == memberships.end()) return out;
  for (const TGroupItem* group : found->second) {
    if (!out.empty()) out += kChannelCsvGroupSeparator;
    out += common::text::latin1ToUtf8(group->Name);
  }
  return out;
}

std::vector<std::string> rowOf(const TChannelItem& channel, int position, const Memberships& memberships) {
  const TTransponderItem* tp = channel.Transponder;
  const auto utf8 = [](const std::string& latin1) { return common::text::latin1ToUtf8(latin1); };
  // Position is 0-based and the number column 1-based: the first channel gives "0" and "1".
  return {std::to_string(position),
          std::to_string(position + 1),
          utf8(channel.Name),
          tp && tp->Satellite ? utf8(tp->Satellite->Name) : std::string(),
          tp ? std::to_string(tp->Frequency) : std::string(),
          tp ? (tp->Polarization == 1 ? "H" : "V") : "",
          tp ? std::to_string(tp->SymbolRate) : std::string(),
          tp ? std::string(DisplayName(FecNames, tp->Fec)) : std::string(),
          std::to_string(channel.ServiceId),
          std::to_string(channel.VideoPid),
          std::to_string(channel.AudioPid),
          std::to_string(channel.PcrPid),
          std::to_string(channel.PmtPid),
          std::to_string(channel.AgeLimit),
          std::string(DisplayName(ServiceTypeNames, channel.ServiceType)),
          channel.Locked ? kYes : "",
          channel.Encrypted ? kYes : "",
          groupsText(memberships, &channel)};
}

// Only the values a row alters are set; an unset one leaves the channel's value as it is.
struct Change {
  TChannelItem* channel = nullptr;
  int line = 0;
  std::optional<std::string> name;  // Latin-1
  std::optional<uint8_t> serviceType;
  std::optional<bool> lock, encrypted;
  std::optional<std::vector<TGroupItem*>> groups;
};

// A non-empty error means nothing is applied, and the changes may then be incomplete.
struct Plan {
  std::string error;
  std::vector<Change> changes;  // in file order
  std::vector<common::csv::Warning> warnings;
};

using Key = std::tuple<std::string, std::string, std::string, std::string>;

Plan plan(const TSatelliteStore& store, const common::csv::Table& table, int& rows) {
  Plan out;
  // Each known heading is mapped to the first column carrying it; unknown headings are ignored and
  // absent ones stay -1.
  std::array<int, kChannelCsvColumns.size()> at{};
  at.fill(-1);
  for (size_t c = 0; c < table.heading.size(); ++c) {
    for (size_t k = 0; k < kChannelCsvColumns.size(); ++k) {
      if (table.heading[c] == kChannelCsvColumns[k] && at[k] < 0) at[k] = int(c);
    }
  }
  // Position takes precedence; without it the satellite, frequency and service id columns are all
  // required.
  const bool byPosition = at[kPosition] >= 0;
  if (!byPosition && (at[kFrequency] < 0 || at[kServiceId] < 0 || at[kSatellite] < 0)) {
    out.error = common::csv::lineError(
        1, "the heading names neither Position nor Satellite, Frequency and Service id to find channels by");
    return out;
  }
  // A column absent from the file gives null, which the value checks below take as leave
  // unchanged.
  const auto field = [&at](const common::csv::Row& row, Column c) -> const std::string* {
    return at[c] < 0 ? nullptr : &row.fields[size_t(at[c])];
  };

  const Memberships memberships = membershipsOf(store);
  const int count = store.ChannelCount();
  // The store's own export rows, so a file cell is compared as text with what export would write
  // and an untouched cell produces no change.
  std::vector<std::vector<std::string>> current;
  current.reserve(size_t(count));
  for (int position = 0; position < count; ++position)
    current.push_back(rowOf(*store.GetChannel(position), position, memberships));
  const auto keyOf = [&at](const std::string& satellite, const std::string& frequency, const std::string& polarisation,
                           const std::string& serviceId) {
    // Without a polarisation column, both the store's keys and the rows' keys carry an empty
    // polarisation, so it matches any.
    return Key{satellite, frequency, at[kPolarisation] < 0 ? "" : polarisation, serviceId};
  };
  std::map<Key, std::vector<int>> byKey;
  if (!byPosition) {
    for (int position = 0; position < count; ++position) {
      const auto& r = current[size_t(position)];
      byKey[keyOf(r[kSatellite], r[kFrequency], r[kPolarisation], r[kServiceId])].push_back(position);
    }
  }

  // The file line that claimed each channel, 0 meaning unclaimed.
  std::vector<int> takenBy(size_t(count), 0);
  rows = int(table.rows.size());
  for (const auto& row : table.rows) {
    // The error ends planning; the caller applies nothing from a plan that carries one.
    const auto fail = [&](const std::string& reason) {
      out.error = common::csv::lineError(row.line, reason);
      return out;
    };
    int position = -1;
    if (byPosition) {
      const auto number = common::csv::numberOf(*field(row, kPosition));
      if (!number) return fail("Position \"" + *field(row, kPosition) + "\" is not a number");
      // A position past the last channel stays -1 and becomes the no-match warning below.
      if (*number < count) position = int(*number);
      // A table from before the positions changed would otherwise rename
      // other channels; the service id tells.
      if (position >= 0 && at[kServiceId] >= 0 && *field(row, kServiceId) != current[size_t(position)][kServiceId]) {
        out.warnings.push_back({row.line, "position " + std::to_string(position) + " holds another service (id " +
                                              current[size_t(position)][kServiceId] + "); the row is not applied"});
        continue;
      }
    } else {
      const auto found =
          byKey.find(keyOf(*field(row, kSatellite), *field(row, kFrequency),
                           at[kPolarisation] < 0 ? "" : *field(row, kPolarisation), *field(row, kServiceId)));
      if (found != byKey.end()) {
        // Channels sharing a key are taken in store order by successive rows; when all are taken
        // the first is used, so the duplicate warning names its line, e.g. two matching channels
        // and three rows warn on the third.
        for (const int p : found->second) {
          if (takenBy[size_t(p)] == 0) {
            position = p;
            break;
          }
        }
        if (position < 0) position = found->second.front();
      }
    }
    if (position < 0) {
      out.warnings.push_back({row.line, "no channel matches this row; it is not added"});
      continue;
    }
    if (takenBy[size_t(position)] != 0) {
      out.warnings.push_back(
          {row.line, "the channel of this row is already on line " + std::to_string(takenBy[size_t(position)])});
      continue;
    }
    takenBy[size_t(position)] = row.line;

    const auto& now = current[size_t(position)];
    Change change;
    change.channel = store.GetChannel(position);
    change.line = row.line;
    // A changed name must convert to Latin-1, or the whole import fails on this line.
    if (const auto* name = field(row, kName); name && *name != now[kName]) {
      const auto latin1 = common::text::utf8ToLatin1(*name);
      if (!latin1) return fail("the name \"" + *name + "\" holds a character the receiver cannot store (not Latin-1)");
      change.name = *latin1;
    }
    if (const auto* kind = field(row, kKind); kind && *kind != now[kKind]) {
      // The kind must equal a table entry exactly, and its index becomes the stored service type.
      const auto found = std::find(ServiceTypeNames.begin(), ServiceTypeNames.end(), *kind);
      if (found == ServiceTypeNames.end()) return fail("TV/Radio is \"" + *kind + "\", not TV or Radio");
      change.serviceType = uint8_t(found - ServiceTypeNames.begin());
    }
    // The pointers to members let Lock and Encrypted share one check.
    const std::pair<Column, std::optional<bool> Change::*> flags[] = {{kLock, &Change::lock},
                                                                      {kEncrypted, &Change::encrypted}};
    for (const auto& [column, member] : flags) {
      const auto* text = field(row, column);
      if (!text || *text == now[column]) continue;
      const auto value = common::csv::flagOf(*text);
      if (!value) return fail(std::string(kChannelCsvColumns[column]) + " is \"" + *text + "\", not Yes or empty");
      // A text that differs from the export but reads as the same flag sets nothing.
      if (*value != (now[column] == kYes)) change.*member = *value;
    }
    if (const auto* groups = field(row, kGroups); groups && *groups != now[kGroups]) {
      const auto latin1 = common::text::utf8ToLatin1(*groups);
      if (!latin1) return fail("the groups \"" + *groups + "\" are not Latin-1");
      std::vector<TGroupItem*> wanted;
      for (const auto& name : common::csv::splitList(*latin1)) {
        TGroupItem* group = store.FindGroup(name);
        // Only existing user groups are accepted; naming All, TV or Radio fails the import.
        if (!group || group->Index() < kFirstListedGroup)
          return fail("there is no group \"" + common::text::latin1ToUtf8(name) + "\" to list a channel in");
        wanted.push_back(group);
      }
      change.groups = std::move(wanted);
    }
    // A row with no changed value is still kept, since it claims its place in the order.
    out.changes.push_back(std::move(change));
  }
  return out;
}

bool inGroup(const TGroupItem* group, const TChannelItem* channel) {
  return std::find(group->Channels().begin(), group->Channels().end(), channel) != group->Channels().end();
}

// Applies the changes but the order; a refusal of the store names the row.
std::string applyChanges(TSatelliteStore& store, const std::vector<Change>& changes, int& changed) {
  for (const Change& change : changes) {
    TChannelItem* channel = change.channel;
    bool any = false;
    try {
      // A throw partway through leaves earlier writes in place; the caller restores the snapshot.
      if (change.name) channel->Name = *change.name;
      if (change.lock) channel->Locked = *change.lock ? 1 : 0;
      if (change.encrypted) channel->Encrypted = *change.encrypted ? 1 : 0;
      any = change.name || change.lock || change.encrypted;
      if (change.serviceType) {
        // The channel leaves the fixed group of its old kind for the new one's.
        for (const int fixed : {int(GroupTv), int(GroupRadio)}) {
          // The channel leaves both TV and Radio first, then joins the one of its new kind; a type
          // above 1 joins neither.
          if (inGroup(store.GetGroup(fixed), channel)) store.GetGroup(fixed)->RemoveChannel(channel->Index());
        }
        channel->ServiceType = *change.serviceType;
        TGroupItem* fixed = store.GetGroup(*change.serviceType == 0 ? int(GroupTv) : int(GroupRadio));
        if (*change.serviceType <= 1) fixed->AppendChannel(channel, true);
        any = true;
      }
      if (change.groups) {
        // Each user group's membership is made to match the row: removed where not wanted,
        // appended at the end where newly wanted, left in place otherwise.
        for (int g = kFirstListedGroup; g < store.GroupCount(); ++g) {
          TGroupItem* group = store.GetGroup(g);
          const bool wanted = std::find(change.groups->begin(), change.groups->end(), group) != change.groups->end();
          if (inGroup(group, channel) && !wanted) group->RemoveChannel(channel->Index());
          if (!inGroup(group, channel) && wanted) group->AppendChannel(channel, true);
        }
        any = true;
      }
    } catch (const std::exception& refusal) {
      // The store's refusal is returned as an error on this row's line, stopping the remaining
      // changes.
      return common::csv::lineError(change.line, refusal.what());
    }
    if (any) ++changed;
  }
  return {};
}

// The channels the file names take its order among the places they hold;
// the others keep theirs.
int applyOrder(TSatelliteStore& store, const std::vector<Change>& changes) {
  const int count = store.ChannelCount();
  std::vector<TChannelItem*> order;
  order.reserve(size_t(count));
  std::unordered_map<const TChannelItem*, bool> named;
  // The plan rejects a second row for a channel, so the named positions equal the changes in
  // number and next never runs past them.
  for (const Change& change : changes) named[change.channel] = true;
  size_t next = 0;
  int moved = 0;
  for (int position = 0; position < count; ++position) {
    TChannelItem* channel = store.GetChannel(position);
    // Each position held by a named channel takes the next named channel in file order: store A B
    // C D with rows for D then B gives A D C B, moving 2.
    TChannelItem* placed = named.count(channel) ? changes[next++].channel : channel;
    moved += placed != channel;
    order.push_back(placed);
  }
  // An unchanged order leaves the store untouched.
  if (moved > 0) store.ReorderChannels(order);
  return moved;
}

}  // namespace

std::vector<std::vector<std::string>> ExportChannelRows(const TSatelliteStore& store) {
  std::vector<std::vector<std::string>> out;
  out.reserve(size_t(store.ChannelCount()));
  const Memberships memberships = membershipsOf(store);
  for (int position = 0; position < store.ChannelCount(); ++position)
    out.push_back(rowOf(*store.GetChannel(position), position, memberships));
  return out;
}

std::string ExportChannelCsv(const TSatelliteStore& store) {
  std::string out =
      common::csv::formatRow(std::vector<std::string>(kChannelCsvColumns.begin(), kChannelCsvColumns.end()));
  for (const auto& row : ExportChannelRows(store)) out += common::csv::formatRow(row);
  return out;
}

// Parse errors stop the import before any planning.
common::csv::ImportOutcome ImportChannelCsv(TSatelliteStore& store, std::string_view text, bool strict) {
  common::csv::ImportOutcome out;
  const common::csv::Table table = common::csv::parse(text);
  if (!table.ok) {
    out.ok = false;
    out.error = table.error;
    return out;
  }
  Plan p = plan(store, table, out.rows);
  out.warnings = std::move(p.warnings);
  // Strict mode turns any warning into failure before the store is touched.
  if (!p.error.empty() || (strict && !out.warnings.empty())) {
    out.ok = false;
    out.error = p.error.empty() ? common::csv::strictError(out.warnings) : p.error;
    return out;
  }
  out.matched = int(p.changes.size());
  // Missing counts the channels no applied row matched.
  out.missing = store.ChannelCount() - out.matched;

  // Taken before any write, so a refusal can bring the store back whole and report nothing
  // changed.
  const std::vector<uint8_t> before = TakeSnapshot(store);
  if (std::string error = applyChanges(store, p.changes, out.changed); !error.empty()) {
    RestoreSnapshot(store, before);
    out.ok = false;
    out.error = error;
    out.changed = 0;
    return out;
  }
  // The order moves only after every field change succeeded.
  out.moved = applyOrder(store, p.changes);
  return out;
}

}  // namespace settings
