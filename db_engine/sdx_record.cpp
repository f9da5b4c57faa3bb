/*
 * Reads one fixed-column SatCoDx record into a Record. Columns are views into the 128 bytes at
 * fixed offsets, numbers come from a lenient decimal reader, and the fields are checked in a fixed
 * order so the first failing rule gives the Reject reason. Names are converted to Latin-1, read as
 * UTF-8 from list version 105 on. The 4-character CA-system code is looked up in a table of
 * receiver system bits.
 */
#include "db_engine/sdx_record.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "db_engine/vrx_edit.h"

namespace vrx {

namespace sdx {

namespace {

// Column layout of a record.
constexpr size_t kMarkAt = 0, kVersionAt = 7, kSatelliteNameAt = 10, kServiceKindAt = 28, kStreamKindAt = 29,
                 kFrequencyAt = 33, kPolarisationAt = 42, kNameFirstAt = 43, kOrbitAt = 51, kSymbolRateAt = 69,
                 kVideoPidAt = 75, kAudioPidAt = 79, kPcrPidAt = 83, kServiceIdAt = 87, kSeparatorAt = 105,
                 kCasCodeAt = 111, kNameSecondAt = 115;
// The two name parts give 8 + 11 = 19 characters before trimming.
constexpr size_t kSatelliteNameLength = 11, kNameFirstLength = 8, kNameSecondLength = 11;

constexpr int32_t kOrbitLimit = 3600;  // tenths of a degree east, exclusive
constexpr int32_t kServiceIdLimit = 0x10000;
// Compared with the 3-digit version at column 7; from this value on, names are read as UTF-8.
constexpr int32_t kFirstUtf8Version = 105;

struct CasCode {
  const char code[5];
  uint16_t mask;
};

// The list's CA-system codes and the receiver's system bits they stand for.
constexpr CasCode kCasCodes[] = {
    {"BCNV", 0x0300}, {"BCRT", 0x0100}, {"COCR", 0x0050}, {"COMG", 0x0011}, {"CONX", 0x0010},
    {"CRYW", 0x0040}, {"CWVA", 0x0042}, {"DRMC", 0x0800}, {"IRCW", 0x0044}, {"IRDT", 0x0004},
    {"IRMG", 0x0005}, {"IRNV", 0x0204}, {"IRVG", 0x000C}, {"MCV_", 0x0043}, {"MCVI", 0x0047},
    {"MGCW", 0x0041}, {"MGIV", 0x000D}, {"MGRD", 0x0001}, {"MGVA", 0x0003}, {"MGVC", 0x0049},
    {"MGVG", 0x0009}, {"MGVI", 0x0007}, {"NAGV", 0x0200}, {"POVU", 0x0080}, {"PVU+", 0x0080},
    {"PVNV", 0x0280}, {"SKYC", 0x0400}, {"VC2+", 0x0002}, {"VCON", 0x0012}, {"VCIR", 0x0006},
    {"VGRD", 0x0008}, {"VIC_", 0x0046}, {"VICS", 0x0002}, {"VIMG", 0x0003}, {"VINA", 0x0202},
    {"VIVG", 0x000A}, {"____", 0x0000},
};

constexpr std::string_view kFreeToAir = "____";
constexpr std::string_view kRejectedCode = "RAS_";

// A view into the record, not a copy; every layout offset plus its length stays within the 128
// bytes, the last name part ending at 126.
std::string_view column(std::span<const uint8_t, kRecordSize> record, size_t offset, size_t length) {
  return {reinterpret_cast<const char*>(record.data()) + offset, length};
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal number in a fixed column: leading blanks and a sign are allowed,
// reading stops at the first non-digit or the end of the column.
int32_t number(std::span<const uint8_t, kRecordSize> record, size_t offset, size_t length) {
  const std::string_view text = column(record, offset, length);
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulates in 64 bits; the widest column, 9 digits, stays below 10^9 and fits the int32
  // result. " 11778000" gives 11778000, "12a4" gives 12 and an all-blank column gives 0.
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return int32_t(negative ? -value : value);
}

// Strips blanks and tabs at both ends; a text holding only those gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// List positions that the receiver knows under a neighbouring value.
int32_t correctedOrbit(int32_t orbit) {
  // A list orbit of 421 is stored as 420; any value not listed passes unchanged.
  switch (orbit) {
    case 421: return 420;
    case 2502: return 2500;
    case 2412: return 2410;
    default: return orbit;
  }
}

// Only the low 16 bits are tested, so a PID of 0, from an empty or zero column, becomes kNoPid.
int32_t pidOrNone(int32_t pid) { return (pid & 0xFFFF) == 0 ? kNoPid : pid; }

int32_t declaredVersion(std::span<const uint8_t, kRecordSize> record) { return number(record, kVersionAt, 3); }

}  // namespace

std::string_view rejectName(Reject reason) {
  switch (reason) {
    case Reject::None: return "used";
    case Reject::MarkOrSeparator: return "bad mark or separator";
    case Reject::ServiceKind: return "service kind";
    case Reject::StreamKind: return "services this receiver cannot decode";
    case Reject::Polarisation: return "polarisation";
    case Reject::Frequency: return "frequency";
    case Reject::SymbolRate: return "symbol rate";
    case Reject::Orbit: return "orbit out of range";
    case Reject::ServiceId: return "service id out of range";
    case Reject::Ras: return "\"RAS_\"";
    case Reject::TableFull: return "table full";
    case Reject::Merged: return "merged into another line";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

// Linear search where the first match wins; an unknown code returns mask 0, the same as "____",
// and sets known to false.
uint16_t casMaskOfCode(std::string_view code, bool* known) {
  for (const auto& entry : kCasCodes) {
    if (code == entry.code) {
      if (known) *known = true;
      return entry.mask;
    }
  }
  if (known) *known = false;
  return 0;
}

bool isMpeg1Radio(std::span<const uint8_t, kRecordSize> record) {
  // Repeats parseRecord's mark and separator checks so it can judge a raw record on its own.
  return column(record, kMarkAt, 7) == "SATCODX" && record[kSeparatorAt] == '_' && record[kServiceKindAt] == 'R' &&
         column(record, kStreamKindAt, 4) == kMpeg1StreamKind;
}

Reject parseRecord(std::span<const uint8_t, kRecordSize> record, Record& out, const ParseOptions& options) {
  // Fields of out are written as checks pass, so a rejected record leaves out partly filled;
  // callers use it only on None.
  if (column(record, kMarkAt, 7) != "SATCODX" || record[kSeparatorAt] != '_') return Reject::MarkOrSeparator;

  // 'R' gives radio 0; 'T' and '_' both give television 1.
  switch (record[kServiceKindAt]) {
    case 'R': out.serviceType = 0; break;
    case 'T':
    case '_': out.serviceType = 1; break;
    default: return Reject::ServiceKind;
  }

  const std::string_view stream = column(record, kStreamKindAt, 4);
  // A kind outside the list passes only when MPEG-1 radio is asked for and this is an MPG1 radio
  // record; an MPG1 television record is rejected either way.
  if (std::find(std::begin(kAcceptedStreamKinds), std::end(kAcceptedStreamKinds), stream) ==
          std::end(kAcceptedStreamKinds) &&
      !(options.acceptMpeg1Radio && isMpeg1Radio(record))) {
    return Reject::StreamKind;
  }

  // '0' and '2' give vertical 0, '1' and '3' horizontal 1.
  switch (record[kPolarisationAt]) {
    case '0':
    case '2': out.polarisation = 0; break;
    case '1':
    case '3': out.polarisation = 1; break;
    default: return Reject::Polarisation;
  }

  out.frequency = number(record, kFrequencyAt, 9);
  // A blank column reads as 0 and is rejected here.
  if (out.frequency == 0) return Reject::Frequency;
  out.symbolRate = number(record, kSymbolRateAt, 5);
  // Only the low 16 bits are tested: the 5-digit column can hold 65536, whose low bits are 0, so
  // it is rejected.
  if ((out.symbolRate & 0xFFFF) == 0) return Reject::SymbolRate;

  // Corrected before the range check, so the corrected value is the one that must lie in 0..3599.
  out.orbit = correctedOrbit(number(record, kOrbitAt, 4));
  if (out.orbit < 0 || out.orbit >= kOrbitLimit) return Reject::Orbit;
  out.videoPid = pidOrNone(number(record, kVideoPidAt, 4));
  out.audioPid = pidOrNone(number(record, kAudioPidAt, 4));
  out.pcrPid = pidOrNone(number(record, kPcrPidAt, 4));
  out.serviceId = number(record, kServiceIdAt, 5);
  if (out.serviceId < 0 || out.serviceId >= kServiceIdLimit) return Reject::ServiceId;

  // Names are converted before the RAS check, so out.names is filled even for a record then
  // rejected as Ras.
  const bool utf8 = declaredVersion(record) >= kFirstUtf8Version;
  out.names = {};
  out.satelliteName = nameToLatin1(column(record, kSatelliteNameAt, kSatelliteNameLength), utf8, &out.names);
  // The parts are joined, converted as one and only then trimmed, so "ZDF     " and "info" give
  // "ZDF     info" with the inner blanks kept.
  out.channelName = trimmed(nameToLatin1(std::string(column(record, kNameFirstAt, kNameFirstLength)) +
                                             std::string(column(record, kNameSecondAt, kNameSecondLength)),
                                         utf8, &out.names));

  const std::string_view code = column(record, kCasCodeAt, 4);
  if (code == kRejectedCode) return Reject::Ras;
  out.casMask = casMaskOfCode(code);
  // Any code other than "____" marks the channel scrambled, an unknown code included although its
  // mask is 0.
  out.scrambled = code != kFreeToAir;
  return Reject::None;
}

}  // namespace sdx

}  // namespace vrx
