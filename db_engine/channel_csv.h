// The database's channels as a comma-separated table for spreadsheets, and
// the table applied back: names, order, flags, TV/radio and favourite
// groups. Rows are in the receiver's order, the TV list then the radio list;
// Slot is the channel's record slot (from 0), No. its number in its list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/csv.h"

namespace vrx::channel_csv {

inline constexpr std::array<const char*, 19> kColumns = {
    "Slot",        "No.",        "Name",      "Satellite", "Orbit",     "Frequency", "Polarisation",
    "Symbol rate", "Service id", "Video PID", "Audio PID", "PCR PID",   "TV/Radio",  "CA systems",
    "Network",     "Lock",       "Skip",      "Scrambled", "Favourites"};

// The names of a channel's favourite groups are joined by this.
inline constexpr char kGroupSeparator = common::csv::kListSeparator;

// An orbit (tenths of a degree east) as the Orbit column reads: "19.2 E",
// "30.0 W"; and such a text read back (none for any other text).
std::string orbitText(int32_t orbit);
std::optional<int32_t> orbitOfText(const std::string& text);

// The table of the engine's channels, in UTF-8 with CRLF line ends.
std::string exportText();
// The same table's rows without the heading, one field per column, for
// whoever shows the channels otherwise (a printed list).
std::vector<std::vector<std::string>> exportRows();

// The index of a column in kColumns (the size for a name that is none).
constexpr size_t columnIndex(std::string_view name) {
  for (size_t c = 0; c < kColumns.size(); ++c)
    if (name == kColumns[c]) return c;
  return kColumns.size();
}

// Applies a table to the engine's channels. Rows find their channel by Slot
// or, without that column, by satellite, frequency, polarisation and service
// id; a channel takes the row's name, flags, kind and favourite groups where
// those columns are present, and the channels the file names take its order
// within their lists. A field equal to what an export writes changes
// nothing, so an unchanged export gives back the same database. On an error
// (or with `strict`, a row that matches nothing) the engine is as before.
common::csv::ImportOutcome importText(std::string_view text, bool strict);

}  // namespace vrx::channel_csv
