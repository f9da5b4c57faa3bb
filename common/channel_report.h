// What a printed channel list shows, free of any page layout: a title (the
// file's base name), the date and the counts for every page's header, then
// sections (the TV list, the radio list, one per favourite group), each a
// table of the same columns. The texts are UTF-8, made by the same readers
// as the channel tables' CSV export, so a print and a spreadsheet agree.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common::report {

enum Column { kNumber, kName, kSatellite, kFrequency, kServiceId, kFlags };
inline constexpr std::array<const char*, 6> kColumns = {"No.", "Name", "Satellite", "Frequency", "Service id", "Flags"};
using Row = std::array<std::string, kColumns.size()>;

inline constexpr const char* kTvHeading = "TV channels";
inline constexpr const char* kRadioHeading = "Radio channels";

struct Section {
  std::string heading;
  std::vector<Row> rows;
};

struct ChannelReport {
  std::string title;   // the document's base name
  std::string date;    // "YYYY-MM-DD"
  std::string counts;  // "N TV channels, M radio channels, G favourite groups"
  std::vector<Section> sections;
};

// The file name without its folder; "Untitled" for a document never saved.
std::string baseName(std::string_view path);
// Today's local date as the header shows it.
std::string today();
std::string countsText(size_t tv, size_t radio, size_t groups);
// The set flags' names (the CSV headings of their columns), comma-separated.
std::string flagsText(const std::vector<std::pair<const char*, bool>>& flags);
// "11778 V" from the CSV's frequency and polarisation cells.
std::string frequencyText(const std::string& frequency, const std::string& polarisation);

}  // namespace common::report
