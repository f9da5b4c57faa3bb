// One satellite: its dish settings and the list of its transponders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings_store/item_collection.h"

namespace settings {

class TTransponderItem;
class TGroupItem;

// One text shown in a list, carrying the item it stands for.
template <class T>
struct ListEntry {
  std::string Text;
  T* Item = nullptr;
};

class TSatelliteItem : public CollectionItem<TSatelliteItem> {
 public:
  TSatelliteItem(const ItemCollection<TSatelliteItem>* owner, std::string name)
      : CollectionItem(owner), Name(std::move(name)) {}

  // The satellite group (kind 3) most recently given one of this satellite's
  // channels; none until then.
  TGroupItem* SatGroup = nullptr;
  std::string Name;
  uint8_t UseFlag = 0;
  int32_t LnbType = 0;      // 0 Normal, 1 Universal
  int32_t MotorMode = 0;    // 0 disable, 1 DiSEqC motor, 2 USALS
  uint8_t Tone22k = 0;
  int32_t DiseqcPort = 0;   // 0 Off, 1 A, 2 B, 3..6 Port1..Port4; -1 none chosen
  int32_t MotorPosition = 0;
  int32_t LnbFreqHigh = 0;
  int32_t LnbFreqLow = 0;
  int32_t Longitude = 0;
  uint8_t EastWest = 0;

  // This satellite's transponders in the order they were added. The store's
  // transponder collection owns them; this list only refers.
  const std::vector<TTransponderItem*>& Transponders() const { return transponders_; }
  int TransponderCount() const { return int(transponders_.size()); }
  // The transponder at `position` of this satellite's list; nullptr out of range.
  TTransponderItem* GetTransponder(int position) const;
  void AttachTransponder(TTransponderItem* transponder) { transponders_.push_back(transponder); }
  // Removes the first entry that is this transponder; nothing when absent.
  void DetachTransponder(const TTransponderItem* transponder);
  // "<frequency> <polarisation> <fec>" for each transponder in list order.
  void ListTransponders(std::vector<ListEntry<TTransponderItem>>& list) const;

 private:
  std::vector<TTransponderItem*> transponders_;
};

}  // namespace settings
