// Channels on their way between two documents (the clipboard): a form both
// editors can fill and read, whichever side they come from, and its two
// encodings, the suite's own JSON and tab-separated text a spreadsheet
// takes as it is.
//
// Names are Latin-1 bytes here as in the cores; both encodings carry them as
// UTF-8. Decoding refuses malformed input with a sentence for the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common::channels {

// The clipboard's type for the JSON form.
inline constexpr const char* kMimeType = "application/x-receiver-suite-channels";

// Value ranges both encodings accept.
inline constexpr int32_t kOrbitLimit = 3600;      // tenths of a degree east, exclusive
inline constexpr int32_t kMaxServiceId = 0xFFFF;
inline constexpr int32_t kMaxPid = 0x1FFF;
inline constexpr int32_t kMaxSymbolRate = 0xFFFF;  // ksym/s

struct Channel {
  std::string name;
  std::string satelliteName;
  // Tenths of a degree east (0..3599); none when the source did not know it
  // (the text form has no column for it): the satellite is then found by
  // name.
  std::optional<int32_t> orbit;
  int32_t frequency = 0;  // kHz
  bool horizontal = false;
  int32_t symbolRate = 0;  // ksym/s
  int32_t serviceId = 0;
  int32_t videoPid = 0;
  int32_t audioPid = 0;
  int32_t pcrPid = 0;
  bool tv = true;
  bool locked = false;
  bool scrambled = false;
  // What only the database keeps: its CA-system bits and network name.
  std::optional<uint16_t> casMask;
  std::optional<std::string> network;

  bool operator==(const Channel&) const = default;
};

struct Decoded {
  std::vector<Channel> channels;
  std::string error;  // why nothing was decoded; empty on success
  bool ok() const { return error.empty(); }
};

// The text form's heading row, in its column order.
const std::vector<std::string>& textHeadings();

std::string toJson(const std::vector<Channel>& channels);
// The heading row, then one row per channel; rows end in "\n". A tab or
// line break in a name becomes a space, as a cell cannot hold one.
std::string toText(const std::vector<Channel>& channels);

// Both take UTF-8. The text form needs its heading row first (the columns
// may stand in any order, the heading's letter case does not count); an
// empty row is skipped.
Decoded fromJson(std::string_view json);
Decoded fromText(std::string_view text);

// What a paste did, for the status bar of both editors.
struct PasteCount {
  int added = 0;
  int skipped = 0;  // already there: same transponder and service id
  int refused = 0;  // a table was full
};
std::string pasteSummary(const PasteCount& count);

}  // namespace common::channels
