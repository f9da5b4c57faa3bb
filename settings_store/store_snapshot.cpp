/*
 * Bundles the store into bytes that undo can put back and restores them. TakeSnapshot writes the
 * settings file's bytes through EncodeSettings, then each satellite's group position and finally
 * the satellite count. RestoreSnapshot reads that count from the last four bytes to find where the
 * links start. It loads the bytes before them through LoadSettingsBytes, which clears the store
 * first. It then relinks each satellite, but only after the load read everything and produced
 * exactly that many satellites.
 */
#include "settings_store/store_snapshot.h"

#include "common/bytes.h"
#include "settings_store/item_positions.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"

namespace settings {

namespace {

void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
  uint8_t b[4];
  common::bytes::storeLe32(b, uint32_t(value));
  out.insert(out.end(), b, b + 4);
}

int32_t Int32At(std::span<const uint8_t> bytes, size_t offset) {
  return int32_t(common::bytes::loadLe32(bytes.data() + offset));
}

}  // namespace

std::vector<uint8_t> TakeSnapshot(const TSatelliteStore& store) {
  std::vector<uint8_t> out = EncodeSettings(store);
  const ItemPositions groups(store.Groups());
  // The extra room is one int32 link per satellite plus the trailing count.
  out.reserve(out.size() + 4 * size_t(store.SatelliteCount()) + 4);
  for (const auto& satellite : store.Satellites())
    AppendInt32(out, satellite->SatGroup ? groups.Of(satellite->SatGroup) : -1);
  AppendInt32(out, store.SatelliteCount());
  return out;
}

bool RestoreSnapshot(TSatelliteStore& store, std::span<const uint8_t> snapshot) {
  // Fewer than four bytes cannot even hold the trailing count.
  if (snapshot.size() < 4) return false;
  const int32_t satellites = Int32At(snapshot, snapshot.size() - 4);
  if (satellites < 0 || size_t(satellites) * 4 + 4 > snapshot.size()) return false;
  // With 3 satellites in a 100-byte snapshot, the links start at 100 - 4 - 12 = 84, so the first
  // 84 bytes are decoded as a settings file.
  const size_t links = snapshot.size() - 4 - size_t(satellites) * 4;
  const SettingsLoadOutcome outcome = LoadSettingsBytes(store, snapshot.first(links), "");
  // The satellite count must match, or the links below would attach to the wrong satellites or run
  // past the store.
  if (!outcome.Complete() || store.SatelliteCount() != satellites) return false;
  for (int32_t i = 0; i < satellites; ++i)
    store.GetSatellite(i)->SatGroup = store.GetGroup(Int32At(snapshot, links + size_t(i) * 4));
  return true;
}

}  // namespace settings
