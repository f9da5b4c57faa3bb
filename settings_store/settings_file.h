// The settings file: a plain little-endian dump of one store in store order,
// every reference between items written as a position.
//
//   int32 Header
//   int32 count, satellite records    (name, then the satellite's fields)
//   int32 count, transponder records  (satellite position, four values)
//   int32 count, channel records      (transponder position, name, fields)
//   int32 count, group records        (name, kind, member count, member positions)
//
// A text is an int32 length followed by that many bytes, no terminator.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace settings {

class TSatelliteStore;

// The file's bytes for the store as it stands.
std::vector<uint8_t> EncodeSettings(const TSatelliteStore& store);

// Adds the content of `data` to the store, as LoadFromFile does; `fileName`
// names the file in messages. Raises SettingsFileError for a damaged file,
// keeping what was read before the damage.
void DecodeSettings(TSatelliteStore& store, std::span<const uint8_t> data, const std::string& fileName);

}  // namespace settings
