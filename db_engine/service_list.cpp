/*
 * Builds the receiver's service list from one list-view settings record. The record is chosen by
 * the current mode and the channel's kind. The build numbers channels, collects those that pass
 * the record's filters from a favourite group or from all slots, then sorts or groups them by the
 * record's sort type. One process-wide ServiceListState holds the result: VRX_BuildServiceList
 * overwrites it and the accessors read it. A grouped list stores its groups back to back, and each
 * group's count tells how many consecutive entries it took. The state functions copy that state
 * member by member so that a snapshot can put it back exactly.
 */
#include "db_engine/service_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "db_engine/default_tables.h"
#include "db_engine/vrx_defaults.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_nv.h"
#include "db_engine/vrx_records.h"
#include "db_engine/vrx_state.h"

namespace vrx {

namespace {

// Grouping by transponder gives one group per transponder slot, so this is the group capacity, and
// both regroup functions clamp their group count to it.
constexpr std::size_t kMaxGroups = kTransponderSlots;
constexpr uint8_t kFilterOff8 = 0xFF;
constexpr uint16_t kFilterOff16 = 0xFFFF;

// list holds channel slots in list order, its first `length` entries used and the rest kNoService;
// numbers is indexed by channel slot, -1 for an unnumbered one; firstBuild stays true until a
// build has cleared the skip filters.
struct ServiceListState {
  std::array<uint16_t, kChannelSlots> list;
  std::size_t length = 0;
  std::array<ServiceGroup, kMaxGroups> groups{};
  std::size_t groupCount = 0;
  int sortType = 0;
  std::array<int16_t, kChannelSlots> numbers;
  bool firstBuild = true;

