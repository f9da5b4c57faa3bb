// Names that become equal once cut to the width of their link record.
//
// A satellite's name crosses the link in 16 characters and a group's in 11.
// Two names that differ only after that width arrive as one name, and the
// receiving side refuses the second (which ends the rest of its section), so
// a download of them would lose records while reporting success. Hosts check
// before a download and send nothing when a pair is found.
#pragma once

#include <string>
#include <vector>

namespace settings {
class TSatelliteStore;
}

namespace linkra {

// One message per pair of satellites, then per pair of groups, in store
// order, each naming both and the width:
//   satellites 'A' and 'B' are the same in their first 16 characters; rename one
// Empty when every name stays distinct.
std::vector<std::string> FindNameCollisions(const settings::TSatelliteStore& store);

}  // namespace linkra
