// Which channels a list shows while the user types a filter: the rule both
// editors share, on the receiver's own single-byte names (Latin-1), so that
// a window asks it row by row without making a text of every name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common::filter {

// A typed filter, made once per keystroke. Spaces around the text do not
// count; a text of digits only also stands for that number.
struct ChannelFilter {
  std::string folded;             // the text in one letter case
  std::optional<uint32_t> number;  // the text read as a number
  bool empty() const { return folded.empty(); }
};

ChannelFilter makeChannelFilter(std::string_view latin1Text);

// One letter case for Latin-1: A-Z and the accented capitals (0xC0-0xDE but
// 0xD7, the multiplication sign) become small. An accented letter stays
// accented, so "e" never finds "é".
unsigned char foldCase(unsigned char c);

// What the rule reads of a row: its name, and the numbers the row shows
// (a list without them leaves them out).
struct ChannelFields {
  std::string name;
  std::optional<uint32_t> serviceId;
  std::optional<uint32_t> frequency;  // as the list shows it (MHz)
};

// An empty filter lets every row through; otherwise the name contains the
// text in either letter case, or a typed number equals the service id or
// the frequency.
bool channelMatches(const ChannelFilter& filter, std::string_view name, std::optional<uint32_t> serviceId,
                    std::optional<uint32_t> frequency);
inline bool channelMatches(const ChannelFilter& filter, const ChannelFields& row) {
  return channelMatches(filter, row.name, row.serviceId, row.frequency);
}

// What a filtered list holds.
enum class Counted { Channels, Groups };
// The status bar's "N of M channels" while a filter is set.
std::string shownCountText(int shown, int total, Counted counted = Counted::Channels);

}  // namespace common::filter
