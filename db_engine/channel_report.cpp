/*
 * Builds the printed channel report from channel_csv's export rows, so its cells are exactly the
 * text the CSV export writes. Each row goes to the TV or radio section by its TV/Radio cell. The
 * channel's favourite mask, read from the engine by the row's Slot, also copies the row into
 * buckets per kind and group. Afterwards each non-empty group becomes a further section after the
 * two list sections.
 */
#include "db_engine/channel_report.h"

#include <array>
#include <vector>

#include "common/text.h"
#include "db_engine/channel_csv.h"
#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_records.h"

namespace vrx {

namespace {

using channel_csv::columnIndex;
using common::report::Row;

// columnIndex yields kColumns.size() for an unknown name, which would index past a row. The
// static_assert rejects that case for "Favourites" at compile time.
constexpr size_t kSlot = columnIndex("Slot");
constexpr size_t kKind = columnIndex("TV/Radio");
static_assert(columnIndex("Favourites") < channel_csv::kColumns.size());

// set pairs a column name with whether its cell is non-empty, so any non-empty flag text counts as
// set.
Row reportRow(const std::vector<std::string>& csv) {
  const auto cell = [&csv](const char* column) -> const std::string& { return csv[columnIndex(column)]; };
  const auto set = [&cell](const char* column) { return std::pair{column, !cell(column).empty()}; };
  return {cell("No."),        cell("Name"),
          cell("Satellite"),  common::report::frequencyText(cell("Frequency"), cell("Polarisation")),
          cell("Service id"), common::report::flagsText({set("Lock"), set("Skip"), set("Scrambled")})};
}

}  // namespace

common::report::ChannelReport channelReport(const std::string& title, const std::string& date) {
  common::report::ChannelReport out{title, date, "", {}};
  common::report::Section tv{common::report::kTvHeading, {}};
  common::report::Section radio{common::report::kRadioHeading, {}};
  // Per kind and group, the rows of its members in list order.
  std::array<std::array<std::vector<Row>, kGroupsPerKind>, 2> groups;
  for (const auto& csv : channel_csv::exportRows()) {
    Row row = reportRow(csv);
    // The Slot cell is read back into the slot number that the engine's favourite mask needs.
    const int32_t ch = int32_t(std::stol(csv[kSlot]));
    // Only the exact text "TV" counts as TV; any other kind text goes to the radio section.
    const bool isTv = csv[kKind] == "TV";
    const int32_t mask = VRX_GetChannelFavourites(ch);
    for (int group = 0; group < kGroupsPerKind; ++group)
      if (mask & (1 << group)) groups[isTv ? kFavouriteKindTv : kFavouriteKindRadio][size_t(group)].push_back(row);
    (isTv ? tv : radio).rows.push_back(std::move(row));
  }
  size_t groupCount = 0;
  out.sections.push_back(std::move(tv));
  out.sections.push_back(std::move(radio));
  // Sections 0 and 1 are always TV and radio here, which the counts line relies on. Only groups
  // holding rows count toward groupCount.
  for (const int32_t kind : {kFavouriteKindTv, kFavouriteKindRadio}) {
    for (int group = 0; group < kGroupsPerKind; ++group) {
      auto& rows = groups[size_t(kind)][size_t(group)];
      if (rows.empty()) continue;
      ++groupCount;
      // The Latin-1 group name is converted to UTF-8, and groups are numbered from 1. For example,
      // TV group 0 named "News" gives "TV favourites 1: News", and an unnamed one gives "TV
      // favourites 1".
      const std::string name = common::text::latin1ToUtf8(favouriteGroupName(kind, group));
      std::string heading = std::string(kind == kFavouriteKindTv ? "TV" : "Radio") + " favourites " +
                            std::to_string(group + 1) + (name.empty() ? "" : ": " + name);
      out.sections.push_back({std::move(heading), std::move(rows)});
    }
  }
  out.counts = common::report::countsText(out.sections[0].rows.size(), out.sections[1].rows.size(), groupCount);
  return out;
}

}  // namespace vrx
