#include "db_engine/sdx_record.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vrx {

namespace sdx {

namespace {

// Column layout of a record.
constexpr size_t kMarkAt = 0, kVersionAt = 7, kSatelliteNameAt = 10, kServiceKindAt = 28, kStreamKindAt = 29,
                 kFrequencyAt = 33, kPolarisationAt = 42, kNameFirstAt = 43, kOrbitAt = 51, kSymbolRateAt = 69,
                 kVideoPidAt = 75, kAudioPidAt = 79, kPcrPidAt = 83, kServiceIdAt = 87, kSeparatorAt = 105,
                 kCasCodeAt = 111, kNameSecondAt = 115;
constexpr size_t kSatelliteNameLength = 11, kNameFirstLength = 8, kNameSecondLength = 11;

constexpr int32_t kNoPid = 8191;
constexpr int32_t kOrbitLimit = 3600;  // tenths of a degree east, exclusive
constexpr int32_t kServiceIdLimit = 0x10000;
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
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return int32_t(negative ? -value : value);
}

// Text of a column up to its end or the first NUL.
std::string textOf(std::string_view column) { return std::string(column.substr(0, column.find('\0'))); }

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// List positions that the receiver knows under a neighbouring value.
int32_t correctedOrbit(int32_t orbit) {
  switch (orbit) {
    case 421: return 420;
    case 2502: return 2500;
    case 2412: return 2410;
    default: return orbit;
  }
}

int32_t pidOrNone(int32_t pid) { return (pid & 0xFFFF) == 0 ? kNoPid : pid; }

// One decoded UTF-8 sequence: the code point and its length in bytes, or a
// length of 0 for a byte that starts no valid sequence, or `cut` when the
// text ends inside an otherwise valid sequence.
struct Utf8Sequence {
  uint32_t codePoint = 0;
  size_t length = 0;
  bool cut = false;
};

// Lead bytes of the multi-byte sequences: their range, the sequence length,
// the bits they carry and the smallest code point the length may encode.
struct Utf8Lead {
  uint8_t first, last;
  size_t length;
  uint8_t bits;
  uint32_t minimum;
};
constexpr Utf8Lead kUtf8Leads[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80},
    {0xE0, 0xEF, 3, 0x0F, 0x800},
    {0xF0, 0xF4, 4, 0x07, 0x10000},
};

Utf8Sequence decodeUtf8(std::string_view text, size_t at) {
  const auto lead = uint8_t(text[at]);
  if (lead < 0x80) return {lead, 1};
  const auto* kind = std::find_if(std::begin(kUtf8Leads), std::end(kUtf8Leads),
                                  [lead](const Utf8Lead& l) { return lead >= l.first && lead <= l.last; });
  if (kind == std::end(kUtf8Leads)) return {};
  const size_t length = kind->length;
  const uint32_t minimum = kind->minimum;
  uint32_t codePoint = lead & kind->bits;
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return {0, 0, true};
    const auto next = uint8_t(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
  return {codePoint, length};
}

int32_t declaredVersion(std::span<const uint8_t, kRecordSize> record) { return number(record, kVersionAt, 3); }

}  // namespace

std::string_view rejectName(Reject reason) {
  switch (reason) {
    case Reject::None: return "used";
    case Reject::MarkOrSeparator: return "bad mark or separator";
    case Reject::ServiceKind: return "service kind";
    case Reject::StreamKind: return "stream kind";
    case Reject::Polarisation: return "polarisation";
    case Reject::Frequency: return "frequency";
    case Reject::SymbolRate: return "symbol rate";
    case Reject::Orbit: return "orbit out of range";
    case Reject::ServiceId: return "service id out of range";
    case Reject::Ras: return "\"RAS_\"";
    case Reject::TableFull: return "table full";
    case Reject::Merged: return "merged into another line";
  }
  return "?";
}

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

std::string nameToLatin1(std::string_view bytes, bool declaredUtf8) {
  std::string out;
  bool multiByte = false;
  for (size_t at = 0; at < bytes.size();) {
    const Utf8Sequence sequence = decodeUtf8(bytes, at);
    if (sequence.cut && declaredUtf8) break;
    if (sequence.length == 0) {
      if (!declaredUtf8) return std::string(bytes);
      out += '?';
      ++at;
      continue;
    }
    multiByte = multiByte || sequence.length > 1;
    out += sequence.codePoint <= 0xFF ? char(sequence.codePoint) : '?';
    at += sequence.length;
  }
  return declaredUtf8 || multiByte ? out : std::string(bytes);
}

Reject parseRecord(std::span<const uint8_t, kRecordSize> record, Record& out) {
  if (column(record, kMarkAt, 7) != "SATCODX" || record[kSeparatorAt] != '_') return Reject::MarkOrSeparator;

  switch (record[kServiceKindAt]) {
    case 'R': out.serviceType = 0; break;
    case 'T':
    case '_': out.serviceType = 1; break;
    default: return Reject::ServiceKind;
  }

  const std::string_view stream = column(record, kStreamKindAt, 4);
  if (std::find(std::begin(kAcceptedStreamKinds), std::end(kAcceptedStreamKinds), stream) ==
      std::end(kAcceptedStreamKinds)) {
    return Reject::StreamKind;
  }

  switch (record[kPolarisationAt]) {
    case '0':
    case '2': out.polarisation = 0; break;
    case '1':
    case '3': out.polarisation = 1; break;
    default: return Reject::Polarisation;
  }

  out.frequency = number(record, kFrequencyAt, 9);
  if (out.frequency == 0) return Reject::Frequency;
  out.symbolRate = number(record, kSymbolRateAt, 5);
  if ((out.symbolRate & 0xFFFF) == 0) return Reject::SymbolRate;

  out.orbit = correctedOrbit(number(record, kOrbitAt, 4));
  if (out.orbit < 0 || out.orbit >= kOrbitLimit) return Reject::Orbit;
  out.videoPid = pidOrNone(number(record, kVideoPidAt, 4));
  out.audioPid = pidOrNone(number(record, kAudioPidAt, 4));
  out.pcrPid = pidOrNone(number(record, kPcrPidAt, 4));
  out.serviceId = number(record, kServiceIdAt, 5);
  if (out.serviceId < 0 || out.serviceId >= kServiceIdLimit) return Reject::ServiceId;

  const bool utf8 = declaredVersion(record) >= kFirstUtf8Version;
  out.satelliteName = nameToLatin1(textOf(column(record, kSatelliteNameAt, kSatelliteNameLength)), utf8);
  out.channelName = trimmed(nameToLatin1(textOf(std::string(column(record, kNameFirstAt, kNameFirstLength)) +
                                                std::string(column(record, kNameSecondAt, kNameSecondLength))),
                                         utf8));

  const std::string_view code = column(record, kCasCodeAt, 4);
  if (code == kRejectedCode) return Reject::Ras;
  out.casMask = casMaskOfCode(code);
  out.scrambled = code != kFreeToAir;
  return Reject::None;
}

}  // namespace sdx

}  // namespace vrx
