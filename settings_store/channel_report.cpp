/*
 * Builds the printed channel report from the CSV export's rows, so the report shows the same texts
 * as the table. Each row becomes a report row and goes into the TV or radio section, chosen by the
 * channel's ServiceType. After that, each non-empty group from index 3 onward gets its own
 * section, reusing those rows. The pointer-to-row map links a group's channels to their rows. The
 * counts line uses the first two sections and the number of group sections.
 */
#include "settings_store/channel_report.h"

#include <unordered_map>
#include <vector>

#include "common/text.h"
#include "settings_store/channel_csv.h"
#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/satellite_store.h"

namespace settings {

namespace {

using common::report::Row;

// The fixed All, TV and Radio groups come first in every store; the TV and
// radio sections stand for them.
constexpr int kFirstListedGroup = 3;

Row reportRow(const std::vector<std::string>& csv) {
  // Cells are found by column heading, so this follows the CSV column order without fixed indices.
  const auto cell = [&csv](const char* column) -> const std::string& { return csv[ChannelCsvColumn(column)]; };
  // A flag counts as set whenever its exported cell is non-empty.
  const auto set = [&cell](const char* column) { return std::pair{column, !cell(column).empty()}; };
  return {cell("No."),        cell("Name"),
          cell("Satellite"),  common::report::frequencyText(cell("Frequency"), cell("Polarisation")),
          cell("Service id"), common::report::flagsText({set("Lock"), set("Encrypted")})};
}

}  // namespace

common::report::ChannelReport ChannelReport(const TSatelliteStore& store, const std::string& title,
                                            const std::string& date) {
  common::report::ChannelReport out{title, date, "", {}};
  common::report::Section tv{common::report::kTvHeading, {}};
  common::report::Section radio{common::report::kRadioHeading, {}};
  std::vector<Row> rows;
  // Keyed by channel pointer, so group sections can reuse a channel's row without rebuilding it.
  std::unordered_map<const TChannelItem*, size_t> rowOf;
  const auto csvRows = ExportChannelRows(store);
  rows.reserve(csvRows.size());
  for (size_t position = 0; position < csvRows.size(); ++position) {
    rows.push_back(reportRow(csvRows[position]));
    // Export rows follow the store's order, so row `position` belongs to the channel at that
    // position.
    const TChannelItem* channel = store.GetChannel(int(position));
    rowOf[channel] = position;
    (channel->ServiceType == 1 ? radio : tv).rows.push_back(rows.back());
  }
  out.sections.push_back(std::move(tv));
  out.sections.push_back(std::move(radio));
  size_t groupCount = 0;
  // Empty groups get no section and are not counted.
  for (int g = kFirstListedGroup; g < store.GroupCount(); ++g) {
    const TGroupItem* group = store.GetGroup(g);
    if (group->Channels().empty()) continue;
    ++groupCount;
    // Group names are converted from Latin-1 to UTF-8 to match the UTF-8 cells of the export.
    common::report::Section section{"Group: " + common::text::latin1ToUtf8(group->Name), {}};
    for (const TChannelItem* channel : group->Channels()) {
      const auto found = rowOf.find(channel);
      // A channel with no export row is left out of the group's section.
      if (found != rowOf.end()) section.rows.push_back(rows[found->second]);
    }
    out.sections.push_back(std::move(section));
  }
  // Sections 0 and 1 are TV and radio, because they were pushed first.
  out.counts = common::report::countsText(out.sections[0].rows.size(), out.sections[1].rows.size(), groupCount);
  return out;
}

}  // namespace settings
