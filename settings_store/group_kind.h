// Kinds of favourite groups. The first three groups of every store are the
// fixed All, TV and Radio groups, in that order.
#pragma once

#include <cstdint>

namespace settings {

enum GroupKind : uint8_t {
  GroupAll = 0,
  GroupTv = 1,
  GroupRadio = 2,
  GroupSatellite = 3,
  GroupUser = 4,
};

}  // namespace settings
