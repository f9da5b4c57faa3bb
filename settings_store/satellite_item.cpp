/*
 * Looks up, detaches and lists the transponders a satellite refers to; the satellite's list holds
 * pointers only, while the store owns the transponders themselves.
 */
#include "settings_store/satellite_item.h"

#include <algorithm>

#include "settings_store/display_tables.h"
#include "settings_store/transponder_item.h"

namespace settings {

TTransponderItem* TSatelliteItem::GetTransponder(int position) const {
  return position >= 0 && position < TransponderCount() ? transponders_[size_t(position)] : nullptr;
}

void TSatelliteItem::DetachTransponder(const TTransponderItem* transponder) {
  const auto it = std::find(transponders_.begin(), transponders_.end(), transponder);
  if (it != transponders_.end()) transponders_.erase(it);
}

// The list is emptied first so no entry from an earlier call remains; each entry keeps the
// transponder pointer, so a chosen line leads back to its item.
void TSatelliteItem::ListTransponders(std::vector<ListEntry<TTransponderItem>>& list) const {
  list.clear();
  for (TTransponderItem* tp : transponders_) {
    std::string text = std::to_string(tp->Frequency);
    text += ' ';
    text += DisplayName(PolarizationNames, tp->Polarization);
    text += ' ';
    text += DisplayName(FecNames, tp->Fec);
    list.push_back({std::move(text), tp});
  }
}

}  // namespace settings
