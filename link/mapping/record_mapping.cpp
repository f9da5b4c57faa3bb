#include "link/mapping/record_mapping.h"

#include <cstdlib>
#include <exception>
#include <limits>

#include "settings_store/favourite_groups.h"
#include "settings_store/item_positions.h"
#include "settings_store/satellite_store.h"

namespace linkra {

using settings::ItemPositions;
using settings::TChannelItem;
using settings::TGroupItem;
using settings::TSatelliteItem;
using settings::TSatelliteStore;
using settings::TTransponderItem;

namespace {

int64_t Flag(uint8_t set) { return set ? 1 : 0; }

_Satellites SatelliteRecord(const TSatelliteItem& s, const ItemPositions<TGroupItem>& groups) {
  using F = SatelliteField;
  _Satellites r;
  r.Set(F::UseFlag, Flag(s.UseFlag));
  r.Set(F::SatGroupIndex, s.SatGroup ? groups.Of(s.SatGroup) : 0);
  r.SetText(F::Name, s.Name);
  r.Set(F::LnbType, s.LnbType);
  r.Set(F::MotorMode, s.MotorMode);
  r.Set(F::Tone22k, Flag(s.Tone22k));
  r.Set(F::DiseqcPort, s.DiseqcPort);
  r.Set(F::MotorPosition, s.MotorPosition);
  r.Set(F::LnbFreqHigh, s.LnbFreqHigh);
  r.Set(F::LnbFreqLow, s.LnbFreqLow);
  // West is sent as a negative position.
  r.Set(F::Longitude, s.EastWest ? s.Longitude : -int64_t(s.Longitude));
  return r;
}

_Transponders TransponderRecord(const TTransponderItem& t, const ItemPositions<TSatelliteItem>& satellites) {
  using F = TransponderField;
  _Transponders r;
  r.Set(F::SatelliteIndex, satellites.Of(t.Satellite));
  r.Set(F::Polarization, t.Polarization);
  r.Set(F::Fec, t.Fec);
  r.Set(F::Frequency, t.Frequency);
  r.Set(F::SymbolRate, t.SymbolRate);
  return r;
}

_ChannelDatas ChannelRecord(const TChannelItem& c, const ItemPositions<TTransponderItem>& transponders) {
  using F = ChannelField;
  _ChannelDatas r;
  r.Set(F::TransponderIndex, transponders.Of(c.Transponder));
  r.Set(F::ServiceType, c.ServiceType);
  r.Set(F::Encrypted, Flag(c.Encrypted));
  r.Set(F::Locked, Flag(c.Locked));
  r.Set(F::AgeLimit, c.AgeLimit);  // the field keeps the low 8 bits
  r.SetText(F::Name, c.Name);
  r.Set(F::PmtPid, c.PmtPid);
  r.Set(F::VideoPid, c.VideoPid);
  r.Set(F::PcrPid, c.PcrPid);
  r.Set(F::AudioPid, c.AudioPid);
  r.Set(F::ServiceId, c.ServiceId);
  return r;
}

_FavDatas GroupRecord(const TGroupItem& g) {
  _FavDatas r;
  r.Set(FavField::Kind, g.Kind);
  r.SetText(FavField::Name, g.Name);
  return r;
}

_FavRecDatas MembershipRecord(int64_t group, int64_t channel) {
  _FavRecDatas r;
  r.Set(FavRecField::GroupIndex, group);
  r.Set(FavRecField::ChannelIndex, channel);
  return r;
}

// Only the value 1 counts as set.
uint8_t IsSet(int64_t field) { return field == 1 ? 1 : 0; }

void StoreSatellites(TSatelliteStore& store, std::span<const _Satellites> records) {
  using F = SatelliteField;
  for (const _Satellites& r : records) {
    TSatelliteItem* s = store.AddSatellite(r.Text(F::Name));
    s->UseFlag = IsSet(r.Get(F::UseFlag));
    s->LnbType = int32_t(r.Get(F::LnbType));
    s->MotorMode = int32_t(r.Get(F::MotorMode));
    s->Tone22k = IsSet(r.Get(F::Tone22k));
    s->DiseqcPort = int32_t(r.Get(F::DiseqcPort));
    s->MotorPosition = int32_t(r.Get(F::MotorPosition));
    s->LnbFreqHigh = int32_t(r.Get(F::LnbFreqHigh));
    s->LnbFreqLow = int32_t(r.Get(F::LnbFreqLow));
    // SatGroupIndex is read once the groups and memberships exist
    // (LinkSatelliteGroups).
    const int64_t longitude = r.Get(F::Longitude);
    s->Longitude = int32_t(std::llabs(longitude));
    s->EastWest = longitude > 0 ? 1 : 0;
  }
}

void StoreTransponders(TSatelliteStore& store, std::span<const _Transponders> records) {
  using F = TransponderField;
  for (const _Transponders& r : records) {
    TTransponderItem* t = store.AddTransponder(store.GetSatellite(int(r.Get(F::SatelliteIndex))));
    t->Polarization = int32_t(r.Get(F::Polarization));
    t->Fec = int32_t(r.Get(F::Fec));
    t->Frequency = int32_t(r.Get(F::Frequency));
    t->SymbolRate = int32_t(r.Get(F::SymbolRate));
  }
}

void StoreChannels(TSatelliteStore& store, std::span<const _ChannelDatas> records) {
  using F = ChannelField;
  for (const _ChannelDatas& r : records) {
    TChannelItem* c = store.AddChannel(r.Text(F::Name), store.GetTransponder(int(r.Get(F::TransponderIndex))));
    // A channel on a transponder that does not exist gives no channel and
    // has nothing to fill in.
    if (!c) continue;
    c->ServiceType = uint8_t(r.Get(F::ServiceType));
    c->Encrypted = IsSet(r.Get(F::Encrypted));
    c->Locked = IsSet(r.Get(F::Locked));
    c->AgeLimit = int32_t(r.Get(F::AgeLimit));
    c->PmtPid = int32_t(r.Get(F::PmtPid));
    c->VideoPid = int32_t(r.Get(F::VideoPid));
    c->PcrPid = int32_t(r.Get(F::PcrPid));
    c->AudioPid = int32_t(r.Get(F::AudioPid));
    c->ServiceId = int32_t(r.Get(F::ServiceId));
  }
}

void StoreGroups(TSatelliteStore& store, std::span<const _FavDatas> records) {
  for (const _FavDatas& r : records) {
    const auto kind = uint8_t(r.Get(FavField::Kind));
    // All, TV and Radio exist in every cleared store.
    if (kind <= settings::GroupRadio) continue;
    store.AddGroup(r.Text(FavField::Name), kind);
  }
  // The user may have renamed All before sending it.
  if (!records.empty() && records[0].Get(FavField::Kind) == settings::GroupAll)
    settings::NameAllGroup(store, records[0].Text(FavField::Name));
}

void StoreMembership(TSatelliteStore& store, const _FavRecDatas& r) {
  const int64_t groupIndex = r.Get(FavRecField::GroupIndex);
  TGroupItem* group = groupIndex <= std::numeric_limits<int>::max() ? store.GetGroup(int(groupIndex)) : nullptr;
  // A membership in a group that does not exist has nowhere to go.
  if (!group) return;
  group->AppendChannel(store.GetChannel(int(r.Get(FavRecField::ChannelIndex))), true);
}

// The satellite group of highest position that holds one of the
// satellite's channels, or none.
TGroupItem* LastSatelliteGroupOf(const TSatelliteStore& store, const TSatelliteItem* satellite) {
  for (int g = store.GroupCount() - 1; g >= 0; --g) {
    TGroupItem* group = store.GetGroup(g);
    if (group->Kind != settings::GroupSatellite) continue;
    for (const TChannelItem* member : group->Channels())
      if (member->Satellite == satellite) return group;
  }
  return nullptr;
}

// Appending the memberships moved each satellite's link to whichever of its
// satellite groups came last in the receiver's order. The link the store had
// when it was sent travels in SatGroupIndex, so it is taken from there; a
// record whose index names no satellite group (a receiver that does not keep
// it) gets the last satellite group holding one of its channels, which is
// what a download in group order gives, whatever order the memberships
// come in.
void LinkSatelliteGroups(TSatelliteStore& store, std::span<const _Satellites> records) {
  // A refusal ends the satellites, so the stored ones are the first records.
  for (int i = 0; i < store.SatelliteCount() && size_t(i) < records.size(); ++i) {
    TSatelliteItem* satellite = store.GetSatellite(i);
    TGroupItem* named = store.GetGroup(int(records[size_t(i)].Get(SatelliteField::SatGroupIndex)));
    satellite->SatGroup =
        named && named->Kind == settings::GroupSatellite ? named : LastSatelliteGroupOf(store, satellite);
  }
}

// Runs one section; a refusal is reported and ends the section.
template <class Section>
void RunSection(TSatelliteStore& store, Section section) {
  try {
    section();
  } catch (const std::exception& e) {
    store.ReportMessage(e.what());
  }
}

}  // namespace

LinkRecordArrays BuildLinkRecords(const TSatelliteStore& store) {
  const ItemPositions<TSatelliteItem> satellitePositions(store.Satellites());
  const ItemPositions<TTransponderItem> transponderPositions(store.Transponders());
  const ItemPositions<TChannelItem> channelPositions(store.Channels());
  const ItemPositions<TGroupItem> groupPositions(store.Groups());

  LinkRecordArrays arrays;
  arrays.satellites.reserve(size_t(store.SatelliteCount()));
  for (const auto& s : store.Satellites()) arrays.satellites.push_back(SatelliteRecord(*s, groupPositions));
  arrays.transponders.reserve(size_t(store.TransponderCount()));
  for (const auto& t : store.Transponders())
    arrays.transponders.push_back(TransponderRecord(*t, satellitePositions));
  arrays.channels.reserve(size_t(store.ChannelCount()));
  for (const auto& c : store.Channels()) arrays.channels.push_back(ChannelRecord(*c, transponderPositions));
  arrays.groups.reserve(size_t(store.GroupCount()));
  for (const auto& g : store.Groups()) arrays.groups.push_back(GroupRecord(*g));

  // Group 0 stands for every channel, whatever its own list holds.
  for (int i = 0; i < store.ChannelCount(); ++i) arrays.memberships.push_back(MembershipRecord(0, i));
  for (int g = 1; g < store.GroupCount(); ++g)
    for (const TChannelItem* member : store.GetGroup(g)->Channels())
      arrays.memberships.push_back(MembershipRecord(g, channelPositions.Of(member)));
  return arrays;
}

int CopyToCommDatas(const LinkRecordArrays& arrays, _CommDatas& set) {
  return set.Satellites.CopyIn(arrays.satellites.data(), LinkCount(arrays.satellites)) &&
                 set.Transponders.CopyIn(arrays.transponders.data(), LinkCount(arrays.transponders)) &&
                 set.Channels.CopyIn(arrays.channels.data(), LinkCount(arrays.channels)) &&
                 set.Favs.CopyIn(arrays.groups.data(), LinkCount(arrays.groups)) &&
                 set.FavRecs.CopyIn(arrays.memberships.data(), LinkCount(arrays.memberships))
             ? 1
             : 0;
}

LinkRecordView ViewOf(const _CommDatas& set) {
  return {set.Satellites.View(), set.Transponders.View(), set.Channels.View(), set.Favs.View(),
          set.FavRecs.View()};
}

bool StoreUploadedRecords(TSatelliteStore& store, const LinkRecordView& records) {
  store.Clear();
  RunSection(store, [&] { StoreSatellites(store, records.satellites); });
  RunSection(store, [&] { StoreTransponders(store, records.transponders); });
  RunSection(store, [&] { StoreChannels(store, records.channels); });
  try {
    StoreGroups(store, records.groups);
  } catch (const std::exception& e) {
    store.ReportMessage(e.what());
    return false;
  }
  for (const _FavRecDatas& r : records.memberships) RunSection(store, [&] { StoreMembership(store, r); });
  LinkSatelliteGroups(store, records.satellites);
  return true;
}

}  // namespace linkra
