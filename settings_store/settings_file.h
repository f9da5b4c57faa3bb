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
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings_store/settings_file_error.h"

namespace settings {

class TSatelliteStore;

// How many records a section of the file announced and how many of them
// reached the store.
struct SectionTally {
  int64_t announced = 0;
  int64_t read = 0;
  int64_t NotRead() const { return announced - read; }
};

// What reading a file brought into the store. Refused records, and group
// members that name no channel, end up not read; the texts of the refusals
// went to the store's message reporter.
struct SettingsReadReport {
  SectionTally satellites, transponders, channels, groups, members;
  int refusals = 0;

  // Every announced record and member was read.
  bool Complete() const;
  // "1 of 60001 transponders, 4 of 4 group members": the sections with
  // records not read, or an empty text when there are none.
  std::string NotReadSummary() const;
};

// The file's bytes for the store as it stands.
std::vector<uint8_t> EncodeSettings(const TSatelliteStore& store);

// Adds the content of `data` to the store, as LoadFromFile does; `fileName`
// names the file in messages. Raises SettingsFileError for a damaged file,
// keeping what was read before the damage.
//
// A file is damaged when it ends inside a record, holds a length or a count
// that the rest of the file cannot hold, holds a negative count (that
// section reads as empty and reading stops), or holds bytes after its last
// section although no record was refused (a refusal leaves the rest of its
// record to be read as what follows, so bytes may then remain).
SettingsReadReport DecodeSettings(TSatelliteStore& store, std::span<const uint8_t> data, const std::string& fileName);

// --- loading and saving for callers that act on the outcome

struct SettingsLoadOutcome {
  // CannotOpen (store cleared, nothing read) or Damaged (what was read
  // before the damage stays); none when the whole file was read.
  std::optional<SettingsFileError> error;
  SettingsReadReport report;

  // Read to its end with every record stored: safe to send to a receiver.
  bool Complete() const { return !error && report.Complete(); }
};

// Clears the store, then reads the file into it.
SettingsLoadOutcome LoadSettingsFile(TSatelliteStore& store, const std::string& fileName);
// The same for a file's bytes already in memory (standard input, say);
// `fileName` stands for them in messages.
SettingsLoadOutcome LoadSettingsBytes(TSatelliteStore& store, std::span<const uint8_t> data,
                                      const std::string& fileName);

// Writes the store safely; the error (CannotCreate) when it could not.
std::optional<SettingsFileError> SaveSettingsFile(const TSatelliteStore& store, const std::string& fileName);

}  // namespace settings
