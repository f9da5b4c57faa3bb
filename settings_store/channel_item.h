// One channel on a transponder.
#pragma once

#include <cstdint>
#include <string>

#include "settings_store/item_collection.h"

namespace settings {

class TSatelliteItem;
class TTransponderItem;

class TChannelItem : public CollectionItem<TChannelItem> {
 public:
  TChannelItem(const ItemCollection<TChannelItem>* owner, std::string name, TTransponderItem* transponder,
               TSatelliteItem* satellite)
      : CollectionItem(owner), Satellite(satellite), Transponder(transponder), Name(std::move(name)) {}

  // The number the user sees: position in the store plus 1.
  int Number() const { return Index() + 1; }

  TSatelliteItem* Satellite;      // the transponder's satellite when created
  TTransponderItem* Transponder;  // never none
  std::string Name;
  int32_t ServiceId = 0;
  int32_t VideoPid = 0;
  int32_t AudioPid = 0;
  int32_t PcrPid = 0;
  int32_t PmtPid = 0;
  int32_t AgeLimit = 0;
  uint8_t ServiceType = 0;  // 0 TV, 1 Radio
  uint8_t Locked = 0;
  uint8_t Encrypted = 0;
  // A byte of the settings file with no meaning to the editor: 0 for channels
  // made here, kept as read for channels loaded from a file, so saving gives
  // it back unchanged.
  uint8_t ReservedByte = 0;
};

}  // namespace settings
