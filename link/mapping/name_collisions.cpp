/*
 * Finds the satellite, channel and group names that a link record would cut to its Name field's
 * width (its maxWritten). FindShortenedNames keeps every name longer than that width together with
 * its cut form, and ShortenedNameLines turns those into display lines. FindNameCollisions takes
 * satellite and group names in store order and reports each name whose cut form matches an earlier
 * name's. Channels are checked for shortening only.
 */
#include "link/mapping/name_collisions.h"

#include <map>
#include <string_view>

#include "link/link_records.h"
#include "settings_store/satellite_store.h"

namespace linkra {

namespace {

// Pairs of names that agree in their first `width` characters. Each name is
// paired with the first one it collides with, so three alike give two pairs.
std::vector<std::string> CollisionsOf(const std::vector<std::string>& names, size_t width, const char* what) {
  std::vector<std::string> messages;
  // Keys view the caller's strings and the map lives only within this call. emplace keeps the
  // first name for each cut, so with width 3, "Abc1", "Abc2" and "Abc3" give the pairs Abc1/Abc2
  // and Abc1/Abc3.
  std::map<std::string_view, const std::string*> firstByCut;
  for (const std::string& name : names) {
    // substr stops at the name's end, so a name shorter than width is its own key.
    const std::string_view cut = std::string_view(name).substr(0, width);
    const auto [it, inserted] = firstByCut.emplace(cut, &name);
    if (inserted) continue;
    messages.push_back(std::string(what) + " '" + *it->second + "' and '" + name + "' are the same in their first " +
                       std::to_string(width) + " characters; rename one");
  }
  return messages;
}

// The names of `names` longer than `width`, with what their record carries.
template <class Items>
void AddShortened(std::vector<ShortenedName>& out, const Items& items, size_t width, const char* kind) {
  for (const auto& item : items)
    if (item->Name.size() > width) out.push_back({kind, item->Name, item->Name.substr(0, width)});
}

}  // namespace

std::vector<ShortenedName> FindShortenedNames(const settings::TSatelliteStore& store) {
  std::vector<ShortenedName> shortened;
  AddShortened(shortened, store.Satellites(), _Satellites::FieldOf(SatelliteField::Name).maxWritten, "satellite");
  AddShortened(shortened, store.Channels(), _ChannelDatas::FieldOf(ChannelField::Name).maxWritten, "channel");
  AddShortened(shortened, store.Groups(), _FavDatas::FieldOf(FavField::Name).maxWritten, "group");
  return shortened;
}

std::vector<std::string> ShortenedNameLines(const settings::TSatelliteStore& store) {
  std::vector<std::string> lines;
  for (const ShortenedName& s : FindShortenedNames(store))
    lines.push_back(s.kind + " '" + s.name + "' arrives as '" + s.sent + "'");
  return lines;
}

std::vector<std::string> FindNameCollisions(const settings::TSatelliteStore& store) {
  std::vector<std::string> satellites, groups;
  for (int i = 0; i < store.SatelliteCount(); ++i) satellites.push_back(store.GetSatellite(i)->Name);
  for (int i = 0; i < store.GroupCount(); ++i) groups.push_back(store.GetGroup(i)->Name);

  const size_t satelliteWidth = _Satellites::FieldOf(SatelliteField::Name).maxWritten;
  const size_t groupWidth = _FavDatas::FieldOf(FavField::Name).maxWritten;
  // Satellite pairs come first, then group pairs, each list checked against its own width.
  std::vector<std::string> messages = CollisionsOf(satellites, satelliteWidth, "satellites");
  for (std::string& m : CollisionsOf(groups, groupWidth, "groups")) messages.push_back(std::move(m));
  return messages;
}

}  // namespace linkra
