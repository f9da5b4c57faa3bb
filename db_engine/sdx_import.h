// SatCoDx channel list import: every usable record of a list is merged into
// the engine's database. The satellite is found by its orbital position or
// created, the transponder matched within tolerance or inserted, and the
// channel added or, when one with the same transponder and service id
// exists, updated.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "db_engine/sdx_record.h"

namespace vrx {

// Imports one 128-byte record: 0 when it was used, -1 when it was rejected
// (by a field rule or because a table is full).
int32_t VRX_ImportSdxRecord(const uint8_t* record);

namespace sdx {

// As VRX_ImportSdxRecord, with the reason of a rejection. Adds to `names`
// what reading the names of a used record changed.
Reject importRecord(std::span<const uint8_t, kRecordSize> record, NameConversion* names = nullptr,
                    const ParseOptions& options = {});

struct ImportSummary {
  size_t stride = kRecordSize;  // bytes per record in the file
  bool lineMode = false;        // records read as lines of another length
  size_t records = 0;           // records found, merged ones included
  size_t used = 0;              // records that added or updated a channel
  size_t updated = 0;           // of those, records that updated a channel
  std::array<size_t, kRejectKinds> rejected{};  // by Reject, [None] unused
  size_t trailingBytes = 0;     // bytes after the last whole record, skipped
  bool mpeg1RadioTaken = false; // "MPG1" radio records were accepted
  NameConversion names;         // what converting the used records' names changed

  size_t rejectedTotal() const;
  size_t added() const { return used - updated; }
};

// Called after each record with the records done and the records in all.
using Progress = std::function<void(size_t done, size_t total)>;

// Imports every record of a list held in memory.
ImportSummary importList(std::span<const uint8_t> file, const Progress& progress = {},
                         const ParseOptions& options = {});

// The radio records of stream kind "MPG1" in a list: what asking to take
// them would add.
size_t countMpeg1Radio(std::span<const uint8_t> file);

// The summary's lines on converted names (none when no name was converted),
// in the words the window and the command-line tool both show.
std::vector<std::string> nameConversionNotes(const ImportSummary& summary);

// How an import went, in the words the window's message and the
// command-line tool's report share. The counts come in two forms: the
// window says them in one sentence under its title, the tool in two lines
// after the list's name; what follows them is the same in both.
//
// "1108 records: 948 used (948 new channels, 0 updated), 160 rejected"
std::string countsSentence(const ImportSummary& summary);
// "1108 records, 948 used, 160 rejected" and "948 added a channel, 0 updated
// an existing channel (same frequency, polarisation and service id)"
std::vector<std::string> countsLines(const ImportSummary& summary);
// One line per reason records were rejected for (the stream kinds accepted
// beside the stream-kind reason), the bytes skipped after the last whole
// record, then the converted names.
std::vector<std::string> detailLines(const ImportSummary& summary);

}  // namespace sdx

}  // namespace vrx
