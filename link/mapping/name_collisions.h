// Names that their link records cut.
//
// A satellite's or channel's name crosses the link in 16 characters and a
// group's in 11 (satellite groups take their satellite's name, so they are
// often longer). Two names that differ only after that width arrive as one
// name, and the receiving side refuses the second (which ends the rest of its
// section), so a download of them would lose records while reporting
// success: hosts check before a download and send nothing when a pair is
// found. A name that is merely longer arrives shortened, and comes back
// shortened from the receiver: hosts list those names before sending, so the
// user can decide.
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

// A name longer than its link record carries.
struct ShortenedName {
  std::string kind;  // "satellite", "channel" or "group"
  std::string name;  // as the store holds it
  std::string sent;  // what the record carries, and the receiver keeps
};

// Every satellite, then channel, then group name that its record shortens,
// in store order.
std::vector<ShortenedName> FindShortenedNames(const settings::TSatelliteStore& store);

// One line per shortened name, for hosts to show before a download:
//   satellite 'Astra 19.2 East Mirror' arrives as 'Astra 19.2 East '
std::vector<std::string> ShortenedNameLines(const settings::TSatelliteStore& store);

}  // namespace linkra
