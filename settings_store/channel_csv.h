// The settings file's channels as a comma-separated table for spreadsheets,
// and the table applied back: names, order, flags, TV/radio and group
// membership. Rows are in the store's order; Position is the channel's place
// (from 0), No. the number the lists show.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/csv.h"

namespace settings {

class TSatelliteStore;

inline constexpr std::array<const char*, 18> kChannelCsvColumns = {
    "Position",    "No.",       "Name",       "Satellite", "Frequency", "Polarisation",
    "Symbol rate", "FEC",       "Service id", "Video PID", "Audio PID", "PCR PID",
    "PMT PID",     "Age limit", "TV/Radio",   "Lock",      "Encrypted", "Groups"};

// The names of a channel's groups are joined by this. The fixed All, TV and
// Radio groups are not listed: TV/Radio says which of the last two holds it.
inline constexpr char kChannelCsvGroupSeparator = common::csv::kListSeparator;

// The table of the store's channels, in UTF-8 with CRLF line ends.
std::string ExportChannelCsv(const TSatelliteStore& store);
// The same table's rows without the heading, one field per column, for
// whoever shows the channels otherwise (a printed list).
std::vector<std::vector<std::string>> ExportChannelRows(const TSatelliteStore& store);

// The index of a column in kChannelCsvColumns (the size for a name that is none).
constexpr size_t ChannelCsvColumn(std::string_view name) {
  for (size_t c = 0; c < kChannelCsvColumns.size(); ++c)
    if (name == kChannelCsvColumns[c]) return c;
  return kChannelCsvColumns.size();
}

// Applies a table to the store's channels. Rows find their channel by
// Position or, without that column, by satellite, frequency, polarisation
// and service id; a channel takes the row's name, flags, kind and groups
// where those columns are present, and the channels the file names take its
// order among the places they hold. A field equal to what an export writes
// changes nothing, so an unchanged export gives back the same file. On an
// error (or with `strict`, a row that matches nothing) the store is as
// before.
common::csv::ImportOutcome ImportChannelCsv(TSatelliteStore& store, std::string_view text, bool strict);

}  // namespace settings
