// One transponder of a satellite.
#pragma once

#include <cstdint>

#include "settings_store/item_collection.h"

namespace settings {

class TSatelliteItem;

class TTransponderItem : public CollectionItem<TTransponderItem> {
 public:
  TTransponderItem(const ItemCollection<TTransponderItem>* owner, TSatelliteItem* satellite)
      : CollectionItem(owner), Satellite(satellite) {}

  TSatelliteItem* Satellite;   // the owning satellite, never none
  int32_t Polarization = 0;    // 0 vertical (14 V), 1 horizontal (18 V)
  int32_t Fec = 0;             // index into FecNames; -1 none chosen
  int32_t Frequency = 0;       // MHz
  int32_t SymbolRate = 0;
};

}  // namespace settings
