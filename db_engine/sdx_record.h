// One record of a SatCoDx channel list: a 128-byte line of fixed-width text
// columns. The parser applies the import's field rules and says why a record
// cannot be used; the engine work is done by the import (sdx_import.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "db_engine/sdx_text.h"

namespace vrx {

namespace sdx {

constexpr size_t kRecordSize = 128;

// Why a record was not imported. Reasons from ServiceKind to Ras are found by
// the parser in this order; TableFull comes from the engine, Merged from the
// reader.
enum class Reject : uint8_t {
  None,
  MarkOrSeparator,  // no "SATCODX" at 0 or no '_' at 105
  ServiceKind,      // not 'T', 'R' or '_'
  StreamKind,       // not "MPG2" or "____" (nor, when taken, "MPG1" radio)
  Polarisation,     // not '0'..'3'
  Frequency,        // 0
  SymbolRate,       // 0 in its low 16 bits
  Orbit,            // outside 0..3599 after the corrections
  ServiceId,        // outside 0..65535
  Ras,              // CA-system code "RAS_"
  TableFull,        // no satellite, transponder or channel slot left
  Merged,           // starts inside another line: its line end was lost
};
constexpr size_t kRejectKinds = size_t(Reject::Merged) + 1;

// The stream kinds a record may carry; any other is rejected.
inline constexpr std::string_view kAcceptedStreamKinds[] = {"MPG2", "____"};
// The kind current lists give radio services: taken only when asked for,
// and then only for radio records, exactly as an "MPG2" radio record.
inline constexpr std::string_view kMpeg1StreamKind = "MPG1";

struct ParseOptions {
  bool acceptMpeg1Radio = false;
};

// Short English name of a reason, for summaries.
std::string_view rejectName(Reject reason);

// Names are stored in the database's single-byte character set (Latin-1),
// converted as sdx_text.h says.
struct Record {
  std::string satelliteName;  // 11 characters as they stand, fewer when converted
  int32_t orbit = 0;          // tenths of a degree east, corrected
  int32_t serviceType = 0;    // 1 television, 0 radio
  int32_t frequency = 0;      // kHz
  int32_t polarisation = 0;   // 1 horizontal, 0 vertical
  int32_t symbolRate = 0;     // ksym/s
  int32_t videoPid = 0;
  int32_t audioPid = 0;
  int32_t pcrPid = 0;
  int32_t serviceId = 0;
  std::string channelName;    // trimmed, at most 19 characters
  uint16_t casMask = 0;
  bool scrambled = false;
  NameConversion names;       // what reading the two names changed
};

// Parses one 128-byte record. Fills `out` and returns Reject::None when the
// record is usable.
Reject parseRecord(std::span<const uint8_t, kRecordSize> record, Record& out, const ParseOptions& options = {});

// True for a well-marked radio record of the stream kind "MPG1".
bool isMpeg1Radio(std::span<const uint8_t, kRecordSize> record);

// The CA-system bits of a 4-character code. Sets `known` to false for a code
// that is not in the table (such a code still means scrambled).
uint16_t casMaskOfCode(std::string_view code, bool* known = nullptr);

}  // namespace sdx

}  // namespace vrx
