/*
 * Builds a filter from what the user typed and tests list rows against it, and writes the status
 * bar's count text. makeChannelFilter trims the text, folds it to one letter case once, and keeps
 * a digits-only text as a number. channelMatches folds only the name's bytes as it searches, so it
 * relies on the filter's text having been folded by makeChannelFilter.
 */
#include "common/channel_filter.h"

#include <algorithm>

namespace common::filter {

unsigned char foldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // Example: 0xC9 becomes 0xE9 and 0xDE becomes 0xFE; bytes 0xDF and above, and 0xD7, are left as
  // they are.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  return c;
}

ChannelFilter makeChannelFilter(std::string_view latin1Text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!latin1Text.empty() && isSpace(latin1Text.front())) latin1Text.remove_prefix(1);
  while (!latin1Text.empty() && isSpace(latin1Text.back())) latin1Text.remove_suffix(1);
  ChannelFilter filter;
  filter.folded.reserve(latin1Text.size());
  for (const char c : latin1Text) filter.folded += char(foldCase(static_cast<unsigned char>(c)));
  // Ten digits may already pass what a field holds; such a number finds no
  // row, which is right, but must not wrap round to one that does.
  if (!latin1Text.empty() && latin1Text.size() <= 9 &&
      std::all_of(latin1Text.begin(), latin1Text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // At most nine digits reach here, so the largest value, 999999999, stays below the 4294967295
    // a uint32_t holds.
    uint32_t value = 0;
    for (const char c : latin1Text) value = value * 10 + uint32_t(c - '0');
    filter.number = value;
  }
  return filter;
}

bool channelMatches(const ChannelFilter& filter, std::string_view name, std::optional<uint32_t> serviceId,
                    std::optional<uint32_t> frequency) {
  if (filter.empty()) return true;
  // A number match is tried first, but a digits text still goes on to the name search: "1" also
  // finds any name containing "1".
  if (filter.number && ((serviceId && *serviceId == *filter.number) || (frequency && *frequency == *filter.number)))
    return true;
  const std::string& wanted = filter.folded;
  // A text longer than the name cannot occur in it, so the search is skipped.
  if (wanted.size() > name.size()) return false;
  // Only the name side is folded here; b comes from filter.folded, which makeChannelFilter already
  // folded.
  const auto same = [](char a, char b) { return foldCase(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b); };
  return std::search(name.begin(), name.end(), wanted.begin(), wanted.end(), same) != name.end();
}

std::string shownCountText(int shown, int total, Counted counted) {
  // The noun follows the total, not the shown count: "0 of 1 channel", "2 of 5 channels".
  const char* noun = counted == Counted::Channels ? (total == 1 ? " channel" : " channels")
                                                  : (total == 1 ? " favourite group" : " favourite groups");
  return std::to_string(shown) + " of " + std::to_string(total) + noun;
}

}  // namespace common::filter
