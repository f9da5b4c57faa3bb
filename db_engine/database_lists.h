// The rows of the database editor's eight lists, built from the engine the
// way the view fills them after a refresh: one row per record, in the
// view's order, with the view's text. The slot is the row's record slot (for
// the CAS list the table index, for favourite lists the group number).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

namespace dblists {

enum class ListKind { Satellites, Transponders, Tv, Radio, Networks, Cas, TvFavourites, RadioFavourites };

struct Row {
  int32_t slot;
  std::string text;
};

std::vector<Row> rows(ListKind kind);

// "satellites", "transponders", "tv", "radio", "networks", "cas",
// "tv-favourites", "radio-favourites".
std::optional<ListKind> kindFromName(std::string_view name);
std::vector<std::string> kindNames();

// Row texts of single records.
std::string satelliteText(std::string_view name, uint32_t orbit);
std::string transponderText(uint32_t frequencyKhz, uint32_t symbolRate, bool horizontal, std::string_view satellite);

}  // namespace dblists

}  // namespace vrx
