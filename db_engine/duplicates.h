// Channels the database holds twice (common/duplicates.h): the same
// transponder record and service id, or the same name bytes on one
// satellite. The search reads the engine's used channels in the order the
// editor shows them, the TV list and then the radio list, each in slot order;
// a group may hold channels of both lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/duplicates.h"

namespace vrx::duplicates {

using common::duplicates::Reason;

struct Channel {
  int32_t slot;
  bool tv;                // in the TV list, else in the radio list
  int number;             // its row in that list, from 1, as the list shows it
  std::string name;       // Latin-1
  std::string satellite;  // its satellite's name, Latin-1
};

struct Group {
  Reason reason;
  std::vector<Channel> channels;  // in list order
};

// The groups in the order of their first channel (see findGroups).
std::vector<Group> findDuplicates();

// The slots "keep the first of each group" deletes (see beyondFirst), in
// list order.
std::vector<int32_t> slotsBeyondFirst();

// "TV" or "Radio": the list a channel is in, as the tools name it.
const char* listName(bool tv);

}  // namespace vrx::duplicates
