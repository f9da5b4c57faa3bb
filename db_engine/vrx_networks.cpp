// Network names and favourite-group headers.
#include <cstring>
#include <string>
#include <string_view>

#include "db_engine/default_tables.h"
#include "db_engine/vrx_edit.h"
#include "db_engine/vrx_state.h"
#include "db_engine/vrx_tables.h"

namespace vrx {

namespace {

constexpr uint8_t kNetworkNameTerminatorByte = 15;
static_assert(net_rec::kMaxNameChars == size_t(kNetworkNameChars));
static_assert(size_t(kFavouriteGroupNameChars) < fav_rec::kNameBytes);

std::string_view trimmed(const char* name) {
  std::string_view text = name ? name : "";
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Equal ignoring letter case over the longer name, at most 15 characters.
bool sameNetworkName(std::string_view a, std::string_view b) {
  const size_t limit = net_rec::kMaxNameChars;
  a = a.substr(0, limit);
  b = b.substr(0, limit);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

bool isNetworkEmpty(int net) {
  const uint8_t first = state().network(net)[0];
  return first == 0 || first == 0xFF;
}

int noneSlot() {
  for (int net = 0; net < kNetworkSlots; ++net)
    if (std::memcmp(state().network(net), defaults::kDefaultNetworkName, std::strlen(defaults::kDefaultNetworkName)) == 0)
      return net;
  return 0;
}

// The first filled slot before the first empty one holding the name, or -1.
int findNetwork(std::string_view name) {
  for (int net = 0; net < kNetworkSlots && !isNetworkEmpty(net); ++net)
    if (sameNetworkName(getText(state().network(net), net_rec::name), name)) return net;
  return -1;
}

void storeNetworkName(int net, std::string_view name) {
  uint8_t* rec = state().network(net);
  setText(rec, net_rec::name, name, net_rec::kMaxNameChars);
  rec[kNetworkNameTerminatorByte] = 0;
}

}  // namespace

std::string VRX_GetNetworkName(int32_t net) {
  const int slot = satelliteSlot(net);
  if (slot >= kNetworkSlots) return "?";
  return getText(state().network(slot), net_rec::name);
}

int32_t VRX_FindOrAddNetwork(const char* name) {
  const std::string_view text = trimmed(name);
  if (text.empty()) return noneSlot();
  const int found = findNetwork(text);
  if (found >= 0) return found;
  int slot = 0;
  while (slot < kNetworkSlots && !isNetworkEmpty(slot)) ++slot;
  if (slot == kNetworkSlots) return 0;
  storeNetworkName(slot, text);
  // The count is the number of filled slots; a rename beyond the count may
  // have filled one past this gap already.
  ++state().networkCount;
  return slot;
}

int32_t VRX_RenameNetwork(int32_t net, const char* name) {
  const std::string_view text = trimmed(name);
  if (text.empty()) return noneSlot();
  const int found = findNetwork(text);
  if (found >= 0) return found;
  const int slot = satelliteSlot(net);
  if (slot >= kNetworkSlots) return 0;
  storeNetworkName(slot, text);
  EngineState& s = state();
  if (slot >= s.networkCount) ++s.networkCount;
  return slot;
}

const uint8_t* VRX_GetFavouriteGroup(int32_t kind, int32_t group) {
  if (kind < 0 || kind >= kFavouriteKinds || group < 0 || group >= kGroupsPerKind) return nullptr;
  return state().favouriteGroup(kind, group);
}

std::string favouriteGroupName(int32_t kind, int32_t group) {
  const uint8_t* rec = VRX_GetFavouriteGroup(kind, group);
  if (rec == nullptr) return {};
  // A name that fills all its bytes has no terminating NUL.
  const auto* text = reinterpret_cast<const char*>(rec);
  return std::string(text, strnlen(text, fav_rec::kNameBytes));
}

int32_t VRX_RenameFavouriteGroup(int32_t kind, int32_t group, const char* name) {
  if (kind < 0 || kind >= kFavouriteKinds || group < 0 || group >= kGroupsPerKind) return -1;
  uint8_t* rec = state().favouriteGroup(kind, group);
  // The header holds 15 name bytes; a shorter name is padded with zeros
  // rather than read past its end.
  const char* text = name ? name : "";
  const size_t length = strnlen(text, fav_rec::kNameBytes);
  std::memset(rec, 0, fav_rec::kNameBytes);
  std::memcpy(rec, text, length);
  return 0;
}

}  // namespace vrx