  ServiceListState() {
    list.fill(kNoService);
    numbers.fill(-1);
  }
};

ServiceListState& serviceList() {
  static ServiceListState* list = new ServiceListState();  // lives for the process
  return *list;
}

// The filter and sort parameters of one list-view settings record.
struct ListView {
  uint8_t kind, favouriteMask, satellite, sortType, mode, added, lock, skip;
  uint16_t cas, network, transponder;
  std::string pattern;
};

// The braces fill ListView by position, so the fields read here must follow the order in which its
// members are declared.
ListView readListView(const uint8_t* r) {
  auto byte = [r](Field f) { return uint8_t(getField(r, f)); };
  auto word = [r](Field f) { return uint16_t(getField(r, f)); };
  return ListView{byte(listview_rec::kind),        byte(listview_rec::favouriteMask),
                  byte(listview_rec::satelliteFilter), byte(listview_rec::sortType),
                  byte(listview_rec::modeFilter),  byte(listview_rec::addedFilter),
                  byte(listview_rec::lockFilter),  byte(listview_rec::skipFilter),
                  word(listview_rec::casFilter),   word(listview_rec::networkFilter),
                  word(listview_rec::transponderFilter), getText(r, listview_rec::namePattern)};
}

// ---- channel access ---------------------------------------------------------------------------

int usableChannelCount() {
  const EngineState& s = state();
  // Capped at kChannelSlots so that loops over channels never index past the per-slot arrays; 0
  // when no channel table is loaded.
  return s.hasChannelTable() ? std::min<int>(s.channelCount, kChannelSlots) : 0;
}

uint32_t channelField(int ch, Field f) { return getField(state().channel(ch), f); }

bool channelInUse(int ch) { return channelField(ch, ch_rec::inUse) != 0; }

bool channelScrambled(int ch) {
  // A set CAS bit counts as scrambled even when the scrambled flag is clear.
  return channelField(ch, ch_rec::scrambled) != 0 || channelField(ch, ch_rec::casMask) != 0;
}

// ---- filters ----------------------------------------------------------------------------------

char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// '*' matches any run of characters (also none), '?' any one; letters regardless of case.
bool matchesPattern(const std::string& pattern, const std::string& name) {
  // Greedy match with one backtrack point: starP is the last '*' seen and starN the name position
  // it currently stands in for; on a mismatch the star takes one more character. Example: pattern
  // "a*c" and name "abc": 'a' matches, '*' records starP 1 and starN 1, 'c' fails against 'b', so
  // the star takes 'b' and 'c' then matches 'c'.
  std::size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars were skipped because they may match nothing, so "ab*" accepts "ab"; any other
  // pattern character left over fails.
  return p == pattern.size();
}

// Each filter set to 0xFF (0xFFFF for the 16-bit ones) accepts every channel; the checks stop at
// the first one that fails, and the name pattern, which has no off value, is tested last.
bool passesFilters(const ListView& v, int ch) {
  auto equalUnlessOff = [ch](uint8_t filter, Field f) {
    return filter == kFilterOff8 || channelField(ch, f) == filter;
  };
  auto sharesBitUnlessOff = [ch](uint8_t filter, Field f) {
    return filter == kFilterOff8 || (channelField(ch, f) & filter) != 0;
  };
  if (!equalUnlessOff(v.kind, ch_rec::tv)) return false;
  if (!sharesBitUnlessOff(v.favouriteMask, ch_rec::favourites)) return false;
  // The CAS filter needs every bit it holds: filter 0x0006 passes mask 0x0007 but not 0x0002.
  if (v.cas != kFilterOff16 && (channelField(ch, ch_rec::casMask) & v.cas) != v.cas) return false;
  // Only the low byte of the network filter counts, so 0x01FF is off and 0x0103 selects network 3.
  if ((v.network & 0xFF) != kFilterOff8 && channelField(ch, ch_rec::network) != (v.network & 0xFFu)) return false;
  if (v.transponder != kFilterOff16 && channelField(ch, ch_rec::transponder) != v.transponder) return false;
  if (!equalUnlessOff(v.satellite, ch_rec::satellite)) return false;
  if (!sharesBitUnlessOff(v.mode, ch_rec::modeMask)) return false;
  if (!equalUnlessOff(v.added, ch_rec::added)) return false;
  if (!equalUnlessOff(v.lock, ch_rec::locked)) return false;
  if (!equalUnlessOff(v.skip, ch_rec::skipped)) return false;
  return matchesPattern(v.pattern, getText(state().channel(ch), ch_rec::name));
}

// ---- record choice and repair -----------------------------------------------------------------

// The once-per-process reset: every list starts with skipped channels hidden.
void clearSkipFilters() {
  // A skip filter of 0 lets through only channels whose skipped field is 0; each record is written
  // back to the list-view region at its own offset, i times the record size.
  EngineState& s = state();
  for (int i = 0; i < kListViewRecords; ++i) {
    uint8_t* record = s.listViewRecord(i);
    setField(record, listview_rec::skipFilter, 0);
    VRX_NvWrite(kRegionListView, uint32_t(i * kListViewRecSize), kListViewRecSize, record);
  }
}

// The record serving channels of this kind in the current mode, repaired when unusable.
const uint8_t* chooseListView(bool tv) {
  EngineState& s = state();
  // Records 0 and 1 serve radio and TV in any mode other than radio, and 2 and 3 serve them in
  // radio mode; a TV channel in radio mode uses record 3.
  const int index = (s.mode == kModeRadio ? 2 : 0) + (tv ? 1 : 0);
  if (listview_rec::isValid(s.listViewRecord(index))) return s.listViewRecord(index);
  // The region is rewritten from offset 0 with the factory defaults and read back into RAM, so the
  // records the defaults cover are replaced even when they were valid.
  VRX_NvWrite(kRegionListView, 0, uint32_t(defaults::kListViewDefaults.size()), defaults::kListViewDefaults.data());
  VRX_NvRead(kRegionListView, 0, uint32_t(s.listView.size()), s.listView.data());
  if (!listview_rec::isValid(s.listViewRecord(index))) {
    // The EEPROM could not supply them: the receiver regions go back to the factory state in RAM.
    restoreEepromDefaults();
    writeSettingsTemplate();
  }
  return s.listViewRecord(index);
}

// ---- numbering and collecting -----------------------------------------------------------------

void numberChannels(const ListView& v) {
  // Numbers count from 1 in slot order over channels in use of the record's kind that share a mode
  // bit with it; with numbering by satellite and a satellite filter set, only that satellite's
  // channels count. Favourites, lock, skip and name filters play no part, so a channel hidden from
  // the list can still hold a number.
  ServiceListState& sl = serviceList();
  const EngineState& s = state();
  const bool bySatellite = getField(s.settings.data(), settings_rec::numberBySatellite) != 0;
  sl.numbers.fill(-1);
  int16_t next = 1;
  for (int ch = 0; ch < usableChannelCount(); ++ch) {
    const bool numbered = channelInUse(ch) && channelField(ch, ch_rec::tv) == v.kind &&
                          (channelField(ch, ch_rec::modeMask) & v.mode) != 0 &&
                          (!bySatellite || v.satellite == kFilterOff8 || channelField(ch, ch_rec::satellite) == v.satellite);
    if (numbered) sl.numbers[ch] = next++;
  }
}

void append(uint16_t ch) {
  ServiceListState& sl = serviceList();
  if (sl.length < sl.list.size()) sl.list[sl.length++] = ch;
}

// Only a mask with exactly one bit below kGroupsPerKind picks a group: 0x04 gives group 2, while
// 0x05 or 0 falls back to group 0.
int favouriteGroupOfMask(uint8_t mask) {
  for (int g = 0; g < kGroupsPerKind; ++g) {
    if (mask == (1u << g)) return g;
  }
  return 0;
}

// The list taken from one favourite group, in the group's order.
void collectFavourites(const ListView& v) {
  const uint8_t* group = state().favouriteGroup(v.kind, favouriteGroupOfMask(v.favouriteMask));
  for (int i = 0; i < kFavouriteEntries; ++i) {
    const uint32_t entry = getField(group, fav_rec::entry(i));
    if (entry == fav_rec::kEmptyEntry) break;
    // An entry beyond the stored channels names no channel; the record is never read.
    if (int(entry) >= usableChannelCount()) continue;
    // The favourite filter is applied again inside passesFilters, so the channel must also carry a
    // bit of the mask.
    if (channelInUse(int(entry)) && passesFilters(v, int(entry))) append(uint16_t(entry));
  }
}

void collectChannels(const ListView& v) {
  for (int ch = 0; ch < usableChannelCount(); ++ch) {
    if (channelInUse(ch) && passesFilters(v, ch)) append(uint16_t(ch));
  }
}

// ---- sorting ----------------------------------------------------------------------------------

// Shell sort over items; cmp(a, b) < 0 when a belongs before b. An item moves back only past a
// neighbour that compares strictly after it; ties fall back on the original position so that
// equal keys keep their order across the passes with a gap above 1 as well.
template <typename Key, typename Compare>
void shellSort(std::span<uint16_t> items, const std::vector<Key>& keys, Compare cmp) {
  // Each item carries its position at the call, which indexes `keys`, so keys stay tied to their
  // items while they move and also break ties.
  struct Item {
    uint16_t value;
    uint32_t position;
  };
  std::vector<Item> work(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) work[i] = {items[i], uint32_t(i)};
  auto after = [&](const Item& a, const Item& b) {
    const int c = cmp(keys[a.position], keys[b.position]);
    return c > 0 || (c == 0 && a.position > b.position);
  };
  // The gap list always ends in 1, and that last pass is a plain insertion sort, so the result is
  // fully ordered whatever the earlier gaps did.
  for (std::size_t gap : shellSortGaps(work.size())) {
    for (std::size_t i = gap; i < work.size(); ++i) {
      const Item moving = work[i];
      std::size_t j = i;
      while (j >= gap && after(work[j - gap], moving)) {
        work[j] = work[j - gap];
        j -= gap;
      }
      work[j] = moving;
    }
  }
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = work[i].value;
}

// Name key: the characters of the name without control characters (bits 4..6 clear), folded to
// lower case, at most 20 of them.
std::string nameKey(int ch) {
  std::string key;
  for (char c : getText(state().channel(ch), ch_rec::name)) {
    // Bits 4..6 are clear for the bytes 0x00..0x0F and 0x80..0x8F; names that agree in their first
    // 20 kept characters tie and keep their collected order.
    if ((uint8_t(c) & 0x70) == 0) continue;
    if (key.size() == 20) break;
    key.push_back(foldCase(c));
  }
  return key;
}

int compareNames(const std::string& a, const std::string& b) {
  // std::string compares through char_traits<char>, which orders bytes as unsigned char, so bytes
  // above 0x7F sort after all ASCII; only A..Z were folded.
  const int c = a.compare(b);
  // Reduced to -1, 0 or 1 so that the descending sort can negate it without overflow.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void sortByName(bool descending) {
  ServiceListState& sl = serviceList();
  std::span<uint16_t> items(sl.list.data(), sl.length);
  std::vector<std::string> keys;
  for (uint16_t ch : items) keys.push_back(nameKey(ch));
  shellSort(items, keys, [descending](const std::string& a, const std::string& b) {
    return descending ? -compareNames(a, b) : compareNames(a, b);
  });
}

uint32_t transponderFrequency(uint32_t tp) {
  if (tp >= uint32_t(kTransponderSlots)) return 0;  // a damaged slot number names no transponder
  return getField(state().transponder(int(tp)), tp_rec::frequency);
}

void sortBySatelliteAndFrequency() {
  ServiceListState& sl = serviceList();
  std::span<uint16_t> items(sl.list.data(), sl.length);
  std::vector<uint64_t> keys;
  for (uint16_t ch : items) {
    // Satellite 2 at frequency 11000000 gives 131072 + 11000 = 142072, so the satellite decides
    // first and the frequency second while frequency / 1000 stays below 65536.
    keys.push_back(uint64_t(channelField(ch, ch_rec::satellite)) * 65536 +
                   transponderFrequency(channelField(ch, ch_rec::transponder)) / 1000);
  }
  shellSort(items, keys, [](const uint64_t& a, const uint64_t& b) { return a < b ? -1 : (a > b ? 1 : 0); });
}

// ---- grouping ---------------------------------------------------------------------------------

// Rebuilds the list group after group: `order` gives the group numbers in list order, `belongs`
// whether a channel joins a group. Channels of no group drop out. One pass over the list per group,
// for groupings where a channel can join several groups.
void regroup(std::size_t groupCount, const std::vector<std::size_t>& order,
             const std::function<bool(int ch, std::size_t group)>& belongs) {
  ServiceListState& sl = serviceList();
  // Copied first, because append writes into sl.list while the old order is still being read.
  const std::vector<uint16_t> previous(sl.list.begin(), sl.list.begin() + long(sl.length));
  sl.list.fill(kNoService);
  sl.length = 0;
  sl.groupCount = std::min(groupCount, kMaxGroups);
  std::fill(sl.groups.begin(), sl.groups.end(), ServiceGroup{});
  for (std::size_t group : order) {
    uint16_t taken = 0;
    for (uint16_t ch : previous) {
      // A channel may join several groups and then appears once in each; once the list is full the
      // remaining channels are skipped, and each group counts only what it took.
      if (!belongs(ch, group) || sl.length == sl.list.size()) continue;
      append(ch);
      ++taken;
    }
    // Groups numbered at or past the clamped count keep their entries in the list but record no
    // count.
    if (group < sl.groupCount) sl.groups[group].count = taken;
  }
}

constexpr std::size_t kNoGroup = std::size_t(-1);

// The same rebuild for groupings where a channel joins at most one group, `groupOf` (kNoGroup for
// none): the channels are sorted into their groups in one pass, keeping their list order inside
// each group, so the result equals a pass per group without costing one.
void regroupByKey(std::size_t groupCount, const std::vector<std::size_t>& order,
                  const std::function<std::size_t(int ch)>& groupOf) {
  ServiceListState& sl = serviceList();
  const std::vector<uint16_t> previous(sl.list.begin(), sl.list.begin() + long(sl.length));
  // Position of each group number in `order`.
  std::size_t groupLimit = 0;
  for (std::size_t group : order) groupLimit = std::max(groupLimit, group + 1);
  // position maps a group number to its index in `order`; groups that `order` leaves out stay
  // kNoGroup, and their channels drop out.
  std::vector<std::size_t> position(groupLimit, kNoGroup);
  for (std::size_t k = 0; k < order.size(); ++k) position[order[k]] = k;

  std::vector<std::size_t> positionOf(previous.size(), kNoGroup);
  // Counting sort: start[k + 1] first counts the channels of the k-th group in `order`, and the
  // prefix sums below turn start[k] into that group's first list index.
  std::vector<std::size_t> start(order.size() + 1, 0);
  for (std::size_t i = 0; i < previous.size(); ++i) {
    const std::size_t group = groupOf(previous[i]);
    if (group >= groupLimit || position[group] == kNoGroup) continue;
    positionOf[i] = position[group];
    ++start[positionOf[i] + 1];
  }
  for (std::size_t k = 0; k < order.size(); ++k) start[k + 1] += start[k];

  sl.list.fill(kNoService);
  sl.length = start[order.size()];
  sl.groupCount = std::min(groupCount, kMaxGroups);
  std::fill(sl.groups.begin(), sl.groups.end(), ServiceGroup{});
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (order[k] < sl.groupCount) sl.groups[order[k]].count = uint16_t(start[k + 1] - start[k]);
  }
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  // With order {1, 0} and a list A, B, C in groups 0, 1, 0, start becomes {0, 1, 3} and the list
  // B, A, C, with group 1 counting 1 and group 0 counting 2.
  for (std::size_t i = 0; i < previous.size(); ++i) {
    if (positionOf[i] != kNoGroup) sl.list[next[positionOf[i]]++] = previous[i];
  }
}

void regroupTwoWay(const std::function<bool(int ch)>& firstGroup) {
  // Group 0 takes the channels the predicate accepts and group 1 all others, so no channel drops
  // out.
  regroupByKey(2, {0, 1}, [&](int ch) { return firstGroup(ch) ? std::size_t(0) : std::size_t(1); });
}

bool satelliteHasServices(int sat) { return getField(state().satellite(sat), sat_rec::hasServices) != 0; }

// Satellites carrying services, slot order, the special satellite last.
std::vector<uint16_t> satellitesWithServices() {
  std::vector<uint16_t> sats;
  for (int sat = 0; sat < std::min<int>(state().satelliteCount, kScannedSatelliteSlots); ++sat) {
    // The special slot is skipped here and checked on its own below, whether or not it lies under
    // the satellite count.
    if (sat != kSmatvSlot && satelliteHasServices(sat)) sats.push_back(uint16_t(sat));
  }
  if (satelliteHasServices(kSmatvSlot)) sats.push_back(uint16_t(kSmatvSlot));
  return sats;
}

int compareSatelliteNames(const std::string& a, const std::string& b) {
  // Plain characters: unsigned byte order, no case folding.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void groupBySatellite(int sortType) {
  std::vector<uint16_t> sats = satellitesWithServices();
  // Sort type 7 keeps slot order; 8 and 9 order satellites by name, ascending or descending, and
  // 10 orders them by orbit value from largest to smallest.
  if (sortType == 8 || sortType == 9) {
    std::vector<std::string> names;
    for (uint16_t sat : sats) names.push_back(getText(state().satellite(sat), sat_rec::name));
    const bool descending = sortType == 9;
    shellSort(sats, names, [descending](const std::string& a, const std::string& b) {
      return descending ? -compareSatelliteNames(a, b) : compareSatelliteNames(a, b);
    });
  } else if (sortType == 10) {
    std::vector<uint32_t> orbits;
    for (uint16_t sat : sats) orbits.push_back(getField(state().satellite(sat), sat_rec::orbit));
    shellSort(sats, orbits, [](const uint32_t& a, const uint32_t& b) { return a > b ? -1 : (a < b ? 1 : 0); });
  }
  // Groups are numbered by position among the ordered satellites; channels on a satellite not in
  // the list map to kNoGroup and drop out.
  std::vector<std::size_t> order(sats.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::array<std::size_t, kSatelliteSlots> groupOfSatellite;
  groupOfSatellite.fill(kNoGroup);
  for (std::size_t i = 0; i < sats.size(); ++i) groupOfSatellite[sats[i]] = i;
  regroupByKey(sats.size(), order, [&](int ch) { return groupOfSatellite[channelField(ch, ch_rec::satellite)]; });
}

void groupByTransponder() {
  EngineState& s = state();
  std::vector<std::size_t> order;
  for (uint16_t sat : satellitesWithServices()) {
    // The group number is the transponder slot; `order` lists valid transponders satellite by
    // satellite in the order above, slot order within each, so channels on invalid transponders or
    // on satellites without services drop out.
    for (int tp = 0; tp < std::min<int>(s.transponderCount, kTransponderSlots); ++tp) {
      const uint8_t* rec = s.transponder(tp);
      if (getField(rec, tp_rec::valid) && getField(rec, tp_rec::satellite) == sat) order.push_back(std::size_t(tp));
    }
  }
  regroupByKey(s.transponderCount, order, [](int ch) { return std::size_t(channelField(ch, ch_rec::transponder)); });
}

void groupByNetwork() {
  const std::size_t count = state().networkCount;
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  // A channel whose network number is not below the network count drops out.
  regroupByKey(count, order, [](int ch) { return std::size_t(channelField(ch, ch_rec::network)); });
}

void groupByCas() {
  std::vector<std::size_t> order(16);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Group 0 holds free channels, 1 scrambled ones without CAS bits, and 2..15 the channels with
  // CAS bits 0..13, a channel with several bits appearing once in each; channels whose only CAS
  // bits are 14 and above fall in no group and drop out.
  regroup(16, order, [](int ch, std::size_t group) {
    const uint32_t cas = channelField(ch, ch_rec::casMask);
    if (group == 0) return !channelScrambled(ch);
    if (group == 1) return channelScrambled(ch) && cas == 0;
    return (cas & (1u << (group - 2))) != 0;
  });
}

// Group 26 gathers names that start with a digit, a sign or a byte above 'z', and names with no
// visible character at all, whose first byte stays 0.
constexpr std::size_t kOtherInitial = 26;
constexpr std::size_t kNoInitial = 27;

// Group of a name by its first character that is not a control character.
std::size_t initialGroup(int ch) {
  const std::string name = getText(state().channel(ch), ch_rec::name);
  uint8_t first = 0;
  for (char c : name) {
    if ((uint8_t(c) & 0x70) != 0) {
      first = uint8_t(c);
      break;
    }
  }
  if (first >= 'A' && first <= 'Z') return first - 'A';
  if (first >= 'a' && first <= 'z') return first - 'a';
  if (first < 'A' || first > 'z') return kOtherInitial;
  return kNoInitial;  // the six characters between 'Z' and 'a'
}

void groupByInitial() {
  std::vector<std::size_t> order(27);
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Only groups 0..26 are ordered, so names of kNoInitial leave the list; the name sort that runs
  // before this keeps its effect inside each letter group, as regroupByKey keeps list order.
  regroupByKey(27, order, [](int ch) { return initialGroup(ch); });
}

void sortAndGroup(int sortType) {
  switch (sortType) {
    case 1: sortByName(false); break;
    case 2: sortByName(true); break;
    case 3: regroupTwoWay([](int ch) { return !channelScrambled(ch); }); break;
    case 4: regroupTwoWay([](int ch) { return channelScrambled(ch); }); break;
    case 5: regroupTwoWay([](int ch) { return channelField(ch, ch_rec::added) == 0; }); break;
    case 6: regroupTwoWay([](int ch) { return channelField(ch, ch_rec::added) == 1; }); break;
    case 7: case 8: case 9: case 10: groupBySatellite(sortType); break;
    case 11: groupByTransponder(); break;
    case 12: groupByNetwork(); break;
    case 13: groupByCas(); break;
    case 14: regroupTwoWay([](int ch) { return channelField(ch, ch_rec::locked) == 0; }); break;
    case 16:
      sortByName(false);
      groupByInitial();
      break;
    case 18: sortBySatelliteAndFrequency(); break;
    default: break;  // 0, 15, 17 and 19 keep the collected order
  }
}

bool groupsBySortType(int sortType) { return (sortType >= 3 && sortType <= 14) || sortType == 16; }

}  // namespace

std::vector<std::size_t> shellSortGaps(std::size_t length) {
  // Length 100 lies between 64 and 125 and is nearer 125 (36 against 25), so root is 5, the first
  // gap 5 * 172 / 100 = 8, and the gaps 8, 4, 2, 1.
  if (length == 0) return {};
  // Cube root rounded to the nearest whole number, judged on the lengths: midway rounds down.
  std::size_t root = 1;
  while ((root + 1) * (root + 1) * (root + 1) <= length) ++root;
  const std::size_t below = root * root * root, above = (root + 1) * (root + 1) * (root + 1);
  if (length - below > above - length) ++root;
  std::vector<std::size_t> gaps;
  for (std::size_t gap = root * 172 / 100;; gap /= 2) {
    gaps.push_back(std::max<std::size_t>(gap, 1));
    if (gap <= 1) break;
  }
  return gaps;
}

std::span<const ServiceGroup> serviceListGroups() {
  const ServiceListState& sl = serviceList();
  return {sl.groups.data(), sl.groupCount};
}

int serviceListSortType() { return serviceList().sortType; }

int serviceChannelNumber(int32_t ch) {
  // Only the low 16 bits of ch name the slot; slots at or past kChannelSlots also give -1.
  const int slot = ch & 0xFFFF;
  return slot < kChannelSlots ? serviceList().numbers[slot] : -1;
}

// firstBuild is true again, so the next build clears the skip filters once more.
void resetServiceList() { serviceList() = ServiceListState(); }

namespace {

// Each member on its own, so that no padding byte enters the state.
template <typename Visit>
void forEachMember(ServiceListState& sl, Visit visit) {
  visit(sl.list.data(), sizeof sl.list);
  visit(&sl.length, sizeof sl.length);
  visit(sl.groups.data(), sizeof sl.groups);
  visit(&sl.groupCount, sizeof sl.groupCount);
  visit(&sl.sortType, sizeof sl.sortType);
  visit(sl.numbers.data(), sizeof sl.numbers);
  visit(&sl.firstBuild, sizeof sl.firstBuild);
}

}  // namespace

size_t serviceListStateSize() {
  size_t size = 0;
  forEachMember(serviceList(), [&](void*, size_t bytes) { size += bytes; });
  return size;
}

void appendServiceListState(std::vector<uint8_t>& out) {
  forEachMember(serviceList(), [&](void* member, size_t bytes) {
    const auto* from = static_cast<const uint8_t*>(member);
    out.insert(out.end(), from, from + bytes);
  });
}

void restoreServiceListState(std::span<const uint8_t> bytes) {
  size_t at = 0;
  forEachMember(serviceList(), [&](void* member, size_t size) {
    std::memcpy(member, bytes.data() + at, size);
    at += size;
  });
}

void VRX_BuildServiceList(int32_t ch) {
  ServiceListState& sl = serviceList();
  // Clearing the skip filters before the record is read means the first build already hides
  // skipped channels.
  if (sl.firstBuild) {
    clearSkipFilters();
    sl.firstBuild = false;
  }
  const ListView view = readListView(chooseListView(VRX_IsTvChannel(ch) != 0));
  sl.sortType = view.sortType;
  // Numbering runs only for a record of a single kind; other kind values leave the numbers of the
  // previous build in place.
  if (view.kind == 0 || view.kind == 1) numberChannels(view);

  sl.list.fill(kNoService);
  sl.length = 0;
  sl.groupCount = 0;
  // With sort type 0 the group's own order becomes the list order; in every other case all slots
  // are scanned in slot order.
  if (view.sortType == 0 && view.favouriteMask != kFilterOff8 && (view.kind == 0 || view.kind == 1)) {
    collectFavourites(view);
  } else {
    collectChannels(view);
  }
  // An empty list returns with groupCount 0, though sortType already holds the record's value.
  if (sl.length == 0) return;
  if (groupsBySortType(view.sortType)) std::fill(sl.groups.begin(), sl.groups.end(), ServiceGroup{});
  sortAndGroup(view.sortType);
}

std::span<const uint16_t> VRX_ServiceList() {
  const auto& sl = vrx::serviceList();
  // The span points into the process-wide state, so its contents change with the next build, reset
  // or restore.
  return {sl.list.data(), sl.length};
}

}  // namespace vrx
