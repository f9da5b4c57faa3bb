#include "common/duplicates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using common::duplicates::Key;
using common::duplicates::Reason;

// A channel in a line: transponder, service id (none: unknown), satellite,
// name.
Key K(uint64_t tp, std::optional<uint32_t> sid, uint64_t sat, std::string_view name) { return Key{tp, sid, sat, name}; }

// "S 0 1" for a service group of channels 0 and 1, "N ..." for a name group.
std::vector<std::string> Shown(const std::vector<common::duplicates::Group>& groups) {
  std::vector<std::string> out;
  for (const auto& group : groups) {
    std::string line = group.reason == Reason::SameService ? "S" : "N";
    for (const size_t i : group.members) line += " " + std::to_string(i);
    out.push_back(line);
  }
  return out;
}

struct Case {
  const char* what;
  std::vector<Key> keys;
  std::vector<std::string> groups;
  std::vector<size_t> deleted;
};

TEST(Duplicates, GroupsAndWhatKeepingTheFirstDeletes) {
  const Case cases[] = {
      {"no channels", {}, {}, {}},
      {"same transponder and service id", {K(1, 10, 1, "A"), K(1, 10, 1, "B")}, {"S 0 1"}, {1}},
      {"same service id on another transponder is another service", {K(1, 10, 1, "A"), K(2, 10, 1, "B")}, {}, {}},
      {"same transponder, other service id", {K(1, 10, 1, "A"), K(1, 11, 1, "B")}, {}, {}},
      {"an unknown service id matches nothing", {K(1, {}, 1, "A"), K(1, {}, 1, "B")}, {}, {}},
      {"same name on one satellite", {K(1, 10, 1, "ZDF"), K(2, 11, 1, "ZDF")}, {"N 0 1"}, {1}},
      {"same name on another satellite is another channel", {K(1, 10, 1, "ZDF"), K(2, 11, 2, "ZDF")}, {}, {}},
      {"names are bytes: letter case counts", {K(1, 10, 1, "ZDF"), K(2, 11, 1, "zdf")}, {}, {}},
      {"a name is all of its bytes", {K(1, 10, 1, "ZDF"), K(2, 11, 1, "ZDF HD")}, {}, {}},
      {"a channel without a name names nothing", {K(1, 10, 1, ""), K(2, 11, 1, "")}, {}, {}},
      {"the same channel twice is in one group of each kind",
       {K(1, 10, 1, "A"), K(1, 10, 1, "A")},
       {"S 0 1", "N 0 1"},
       {1}},
      {"members in list order, three of a kind",
       {K(1, 10, 1, "A"), K(5, 50, 1, "X"), K(1, 10, 1, "B"), K(1, 10, 1, "C")},
       {"S 0 2 3"},
       {2, 3}},
      {"groups by their first channel, not by their kind",
       {K(9, 90, 1, "N"), K(1, 10, 1, "A"), K(8, 80, 1, "N"), K(1, 10, 1, "B")},
       {"N 0 2", "S 1 3"},
       {2, 3}},
      // 1 is the second of a service group and the first of a name group:
      // 2 stays, since its only duplicate goes.
      {"a channel in both kinds of group",
       {K(1, 10, 1, "A"), K(1, 10, 1, "B"), K(2, 20, 1, "B")},
       {"S 0 1", "N 1 2"},
       {1}},
      // Z and A share a name, A K X a service, F and K a name. Keeping the
      // first of each group by turns would keep K for the service (A went
      // with Z), then delete K for F, and X with it: the service would be
      // gone. X stays: it duplicates nothing that stays.
      {"a service keeps a channel when its first ones go for their names",
       {K(7, 70, 1, "Z"), K(1, 10, 1, "Z"), K(8, 80, 1, "F"), K(1, 10, 1, "F"), K(1, 10, 1, "X")},
       {"N 0 1", "S 1 3 4", "N 2 3"},
       {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Shown(common::duplicates::findGroups(c.keys)), c.groups);
    const std::vector<size_t> deleted = common::duplicates::beyondFirst(c.keys);
    EXPECT_EQ(deleted, c.deleted);
    // What stays holds no group.
    std::vector<Key> kept;
    for (size_t i = 0; i < c.keys.size(); ++i)
      if (std::find(deleted.begin(), deleted.end(), i) == deleted.end()) kept.push_back(c.keys[i]);
    EXPECT_TRUE(common::duplicates::findGroups(kept).empty());
  }
}

}  // namespace
