/*
 * Finds duplicate channels with hash tables keyed on the service (transponder and service id) and
 * on the name on a satellite, with the keys taken in list order. findGroups makes one pass per
 * kind through collect: the first channel with a key is remembered, the second opens a group with
 * it, and later ones join that group; the groups of both kinds are then sorted by their first
 * member. beyondFirst instead makes one pass that keeps a channel only when neither of its keys
 * belongs to a channel kept before it.
 */
#include "common/duplicates.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace common::duplicates {

namespace {

struct ServiceKey {
  uint64_t transponder;
  uint32_t serviceId;
  bool operator==(const ServiceKey&) const = default;
};

struct NameKey {
  uint64_t satellite;
  std::string_view name;
  bool operator==(const NameKey&) const = default;
};

// Combines two hashes in the manner of Boost's hash_combine, the golden-ratio constant spreading
// nearby values.
size_t mix(size_t seed, size_t value) { return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }

struct ServiceHash {
  size_t operator()(const ServiceKey& k) const { return mix(std::hash<uint64_t>()(k.transponder), k.serviceId); }
};

struct NameHash {
  size_t operator()(const NameKey& k) const {
    return mix(std::hash<std::string_view>()(k.name), std::hash<uint64_t>()(k.satellite));
  }
};

// For each key of one kind: the first channel that had it and, once a second
// came, the group they started.
struct Seen {
  size_t first;
  // SIZE_MAX: only one channel has this key so far, so no group exists yet.
  size_t group = SIZE_MAX;
};

template <class Map, class KeyOf>
void collect(std::span<const Key> keys, Reason reason, Map& seen, const KeyOf& keyOf, std::vector<Group>& groups) {
  seen.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto key = keyOf(keys[i]);
    if (!key) continue;
    // try_emplace inserts only for a new key; otherwise it leaves the entry of the first channel
    // in place.
    const auto [it, isNew] = seen.try_emplace(*key, Seen{i});
    if (isNew) continue;
    // Keys 2, 5 and 7 sharing a service: at 5 the group {2} opens and 5 joins it, then 7 joins,
    // giving {2, 5, 7}.
    if (it->second.group == SIZE_MAX) {
      it->second.group = groups.size();
      groups.push_back({reason, {it->second.first}});
    }
    groups[it->second.group].members.push_back(i);
  }
}

std::optional<ServiceKey> serviceOf(const Key& key) {
  if (!key.serviceId) return std::nullopt;
  return ServiceKey{key.transponder, *key.serviceId};
}

std::optional<NameKey> nameOf(const Key& key) {
  if (key.name.empty()) return std::nullopt;
  return NameKey{key.satellite, key.name};
}

}  // namespace

std::string_view reasonText(Reason reason) { return reason == Reason::SameService ? kSameServiceText : kSameNameText; }

std::vector<Group> findGroups(std::span<const Key> keys) {
  std::vector<Group> groups;
  std::unordered_map<ServiceKey, Seen, ServiceHash> services;
  std::unordered_map<NameKey, Seen, NameHash> names;
  collect(keys, Reason::SameService, services, serviceOf, groups);
  collect(keys, Reason::SameName, names, nameOf, groups);
  // Each kind's groups were made in the order of their second channel.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    // Pairs compare the first member first, then the reason; SameService comes before SameName in
    // the enum, so at an equal start the service group comes first.
    return std::pair(a.members.front(), a.reason) < std::pair(b.members.front(), b.reason);
  });
  return groups;
}

std::vector<size_t> beyondFirst(std::span<const Key> keys) {
  std::unordered_set<ServiceKey, ServiceHash> keptServices;
  std::unordered_set<NameKey, NameHash> keptNames;
  keptServices.reserve(keys.size());
  keptNames.reserve(keys.size());
  std::vector<size_t> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto service = serviceOf(keys[i]);
    const auto name = nameOf(keys[i]);
    // The keys of a deleted channel are not recorded, so it never causes a later deletion.
    // A(s1,n1), B(s1,n2), C(s2,n2): B goes because of A's service, and C stays, as n2 belonged
    // only to B.
    if ((service && keptServices.contains(*service)) || (name && keptNames.contains(*name))) {
      out.push_back(i);
      continue;
    }
    if (service) keptServices.insert(*service);
    if (name) keptNames.insert(*name);
  }
  return out;
}

}  // namespace common::duplicates
