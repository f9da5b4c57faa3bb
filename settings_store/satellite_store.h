// The settings editor's document: satellites, transponders, channels and
// favourite groups, with every rule on limits, uniqueness, group membership
// and deletion cascades.
//
// Refusals raise TSatelliteException with the user-facing text and leave the
// store unchanged. The store shows nothing itself: texts that the user must
// see while an operation goes on (AddChannelToGroups, reading a file) go to
// the message reporter its owner installs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings_store/channel_item.h"
#include "settings_store/group_item.h"
#include "settings_store/group_kind.h"
#include "settings_store/item_collection.h"
#include "settings_store/satellite_exception.h"
#include "settings_store/satellite_item.h"
#include "settings_store/settings_file_error.h"
#include "settings_store/transponder_item.h"

namespace settings {

// Shows one text to the user (a message box with one OK button in the
// editor, a line on standard error in the command-line tool).
using MessageReporter = std::function<void(const std::string& text)>;

class TSatelliteStore {
 public:
  static constexpr int MaxSatellites = 200;
  static constexpr int MaxTransponders = 60000;
  static constexpr int MaxChannels = 4000;
  static constexpr int MaxGroups = 30;

  // Empty, with the fixed groups "All", "TV" and "Radio"; Header 0.
  TSatelliteStore();
  ~TSatelliteStore();
  TSatelliteStore(const TSatelliteStore&) = delete;
  TSatelliteStore& operator=(const TSatelliteStore&) = delete;

  // Written as the first value of the settings file; 0 before the first
  // Clear, 1 after it, else the value last loaded. Nothing interprets it.
  int32_t Header = 0;
  // The group the favourites panel shows. Set and read only by the editor's
  // main window; the store resets it when it frees that group.
  TGroupItem* CurrentGroup = nullptr;

  void SetMessageReporter(MessageReporter reporter) { reporter_ = std::move(reporter); }
  // Passes a text to the installed reporter (nothing when none is installed).
  void ReportMessage(const std::string& text) const;

  // Header := 1, everything freed, then the fixed groups added again.
  void Clear();

  const ItemCollection<TSatelliteItem>& Satellites() const { return satellites_; }
  const ItemCollection<TTransponderItem>& Transponders() const { return transponders_; }
  const ItemCollection<TChannelItem>& Channels() const { return channels_; }
  const ItemCollection<TGroupItem>& Groups() const { return groups_; }

  int SatelliteCount() const { return satellites_.Count(); }
  int TransponderCount() const { return transponders_.Count(); }
  int ChannelCount() const { return channels_.Count(); }
  int GroupCount() const { return groups_.Count(); }

  // nullptr when the position is out of range.
  TSatelliteItem* GetSatellite(int position) const { return satellites_.At(position); }
  TTransponderItem* GetTransponder(int position) const { return transponders_.At(position); }
  TChannelItem* GetChannel(int position) const { return channels_.At(position); }
  TGroupItem* GetGroup(int position) const { return groups_.At(position); }

  // --- satellites
  // First satellite whose name equals `name` exactly (case-sensitive).
  TSatelliteItem* FindSatellite(const std::string& name) const;
  // Refuses a name already used, then refuses a 201st satellite.
  TSatelliteItem* AddSatellite(const std::string& name);
  // Deletes the satellite's channels (from every group first), its
  // transponders and itself. Its satellite group stays. Nothing for none.
  void DeleteSatellite(TSatelliteItem* satellite);
  void ListSatellites(std::vector<ListEntry<TSatelliteItem>>& list) const;

  // --- transponders
  // First transponder of the whole store with all four values equal.
  TTransponderItem* FindTransponder(int32_t polarization, int32_t fec, int32_t frequency, int32_t symbolRate) const;
  // Refuses a 60001st transponder, then a missing satellite. The new
  // transponder has all values 0 and stands last in the satellite's list.
  TTransponderItem* AddTransponder(TSatelliteItem* satellite);
  // Deletes its channels (DeleteTransponderChannels) and itself. Nothing for none.
  void DeleteTransponder(TTransponderItem* transponder);
  // Removes each channel on the transponder from every group and deletes it.
  void DeleteTransponderChannels(TTransponderItem* transponder);

  // --- channels
  // nullptr (and nothing else) for no transponder; refuses a 4001st channel.
  // The new channel is in no group.
  TChannelItem* AddChannel(const std::string& name, TTransponderItem* transponder);
  // Removes the channel at `position` from every group and frees it.
  void DeleteChannelAt(int position);
  // Removes each of `channels` from every group and frees it, in one pass;
  // the channels that stay keep their order, in the store and in the groups.
  void DeleteChannels(const std::vector<TChannelItem*>& channels);

  // Puts the channels in the order of `order` (each channel once); groups
  // keep their own order. False, and nothing changed, for any other list.
  bool ReorderChannels(const std::vector<TChannelItem*>& order) { return channels_.Reorder(order); }

  // --- groups
  // First group whose name equals `name` exactly; none for an empty name.
  TGroupItem* FindGroup(const std::string& name) const;
  // Refuses a 31st group, then a name already used by any group.
  TGroupItem* AddGroup(const std::string& name, uint8_t kind);
  // TV and Radio are the groups at positions 1 and 2 whatever their names;
  // other kinds give the first group of that kind and name.
  TGroupItem* FindGroupOfKind(uint8_t kind, const std::string& name) const;
  // Refuses (false) the TV and Radio groups; frees any other group and clears
  // every satellite's SatGroup that pointed to it.
  bool DeleteGroupAt(int position);
  // Files a newly created channel under its TV or Radio group and, for the
  // first channel of its satellite, under a new satellite group. Returns the
  // satellite's group or none; a refusal by the type group is reported.
  TGroupItem* AddChannelToGroups(TChannelItem* channel);

  // --- the settings file
  // Writes the whole store safely (temporary file, then rename). Raises
  // SettingsFileError when the file cannot be written.
  void SaveToFile(const std::string& fileName) const;
  // Adds the file's content to the store (callers Clear first). Refusals of
  // single records are reported and reading goes on as the format allows.
  // Raises SettingsFileError when the file cannot be read, before anything is
  // changed, or when it is damaged, keeping what was read before the damage.
  void LoadFromFile(const std::string& fileName);

 private:
  void AddFixedGroups();
  void DeleteAllItems();
  void RemoveFromAllGroups(const TChannelItem* channel);
  void DeleteChannelsWhere(const std::function<bool(const TChannelItem&)>& doomed);

  ItemCollection<TSatelliteItem> satellites_;
  ItemCollection<TTransponderItem> transponders_;
  ItemCollection<TChannelItem> channels_;
  ItemCollection<TGroupItem> groups_;
  MessageReporter reporter_;
};

}  // namespace settings
