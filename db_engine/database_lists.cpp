#include "db_engine/database_lists.h"

#include <array>
#include <cstdio>

#include "db_engine/default_tables.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"

namespace vrx {

namespace dblists {

namespace {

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

constexpr int kFavouriteKindRadio = 0;
constexpr int kFavouriteKindTv = 1;
constexpr int kGroupsShown = 8;
constexpr size_t kGroupNameBytes = 15;

// After a refresh the view shows the satellites in slot order, where the
// display position is the slot.
std::vector<Row> satelliteRows() {
  std::vector<Row> out;
  const int32_t count = VRX_GetSatelliteCount(0);
  for (int32_t sat = 0; sat < count; ++sat) {
    out.push_back({sat, satelliteText(std::string(VRX_GetSatelliteName(sat)), uint32_t(VRX_GetSatelliteOrbit(sat)))});
  }
  return out;
}

std::vector<Row> transponderRows() {
  std::vector<Row> out;
  const int32_t count = VRX_GetTransponderCount();
  for (int32_t tp = 0; tp < count; ++tp) {
    if (!VRX_IsTransponderUsed(tp)) continue;
    out.push_back({tp, transponderText(uint32_t(VRX_GetTransponderFreq(tp)), uint32_t(VRX_GetTransponderSymbolRate(tp)),
                                       VRX_GetTransponderPolar(tp) == 1,
                                       std::string(VRX_GetSatelliteName(VRX_GetTransponderSatellite(tp))))});
  }
  return out;
}

std::vector<Row> channelRows(bool tv) {
  std::vector<Row> out;
  const int32_t count = VRX_GetChannelCount();
  for (int32_t ch = 0; ch < count; ++ch) {
    if (!VRX_IsChannelUsed(ch) || (VRX_IsTvChannel(ch) != 0) != tv) continue;
    out.push_back({ch, std::string(VRX_GetChannelName(ch))});
  }
  return out;
}

std::vector<Row> networkRows() {
  std::vector<Row> out;
  const int32_t count = VRX_GetNetworkCount();
  for (int32_t net = 0; net < count; ++net) out.push_back({net, std::string(VRX_GetNetworkName(net))});
  return out;
}

std::vector<Row> casRows() {
  std::vector<Row> out;
  int32_t index = 0;
  for (const auto& system : vrx::defaults::kCasSystems) out.push_back({index++, system.name});
  return out;
}

// A group name fills its 15 bytes when it has no terminating NUL.
std::vector<Row> favouriteRows(int kind) {
  std::vector<Row> out;
  for (int32_t group = 0; group < kGroupsShown; ++group) {
    const auto* record = reinterpret_cast<const char*>(VRX_GetFavouriteGroup(kind, group));
    std::string name;
    if (record != nullptr) {
      size_t length = 0;
      while (length < kGroupNameBytes && record[length] != '\0') ++length;
      name.assign(record, length);
    }
    out.push_back({group, name});
  }
  return out;
}

}  // namespace

std::string satelliteText(std::string_view name, uint32_t orbit) {
  char text[64];
  const std::string n(name);
  if (orbit <= 1800) {
    std::snprintf(text, sizeof text, "%s [%d.%1d E]", n.c_str(), int(orbit / 10), int(orbit % 10));
  } else {
    const int west = 3600 - int(orbit);
    std::snprintf(text, sizeof text, "%s [%d.%1d W]", n.c_str(), west / 10, west % 10);
  }
  return text;
}

std::string transponderText(uint32_t frequencyKhz, uint32_t symbolRate, bool horizontal, std::string_view satellite) {
  char text[96];
  const std::string s(satellite);
  std::snprintf(text, sizeof text, horizontal ? "%5d H %5d [%s]" : "%5d V %5d [%s]", int(frequencyKhz / 1000),
                int(symbolRate), s.c_str());
  return text;
}

std::vector<Row> rows(ListKind kind) {
  switch (kind) {
    case ListKind::Satellites: return satelliteRows();
    case ListKind::Transponders: return transponderRows();
    case ListKind::Tv: return channelRows(true);
    case ListKind::Radio: return channelRows(false);
    case ListKind::Networks: return networkRows();
    case ListKind::Cas: return casRows();
    case ListKind::TvFavourites: return favouriteRows(kFavouriteKindTv);
    case ListKind::RadioFavourites: return favouriteRows(kFavouriteKindRadio);
  }
  return {};
}

std::optional<ListKind> kindFromName(std::string_view name) {
  for (const auto& [text, kind] : kNames) {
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
