/*
 * Keeps the four owning collections of the document and applies limits, name checks and deletion
 * cascades to them. Every deletion takes the doomed channels out of every group before freeing
 * them, so no group list points at freed memory. Deleting a satellite takes its channels and
 * transponders with it. The constructor and Clear add All, TV and Radio first, and FindGroupOfKind
 * and AddChannelToGroups take the groups at positions 1 and 2 as TV and Radio.
 */
#include "settings_store/satellite_store.h"

#include <unordered_set>

namespace settings {

namespace {

// The limit texts are the fixed prefix followed by the limit in decimal.
TSatelliteException limitReached(const char* prefix, int limit) {
  // For example the satellite limit gives its prefix followed by 200.
  return TSatelliteException(prefix + std::to_string(limit));
}

}  // namespace

// The fixed groups go in at construction; Header keeps its initial 0 until Clear.
TSatelliteStore::TSatelliteStore() { AddFixedGroups(); }

TSatelliteStore::~TSatelliteStore() { DeleteAllItems(); }

void TSatelliteStore::ReportMessage(const std::string& text) const {
  if (reporter_) reporter_(text);
}

// The order sets the positions All 0, TV 1, Radio 2; it runs on an empty group collection, so
// neither the limit nor the name check can refuse.
void TSatelliteStore::AddFixedGroups() {
  AddGroup("All", GroupAll);
  AddGroup("TV", GroupTv);
  AddGroup("Radio", GroupRadio);
}

void TSatelliteStore::DeleteAllItems() {
  // Referrers go before what they refer to.
  channels_.DeleteAll();
  transponders_.DeleteAll();
  satellites_.DeleteAll();
  groups_.DeleteAll();
  // The current group was just freed with the others, so the pointer is dropped.
  CurrentGroup = nullptr;
}

void TSatelliteStore::Clear() {
  Header = 1;
  DeleteAllItems();
  AddFixedGroups();
}

// --- satellites

TSatelliteItem* TSatelliteStore::FindSatellite(const std::string& name) const {
  for (const auto& sat : satellites_)
    if (sat->Name == name) return sat.get();
  return nullptr;
}

TSatelliteItem* TSatelliteStore::AddSatellite(const std::string& name) {
  // The name is looked at before the limit.
  if (FindSatellite(name)) throw TSatelliteException("a satelite name already exist");
  if (SatelliteCount() >= MaxSatellites) throw limitReached("cannot add a Satelite Infomation : MAX>", MaxSatellites);
  // The satellite records satellites_ as its owner, which Index() scans.
  return satellites_.Append(std::make_unique<TSatelliteItem>(&satellites_, name));
}

void TSatelliteStore::DeleteSatellite(TSatelliteItem* satellite) {
  // A null pointer or a satellite not in this store changes nothing.
  if (!satellite || satellites_.IndexOf(satellite) < 0) return;
  DeleteChannelsWhere([&](const TChannelItem& ch) { return ch.Satellite == satellite; });
  // Then the transponders with whatever channels still name them.
  const std::unordered_set<const TTransponderItem*> doomed(satellite->Transponders().begin(),
                                                           satellite->Transponders().end());
  DeleteChannelsWhere([&](const TChannelItem& ch) { return doomed.count(ch.Transponder) != 0; });
  // Transponders are freed only once no channel names them; the others keep their order.
  transponders_.DeleteIf([&](const TTransponderItem& tp) { return doomed.count(&tp) != 0; });
  // The satellite goes last; the group its SatGroup points at is kept.
  satellites_.DeleteAt(satellites_.IndexOf(satellite));
}

void TSatelliteStore::ListSatellites(std::vector<ListEntry<TSatelliteItem>>& list) const {
  list.clear();
  for (const auto& sat : satellites_) list.push_back({sat->Name, sat.get()});
}

// --- transponders

TTransponderItem* TSatelliteStore::FindTransponder(int32_t polarization, int32_t fec, int32_t frequency,
                                                   int32_t symbolRate) const {
  // The search spans every satellite, so the first of several equal transponders wins.
  for (const auto& tp : transponders_)
    if (tp->Polarization == polarization && tp->Fec == fec && tp->Frequency == frequency &&
        tp->SymbolRate == symbolRate)
      return tp.get();
  return nullptr;
}

TTransponderItem* TSatelliteStore::AddTransponder(TSatelliteItem* satellite) {
  // The limit is checked before the satellite, so a null satellite at 60000 transponders gets the
  // limit text.
  if (TransponderCount() >= MaxTransponders)
    throw limitReached("cannot add a Transponder Infomation : MAX>", MaxTransponders);
  if (!satellite) throw TSatelliteException("not exist a Sat.Info of a Transponder");
  TTransponderItem* tp = transponders_.Append(std::make_unique<TTransponderItem>(&transponders_, satellite));
  // The store owns the transponder; the satellite's list only points to it, last.
  satellite->AttachTransponder(tp);
  return tp;
}

void TSatelliteStore::DeleteTransponder(TTransponderItem* transponder) {
  const int position = transponders_.IndexOf(transponder);
  if (!transponder || position < 0) return;
  // Channels go before the transponder they point at, then the satellite's list drops it, then it
  // is freed.
  DeleteTransponderChannels(transponder);
  if (transponder->Satellite) transponder->Satellite->DetachTransponder(transponder);
  transponders_.DeleteAt(position);
}

void TSatelliteStore::DeleteTransponderChannels(TTransponderItem* transponder) {
  if (!transponder) return;
  DeleteChannelsWhere([&](const TChannelItem& ch) { return ch.Transponder == transponder; });
}

// Removes the chosen channels from every group, then frees them. Group lists
// and the channel collection keep the order of what remains.
void TSatelliteStore::DeleteChannelsWhere(const std::function<bool(const TChannelItem&)>& doomed) {
  // Every choice is made before anything is freed, so the predicate only sees live channels.
  std::unordered_set<const TChannelItem*> chosen;
  for (const auto& ch : channels_)
    if (doomed(*ch)) chosen.insert(ch.get());
  if (chosen.empty()) return;
  // Groups lose the channels before the channels are freed.
  for (const auto& group : groups_) group->RemoveChannelsIn(chosen);
  channels_.DeleteIf([&](const TChannelItem& ch) { return chosen.count(&ch) != 0; });
}

// --- channels

TChannelItem* TSatelliteStore::AddChannel(const std::string& name, TTransponderItem* transponder) {
  // A null transponder returns before the limit check; the channel takes its satellite from the
  // transponder.
  if (!transponder) return nullptr;
  if (ChannelCount() >= MaxChannels) throw limitReached("cannot add a channel Infomation : MAX>", MaxChannels);
  return channels_.Append(std::make_unique<TChannelItem>(&channels_, name, transponder, transponder->Satellite));
}

void TSatelliteStore::DeleteChannelAt(int position) {
  // No group may keep a link to the freed item.
  const TChannelItem* channel = channels_.At(position);
  if (!channel) return;
  // Each group reads `position` through the store's channel collection, so this has to run while
  // that position still names this channel; after DeleteAt it would name the next one.
  for (const auto& group : groups_) group->RemoveChannel(position);
  channels_.DeleteAt(position);
}

void TSatelliteStore::DeleteChannels(const std::vector<TChannelItem*>& channels) {
  // A set makes duplicates in `channels` harmless and each lookup constant time.
  const std::unordered_set<const TChannelItem*> doomed(channels.begin(), channels.end());
  DeleteChannelsWhere([&](const TChannelItem& ch) { return doomed.count(&ch) != 0; });
}

// --- groups

TGroupItem* TSatelliteStore::FindGroup(const std::string& name) const {
  // Because an empty name never matches, AddGroup never refuses an empty name as already used.
  if (name.empty()) return nullptr;
  for (const auto& group : groups_)
    if (group->Name == name) return group.get();
  return nullptr;
}

TGroupItem* TSatelliteStore::AddGroup(const std::string& name, uint8_t kind) {
  // Unlike AddSatellite, the limit comes before the name check. The group gets the channel
  // collection so RemoveChannel can turn store positions into channels.
  if (GroupCount() >= MaxGroups) throw limitReached("cannot add a Group Infomation : MAX>", MaxGroups);
  if (FindGroup(name)) throw TSatelliteException("a group name already exist");
  return groups_.Append(std::make_unique<TGroupItem>(&groups_, &channels_, name, kind));
}

TGroupItem* TSatelliteStore::FindGroupOfKind(uint8_t kind, const std::string& name) const {
  // TV and Radio are returned by position whatever `name` says.
  if (kind == GroupTv) return GetGroup(1);
  if (kind == GroupRadio) return GetGroup(2);
  for (const auto& group : groups_)
    if (group->Kind == kind && group->Name == name) return group.get();
  return nullptr;
}

bool TSatelliteStore::DeleteGroupAt(int position) {
  TGroupItem* group = GetGroup(position);
  // Only TV and Radio are refused; the All group, satellite groups and user groups can be freed.
  if (!group || group->Kind == GroupTv || group->Kind == GroupRadio) return false;
  // Channels of several satellites may have pointed their satellites here;
  // none of them may keep a link to the freed group.
  for (const auto& sat : satellites_)
    if (sat->SatGroup == group) sat->SatGroup = nullptr;
  // The editor's current group must not point at the freed group.
  if (CurrentGroup == group) CurrentGroup = nullptr;
  groups_.DeleteAt(position);
  return true;
}

TGroupItem* TSatelliteStore::AddChannelToGroups(TChannelItem* channel) {
  if (!channel) return nullptr;
  TGroupItem* typeGroup = nullptr;
  // Type 0 goes to the TV group, 1 to Radio; any other type files the channel nowhere and returns
  // none.
  if (channel->ServiceType == 0) typeGroup = GetGroup(1);
  else if (channel->ServiceType == 1) typeGroup = GetGroup(2);
  else return nullptr;

  try {
    if (typeGroup) typeGroup->AppendChannel(channel, true);
  } catch (const TSatelliteException& refusal) {
    // A refusal here, such as the channel already being in the type group, is shown and the
    // satellite group is not touched.
    ReportMessage(refusal.what());
    return nullptr;
  }

  // Only the first channel of a satellite lands in its group this way; the
  // user files the others. Failures here stay silent.
  try {
    // A channel without a satellite uses the empty name.
    const std::string satName = channel->Satellite ? channel->Satellite->Name : std::string();
    // An existing satellite group of that name is returned without adding the channel: for
    // satellite X the first channel creates group X, the second just gets it back.
    if (TGroupItem* existing = FindGroupOfKind(GroupSatellite, satName)) return existing;
    // A 31st group or a name already taken by a group of another kind raises here and ends in
    // none, unreported; appending sets the satellite's SatGroup to the new group.
    TGroupItem* created = AddGroup(satName, GroupSatellite);
    created->AppendChannel(channel, true);
    return created;
  } catch (const TSatelliteException&) {
    return nullptr;
  }
}

}  // namespace settings
