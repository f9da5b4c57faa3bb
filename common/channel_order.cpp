/*
 * Matches a document's channel entries to a reference list and turns that matching into a new
 * order for any list of document indices. match makes two passes down the document, first by
 * service id key and then by name, and a shared used flag per reference entry keeps any entry from
 * being claimed twice. Names and satellite names are compared after trimming spaces and folding
 * case with the filter's foldCase. listOrder reads only the reference indices that match stores.
 */
#include "common/channel_order.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "common/channel_filter.h"

namespace common::order {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Only spaces are trimmed, not tabs; a name of spaces alone folds to an empty text, which sameName
// and the name index both ignore.
std::string folded(std::string_view text) {
  std::string out(trimmed(text));
  for (char& c : out) c = char(filter::foldCase(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

Entry entryOf(const common::channels::Channel& channel) {
  // groups and skipped keep their defaults; the reader that has favourites fills them in
  // afterwards.
  Entry out;
  out.name = channel.name;
  out.satellite = channel.satelliteName;
  out.orbit = channel.orbit;
  out.frequency = channel.frequency;
  out.horizontal = channel.horizontal;
  out.serviceId = channel.serviceId;
  out.tv = channel.tv;
  out.locked = channel.locked;
  return out;
}

bool sameSatellite(const Entry& a, const Entry& b) {
  // If only one side knows its orbit, the satellite names decide.
  if (a.orbit && b.orbit) return *a.orbit == *b.orbit;
  return folded(a.satellite) == folded(b.satellite);
}

bool sameKey(const Entry& a, const Entry& b) {
  // Example: 11778000 and 11779500 kHz differ by 1500, within the 2000 tolerance; 11778000 and
  // 11781000 differ by 3000 and do not match. An entry without a service id never matches by key.
  return a.serviceId && b.serviceId && *a.serviceId == *b.serviceId && a.horizontal == b.horizontal &&
         std::abs(int64_t(a.frequency) - int64_t(b.frequency)) <= kFrequencyToleranceKhz && sameSatellite(a, b);
}

bool sameName(const Entry& a, const Entry& b) {
  const std::string name = folded(a.name);
  return !name.empty() && name == folded(b.name) && sameSatellite(a, b);
}

Matching match(std::span<const Entry> document, std::span<const Entry> reference) {
  Matching out;
  out.reference.assign(document.size(), std::nullopt);
  out.by.assign(document.size(), MatchedBy::None);
  std::vector<bool> used(reference.size(), false);

  // Candidates are looked up by service id, then by name, so that a large
  // list is not compared with every entry of the other.
  std::unordered_map<int32_t, std::vector<size_t>> byServiceId;
  // Keyed by the folded name; empty names are left out, so a document channel with an empty name
  // finds no candidates.
  std::unordered_map<std::string, std::vector<size_t>> byName;
  for (size_t r = 0; r < reference.size(); ++r) {
    if (reference[r].serviceId) byServiceId[*reference[r].serviceId].push_back(r);
    if (std::string name = folded(reference[r].name); !name.empty()) byName[std::move(name)].push_back(r);
  }
  // Candidate lists hold reference indices in increasing order, so the first free entry that
  // passes the test is the earliest one in the reference.
  const auto take = [&](size_t d, const std::vector<size_t>& candidates, bool (*same)(const Entry&, const Entry&),
                        MatchedBy by) {
    for (const size_t r : candidates) {
      if (used[r] || !same(document[d], reference[r])) continue;
      used[r] = true;
      out.reference[d] = r;
      out.by[d] = by;
      return;
    }
  };
  // The key pass runs over every document channel before any name match, so a name match cannot
  // take an entry that a later channel would have matched by key.
  for (size_t d = 0; d < document.size(); ++d) {
    if (!document[d].serviceId) continue;
    if (const auto found = byServiceId.find(*document[d].serviceId); found != byServiceId.end())
      take(d, found->second, sameKey, MatchedBy::Key);
  }
  for (size_t d = 0; d < document.size(); ++d) {
    if (out.reference[d]) continue;
    if (const auto found = byName.find(folded(document[d].name)); found != byName.end())
      take(d, found->second, sameName, MatchedBy::Name);
  }
  // The counts cover every document entry, whether or not it belongs to a list later passed to
  // listOrder.
  for (const MatchedBy by : out.by) {
    out.byKey += by == MatchedBy::Key;
    out.byName += by == MatchedBy::Name;
    out.unmatched += by == MatchedBy::None;
  }
  return out;
}

std::vector<size_t> listOrder(const Matching& matching, std::span<const size_t> members) {
  std::vector<size_t> matched, rest;
  for (const size_t d : members) (matching.reference[d] ? matched : rest).push_back(d);
  // Example: members {5, 2, 7}, where 5 matched reference 3, 2 matched nothing and 7 matched
  // reference 0, give {7, 5, 2}.
  std::stable_sort(matched.begin(), matched.end(),
                   [&](size_t a, size_t b) { return *matching.reference[a] < *matching.reference[b]; });
  matched.insert(matched.end(), rest.begin(), rest.end());
  return matched;
}

std::string ApplyOutcome::summary() const {
  std::string out = std::to_string(byKey) + " matched by transponder and service id, " + std::to_string(byName) +
                    " by name, " + std::to_string(unmatched) + " not matched; " + std::to_string(moved) + " moved";
  // The favourites and missing-group parts appear only when their counts are above zero.
  if (changed > 0) out += ", " + std::to_string(changed) + " took the reference's favourites and flags";
  if (groupsMissing > 0)
    out += ", " + std::to_string(groupsMissing) + " favourite group memberships not taken (no such group)";
  return out;
}

}  // namespace common::order
