// The rows of the database editor's eight lists, built from the engine the
// way the view fills them after a refresh: one row per record, in the
// view's order, with the view's text and picture. The slot is the row's
// record slot (for the CAS list the table index, for favourite lists the
// group number). Also the view's rule for which rows relate to a clicked
// item, so that a window only colours what it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrx {

namespace dblists {

enum class ListKind { Satellites, Transponders, Tv, Radio, Networks, Cas, TvFavourites, RadioFavourites };

// The picture a row carries. Satellite and transponder rows: kBlank or
// kServicesBall (the record has services). Channel rows: the channel icon,
// 1 if skipped + 2 if locked + 4 if scrambled (0..7). Other lists: kNoPicture.
inline constexpr int kNoPicture = -1;
inline constexpr int kBlank = 0;
inline constexpr int kServicesBall = 1;

struct Row {
  int32_t slot;
  std::string text;
  int picture = kNoPicture;
};

// The record slots of a list's rows, in the rows' order, without their
// texts; satellites in slot order.
std::vector<int32_t> rowSlots(ListKind kind);

// The rows of a list; satellites in slot order.
std::vector<Row> rows(ListKind kind);

// The text and picture of one row, read from the engine on every call, so a
// window that keeps only slots shows what the engine holds. `slot` is a
// record slot as rowSlots gives it (a satellite's slot, not its display
// position); a CAS index outside the table gives an empty text.
std::string rowText(ListKind kind, int32_t slot);
int rowPicture(ListKind kind, int32_t slot);

// The texts a list shows for the factory database with its default
// services (so the channel lists have rows too), read from the built-in
// tables without touching the engine: what a window must show whole at its
// start size.
std::vector<std::string> factoryRowTexts(ListKind kind);

// The satellites in the current display order (the database's sort mode):
// row i is display position i, its slot the satellite at that position.
std::vector<Row> satelliteRowsInDisplayOrder();

// The channel icon of a channel slot (0..7, see Row::picture).
int channelIcon(int32_t ch);

// "satellites", "transponders", "tv", "radio", "networks", "cas",
// "tv-favourites", "radio-favourites".
std::optional<ListKind> kindFromName(std::string_view name);
std::vector<std::string> kindNames();

// What the satellite and transponder lists' rows are made of, as the
// columns of their Details: name and orbit; frequency (MHz), polarisation,
// symbol rate and satellite. Empty for the other lists.
const std::vector<std::string>& rowPartHeadings(ListKind kind);
std::vector<std::string> rowParts(ListKind kind, int32_t slot);

// Row texts of single records.
std::string satelliteText(std::string_view name, uint32_t orbit);
std::string transponderText(uint32_t frequencyKhz, uint32_t symbolRate, bool horizontal, std::string_view satellite);

// ---- related rows of a clicked item --------------------------------------------------

// The profile keys of the lists' text colours, as the user's profile has
// always kept them: a relation names the colour of the list clicked, and
// the channel lists have their own.
inline constexpr const char* kSatelliteColourKey = "Color Sat";
inline constexpr const char* kTransponderColourKey = "Color TP";
inline constexpr const char* kChannelColourKey = "Color Ch";
inline constexpr const char* kCasColourKey = "Color CAS";
inline constexpr const char* kNetworkColourKey = "Color Network";
inline constexpr const char* kFavouriteColourKey = "Color Favorate";

// The list last clicked; channel lists never change it.
enum class LinkKind { None, Satellite, Transponder, Cas, Network, TvFavourite, RadioFavourite };

// How a channel list is filtered for its context menu after a click.
enum class FilterKind { None = 0, Network = 1, Cas = 2, TvFavourite = 3, RadioFavourite = 4 };

// A click on a row: for satellites the display position, for transponders
// the slot, for the other lists the row number.
struct Click {
  LinkKind kind = LinkKind::None;
  int32_t item = 0;
};

// What a click relates: one flag per row of rows(Transponders), rows(Tv) and
// rows(Radio), in their order. Lists not processed keep their previous marks.
struct Relation {
  bool transpondersProcessed = false;  // only a satellite click marks them
  bool channelsProcessed = false;
  std::vector<bool> transponders;
  std::vector<bool> tv;
  std::vector<bool> radio;
  // The profile key of the colour of related rows in the processed lists.
  std::string colourKey;
  // The channel lists' filter and its suffix " [name]" (empty for none).
  FilterKind filterKind = FilterKind::None;
  std::string filterSuffix;
};

Relation related(const Click& click);

}  // namespace dblists

}  // namespace vrx
