/*
 * Builds the editor's list rows and click relations by reading the engine's record accessors on
 * each call, with nothing kept between calls. rowSlots chooses the slots a list shows: used
 * transponders, used channels split by their TV flag, or a plain 0..n-1 count. rows, rowText and
 * rowPicture turn each slot into its text and picture. related sends a click to one relate helper,
 * which gives a flag to each row of the affected lists in rows() order and records the colour key
 * and filter. factoryRowTexts reads only the built-in default tables and never the engine.
 */
#include "db_engine/database_lists.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "db_engine/default_tables.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_records.h"

namespace vrx {

namespace dblists {

namespace {

// The order here is the order kindNames returns; kindFromName needs an exact, case-sensitive
// match.
constexpr std::array<std::pair<std::string_view, ListKind>, 8> kNames{{
    {"satellites", ListKind::Satellites},
    {"transponders", ListKind::Transponders},
    {"tv", ListKind::Tv},
    {"radio", ListKind::Radio},
    {"networks", ListKind::Networks},
    {"cas", ListKind::Cas},
    {"tv-favourites", ListKind::TvFavourites},
    {"radio-favourites", ListKind::RadioFavourites},
}};

// Orbits 0..1800 are east; 1801..3600 are west, shown as 3600 minus the orbit. For example, 3475
// gives 125, shown as "12.5 W".
constexpr uint32_t kOrbitLimit = 3600;  // tenths of a degree; above it an orbit is not a position

int ballOf(bool hasServices) { return hasServices ? kServicesBall : kBlank; }

// A negative count is clamped to zero before the size_t conversion, so it gives an empty vector
// instead of a huge one. A count of 3 gives {0, 1, 2}.
std::vector<int32_t> counting(int32_t count) {
  std::vector<int32_t> out(size_t(std::max(count, 0)));
  for (int32_t i = 0; i < count; ++i) out[size_t(i)] = i;
  return out;
}

// Ascending slot order, skipping unused slots. This is the order of rows(Transponders), so a
// Relation's transponder flags line up with those rows.
std::vector<int32_t> usedTransponders() {
  std::vector<int32_t> out;
  const int32_t count = VRX_GetTransponderCount();
  for (int32_t tp = 0; tp < count; ++tp) {
    if (VRX_IsTransponderUsed(tp)) out.push_back(tp);
  }
  return out;
}

// Any nonzero VRX_IsTvChannel result counts as TV. The two calls (true and false) together cover
// every used channel once, in slot order, matching rows(Tv) and rows(Radio).
std::vector<int32_t> usedChannels(bool tv) {
  std::vector<int32_t> out;
  const int32_t count = VRX_GetChannelCount();
  for (int32_t ch = 0; ch < count; ++ch) {
    if (VRX_IsChannelUsed(ch) && (VRX_IsTvChannel(ch) != 0) == tv) out.push_back(ch);
  }
  return out;
}

// ---- related rows ---------------------------------------------------------------------

using ChannelRule = std::function<bool(int32_t ch)>;

// One flag per entry of `list`, in the same order, so the result has exactly as many entries as
// the list's rows.
std::vector<bool> marks(const std::vector<int32_t>& list, const ChannelRule& rule) {
  std::vector<bool> out;
  out.reserve(list.size());
  for (const int32_t slot : list) out.push_back(rule(slot));
  return out;
}

// Gives the unrelated channel list a full-length vector of false flags, which clears that list's
// old marks.
bool never(int32_t) { return false; }

std::string suffix(const std::string& name) { return " [" + name + "]"; }

// The two channel lists marked by one rule each, with the click's colour.
void markChannels(Relation& out, const char* colourKey, const ChannelRule& tvRule, const ChannelRule& radioRule) {
  // The channel lists are read again here, so the flags match the engine's current used channels
  // and not an older row count.
  out.channelsProcessed = true;
  out.colourKey = colourKey;
  out.tv = marks(usedChannels(true), tvRule);
  out.radio = marks(usedChannels(false), radioRule);
}

void relateSatellite(Relation& out, int32_t position) {
  // The click carries a display position; VRX_SatelliteAt turns it into the slot that transponder
  // and channel records store.
  const int32_t sat = VRX_SatelliteAt(position);
  // Only a satellite click marks transponders; every other click leaves transpondersProcessed
  // false, so the transponder list keeps its previous marks.
  out.transpondersProcessed = true;
  out.transponders = marks(usedTransponders(), [sat](int32_t tp) { return VRX_GetTransponderSatellite(tp) == sat; });
  const ChannelRule onSatellite = [sat](int32_t ch) { return VRX_GetChannelSatellite(ch) == sat; };
  markChannels(out, kSatelliteColourKey, onSatellite, onSatellite);
}

void relateTransponder(Relation& out, int32_t tp) {
  const ChannelRule onTransponder = [tp](int32_t ch) { return VRX_GetChannelTransponder(ch) == tp; };
  markChannels(out, kTransponderColourKey, onTransponder, onTransponder);
}

void relateCas(Relation& out, int32_t index) {
  // An index outside the CAS table returns with nothing processed: no list is marked or recoloured
  // and no filter is set.
  if (index < 0 || size_t(index) >= vrx::defaults::kCasSystems.size()) return;
  const auto& system = vrx::defaults::kCasSystems[size_t(index)];
  // A channel's CAS word can hold several system bits. For example, 0x0006 matches both the 0x0002
  // and the 0x0004 systems.
  const ChannelRule uses = [mask = system.bit](int32_t ch) { return (VRX_GetChannelCas(ch) & mask) != 0; };
  markChannels(out, kCasColourKey, uses, uses);
  out.filterKind = FilterKind::Cas;
  out.filterSuffix = suffix(system.name);
}

void relateNetwork(Relation& out, int32_t net) {
  const ChannelRule inNetwork = [net](int32_t ch) { return VRX_GetChannelNetwork(ch) == net; };
  markChannels(out, kNetworkColourKey, inNetwork, inNetwork);
  out.filterKind = FilterKind::Network;
  out.filterSuffix = suffix(VRX_GetNetworkName(net));
}

// A favourite group holds channels of its own kind only: the other channel
// list has no related row.
void relateFavourite(Relation& out, int32_t group, bool tv) {
  // Favourite groups are bits of the channel's favourite word: group 2 tests mask 1 << 2 = 4.
  const ChannelRule member = [group](int32_t ch) { return (VRX_GetChannelFavourites(ch) & (1 << group)) != 0; };
  markChannels(out, kFavouriteColourKey, tv ? member : never, tv ? never : member);
  out.filterKind = tv ? FilterKind::TvFavourite : FilterKind::RadioFavourite;
  out.filterSuffix = suffix(favouriteGroupName(tv ? kFavouriteKindTv : kFavouriteKindRadio, group));
}

}  // namespace

std::string rowText(ListKind kind, int32_t slot) {
  switch (kind) {
    case ListKind::Satellites:
      // The orbit is cast to uint32_t, so a negative value becomes very large and orbitText shows
      // it as an invalid orbit.
      return satelliteText(VRX_GetSatelliteName(slot), uint32_t(VRX_GetSatelliteOrbit(slot)));
    case ListKind::Transponders:
      // A polar value of 1 is horizontal; every other value is shown as "V".
      return transponderText(VRX_GetTransponderFreq(slot), uint32_t(VRX_GetTransponderSymbolRate(slot)),
                             VRX_GetTransponderPolar(slot) == 1, VRX_GetSatelliteName(VRX_GetTransponderSatellite(slot)));
    case ListKind::Tv:
    case ListKind::Radio:
      return VRX_GetChannelName(slot);
    case ListKind::Networks:
      return VRX_GetNetworkName(slot);
    case ListKind::Cas:
      // Same bounds rule as relateCas: an index outside the table gives "".
      if (slot < 0 || size_t(slot) >= defaults::kCasSystems.size()) return "";
      return defaults::kCasSystems[size_t(slot)].name;
    case ListKind::TvFavourites:
      return favouriteGroupName(kFavouriteKindTv, slot);
    case ListKind::RadioFavourites:
      return favouriteGroupName(kFavouriteKindRadio, slot);
  }
  return "";
}

int rowPicture(ListKind kind, int32_t slot) {
  switch (kind) {
    case ListKind::Satellites:
      return ballOf(VRX_SatelliteHasServices(slot));
    case ListKind::Transponders:
      return ballOf(VRX_TransponderHasServices(slot) != 0);
    case ListKind::Tv:
    case ListKind::Radio:
      return channelIcon(slot);
    // Networks, CAS and both favourite lists carry no picture.
    default:
      return kNoPicture;
  }
}

int channelIcon(int32_t ch) {
  // The flags add up. For example, a skipped and scrambled channel gives 1 + 4 = 5.
  return (VRX_IsChannelSkipped(ch) ? 1 : 0) + (VRX_IsChannelLocked(ch) ? 2 : 0) + (VRX_IsChannelScrambled(ch) ? 4 : 0);
}

std::vector<Row> satelliteRowsInDisplayOrder() {
  std::vector<Row> out;
  const int32_t count = VRX_GetSatelliteCount(0);
  // The loop index is the display position, and each Row's slot is the satellite at that position,
  // so row i's slot can differ from i.
  for (int32_t position = 0; position < count; ++position) {
    const int32_t sat = VRX_SatelliteAt(position);
    out.push_back({sat, rowText(ListKind::Satellites, sat), rowPicture(ListKind::Satellites, sat)});
  }
  return out;
}

std::vector<std::string> factoryRowTexts(ListKind kind) {
  namespace d = defaults;
  std::vector<std::string> out;
  // Slots past the default table give the SMATV name for kSmatvSlot and "" for any other slot.
  const auto satelliteName = [](size_t slot) -> std::string {
    if (slot < d::kDefaultSatellites.size()) return d::kDefaultSatellites[slot].name;
    return slot == size_t(d::kSmatvSlot) ? d::kSmatvName : "";
  };
  switch (kind) {
    case ListKind::Satellites:
      for (const auto& sat : d::kDefaultSatellites) out.push_back(satelliteText(sat.name, sat.orbit));
      // Service satellites are given orbit 0, so their rows read "<name> [0.0 E]".
      for (const auto& sat : d::kDefaultServiceSatellites) out.push_back(satelliteText(sat.name, 0));
      break;
    case ListKind::Transponders:
      // A flag byte with bits 4..6 set carries a cable modulation, not a
      // polarisation; the row shows "V" then.
      for (const auto& tp : d::kDefaultTransponders)
        out.push_back(
            transponderText(tp.frequency, tp.symbolRate, (tp.flags & 0x71) == 0x01, satelliteName(tp.satellite)));
      for (const auto& tp : d::kDefaultServiceTransponders)
        out.push_back(transponderText(tp.frequency, tp.symbolRate, tp.polarisation == 1,
                                      d::kDefaultServiceSatellites[tp.satellite].name));
      break;
    case ListKind::Tv:
    // Both channel lists get every default service channel name; the names are not split by TV or
    // radio type.
    case ListKind::Radio:
      for (const auto& ch : d::kDefaultServiceChannels) out.push_back(ch.name);
      break;
    case ListKind::Networks:
      out = {d::kDefaultNetworkName, d::kDefaultServiceNetworkName};
      break;
    case ListKind::Cas:
      for (const auto& cas : d::kCasSystems) out.push_back(cas.name);
      break;
    case ListKind::TvFavourites:
    case ListKind::RadioFavourites:
      for (int group = 0; group < kGroupsPerKind; ++group) {
        const int kindBase = kind == ListKind::TvFavourites ? kFavouriteKindTv : kFavouriteKindRadio;
        // The default group names are one flat table, indexed by the kind's base times
        // kGroupsPerKind plus the group.
        out.push_back(d::favouriteGroupName(kindBase * kGroupsPerKind + group));
      }
      break;
  }
  return out;
}

// An orbit beyond the last position (a damaged record) would come out as a
// negative western position; it is shown as the number it is.
namespace {

// "19.2 E", "30.0 W", or the number of a damaged record.
std::string orbitText(uint32_t orbit) {
  char text[32];
  // Examples: 192 gives "19.2 E", 3300 gives west 300 and "30.0 W", 3600 gives "0.0 W", and 3601
  // gives "invalid orbit 3601".
  if (orbit <= 1800) {
    std::snprintf(text, sizeof text, "%d.%1d E", int(orbit / 10), int(orbit % 10));
  } else if (orbit <= kOrbitLimit) {
    const int west = int(kOrbitLimit) - int(orbit);
    std::snprintf(text, sizeof text, "%d.%1d W", west / 10, west % 10);
  } else {
    std::snprintf(text, sizeof text, "invalid orbit %u", unsigned(orbit));
  }
  return text;
}

}  // namespace

std::string satelliteText(std::string_view name, uint32_t orbit) {
  return std::string(name) + " [" + orbitText(orbit) + "]";
}

const std::vector<std::string>& rowPartHeadings(ListKind kind) {
  // The function-local statics outlive every caller, so returning them by reference is valid;
  // every other list shares the empty vector.
  static const std::vector<std::string> satellites{"Satellite", "Orbit"};
  static const std::vector<std::string> transponders{"Frequency", "Pol.", "Symbol Rate", "Satellite"};
  static const std::vector<std::string> none;
  return kind == ListKind::Satellites ? satellites : kind == ListKind::Transponders ? transponders : none;
}

std::vector<std::string> rowParts(ListKind kind, int32_t slot) {
  if (kind == ListKind::Satellites)
    return {VRX_GetSatelliteName(slot), orbitText(uint32_t(VRX_GetSatelliteOrbit(slot)))};
  if (kind == ListKind::Transponders)
    return {std::to_string(VRX_GetTransponderFreq(slot) / 1000), VRX_GetTransponderPolar(slot) == 1 ? "H" : "V",
            std::to_string(VRX_GetTransponderSymbolRate(slot)),
            VRX_GetSatelliteName(VRX_GetTransponderSatellite(slot))};
  return {};
}

std::string transponderText(uint32_t frequencyKhz, uint32_t symbolRate, bool horizontal, std::string_view satellite) {
  char text[96];
  const std::string s(satellite);
  // %5d pads to five columns, so 3880000 kHz with 20400 and "ASIASAT2" gives " 3880 H 20400
  // [ASIASAT2]". snprintf cuts text longer than 95 characters.
  std::snprintf(text, sizeof text, horizontal ? "%5d H %5d [%s]" : "%5d V %5d [%s]", int(frequencyKhz / 1000),
                int(symbolRate), s.c_str());
  return text;
}

std::vector<int32_t> rowSlots(ListKind kind) {
  switch (kind) {
    case ListKind::Satellites:
      // Satellites are listed in slot order here, not in display order;
      // satelliteRowsInDisplayOrder gives the display order.
      return counting(VRX_GetSatelliteCount(0));
    case ListKind::Transponders:
      return usedTransponders();
    case ListKind::Tv:
      return usedChannels(true);
    case ListKind::Radio:
      return usedChannels(false);
    case ListKind::Networks:
      return counting(VRX_GetNetworkCount());
    case ListKind::Cas:
      return counting(int32_t(vrx::defaults::kCasSystems.size()));
    case ListKind::TvFavourites:
    case ListKind::RadioFavourites:
      return counting(kGroupsPerKind);
  }
  return {};
}

std::vector<Row> rows(ListKind kind) {
  std::vector<Row> out;
  // Text and picture are read afresh for each slot, so each call reflects the engine's current
  // state.
  for (const int32_t slot : rowSlots(kind)) out.push_back({slot, rowText(kind, slot), rowPicture(kind, slot)});
  return out;
}

Relation related(const Click& click) {
  Relation out;
  switch (click.kind) {
    // A click with no link returns a default Relation: nothing processed and no filter, so every
    // list keeps its marks.
    case LinkKind::None:
      break;
    case LinkKind::Satellite:
      relateSatellite(out, click.item);
      break;
    case LinkKind::Transponder:
      // A transponder click marks only the channel lists; the transponder flags stay unprocessed.
      relateTransponder(out, click.item);
      break;
    case LinkKind::Cas:
      relateCas(out, click.item);
      break;
    case LinkKind::Network:
      relateNetwork(out, click.item);
      break;
    case LinkKind::TvFavourite:
      relateFavourite(out, click.item, true);
      break;
    case LinkKind::RadioFavourite:
      relateFavourite(out, click.item, false);
      break;
  }
  return out;
}

std::optional<ListKind> kindFromName(std::string_view name) {
  for (const auto& [text, kind] : kNames) {
    // The first entry whose text matches wins; an unknown name gives nullopt.
    if (text == name) return kind;
  }
  return std::nullopt;
}

std::vector<std::string> kindNames() {
  std::vector<std::string> out;
  for (const auto& entry : kNames) out.emplace_back(entry.first);
  return out;
}

}  // namespace dblists

}  // namespace vrx
