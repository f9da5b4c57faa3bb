/*
 * Builds duplicate-search keys from the engine's used channels, hands them to the common grouping
 * routines, and maps the indices they return back to channel slots. listChannels collects the
 * rows, the names and the keys in one order, so the same index selects the matching entry in all
 * three. findDuplicates and slotsBeyondFirst each build a fresh listing, so they always read the
 * current channel table.
 */
#include "db_engine/duplicates.h"

#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_records.h"
#include "db_engine/vrx_state.h"

namespace vrx::duplicates {

namespace {

struct Row {
  int32_t slot;
  bool tv;
  int number;
};

// The channels in list order, their names (which the keys point into) and
// their keys.
struct Listing {
  std::vector<Row> rows;
  std::vector<std::string> names;
  std::vector<common::duplicates::Key> keys;
};

Listing listChannels() {
  Listing out;
  EngineState& s = state();
  // With no channel table, the listing is empty, so both callers return empty results.
  if (!s.hasChannelTable()) return out;
  const int count = VRX_GetChannelCount();
  out.rows.reserve(size_t(count));
  for (const bool tv : {true, false}) {
    int number = 0;
    for (int ch = 0; ch < count; ++ch) {
      const uint8_t* rec = s.channel(ch);
      // Unused slots and slots of the other list are skipped, and only matches advance `number`.
      // If slots 0 and 2 are TV and slot 1 is radio, the TV rows are numbered 1 and 2.
      if (!getField(rec, ch_rec::inUse) || (getField(rec, ch_rec::tv) != 0) != tv) continue;
      out.rows.push_back({ch, tv, ++number});
    }
  }
  // The names first, so that the keys' views stay where they point.
  out.names.reserve(out.rows.size());
  for (const Row& row : out.rows) out.names.push_back(getText(s.channel(row.slot), ch_rec::name));
  out.keys.reserve(out.rows.size());
  for (size_t i = 0; i < out.rows.size(); ++i) {
    const uint8_t* rec = s.channel(out.rows[i].slot);
    const uint32_t serviceId = getField(rec, ch_rec::serviceId);
    common::duplicates::Key key;
    key.transponder = getField(rec, ch_rec::transponder);
    // An unmatched service id stays out of the key and leaves its default in place.
    if (serviceId != uint32_t(kUnmatchedServiceId)) key.serviceId = serviceId;
    key.satellite = getField(rec, ch_rec::satellite);
    key.name = out.names[i];
    out.keys.push_back(key);
  }
  return out;
}

}  // namespace

const char* listName(bool tv) { return tv ? "TV" : "Radio"; }

std::vector<Group> findDuplicates() {
  const Listing listing = listChannels();
  std::vector<Group> out;
  for (const auto& group : common::duplicates::findGroups(listing.keys)) {
    Group shown{group.reason, {}};
    // Members are indices into the keys, and they select the same row and name because all three
    // were filled in one order.
    for (const size_t i : group.members) {
      const Row& row = listing.rows[i];
      shown.channels.push_back(
          {row.slot, row.tv, row.number, listing.names[i], VRX_GetSatelliteName(VRX_GetChannelSatellite(row.slot))});
    }
    out.push_back(std::move(shown));
  }
  return out;
}

std::vector<int32_t> slotsBeyondFirst() {
  const Listing listing = listChannels();
  std::vector<int32_t> out;
  for (const size_t i : common::duplicates::beyondFirst(listing.keys)) out.push_back(listing.rows[i].slot);
  return out;
}

}  // namespace vrx::duplicates
