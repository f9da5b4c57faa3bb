/*
 * Turns the engine's current transponders and used channels into C initialiser text and writes it
 * to files. Each table walks every slot through the VRX_ accessors, skips unused ones and formats
 * one row per slot. The row counters walk the same slots with the same test, so a count matches
 * its text while the database is unchanged between the two walks.
 */
#include "db_engine/header_export.h"

#include <cstdarg>
#include <cstdio>

#include "db_engine/vrx_database.h"
#include "db_engine/vrx_edit.h"

namespace vrx {

namespace header_export {

namespace {

constexpr size_t kLabelScan = 12;
constexpr size_t kLabelLength = 11;
constexpr uint32_t kNoSatellite = 0xFF;

// vsnprintf returns the length it wanted, so the result is cut to the 255 characters that fit the
// buffer; an encoding error gives an empty string.
std::string format(const char* pattern, ...) {
  char buffer[256];
  va_list args;
  va_start(args, pattern);
  const int n = std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return std::string(buffer, n < 0 ? 0 : std::min<size_t>(size_t(n), sizeof buffer - 1));
}

std::string satelliteNameOf(int32_t sat) { return std::string(VRX_GetSatelliteName(sat)); }

}  // namespace

// Only the first 12 characters are mapped and 11 kept, and padding blanks become '_' before the
// trailing loop turns them back: "Hot Bird" gives "HOT_BIRD___", then "HOT_BIRD   ".
std::string satelliteLabel(std::string_view name) {
  // The name padded with blanks, so that a short name still gives 11
  // characters.
  std::string label = std::string(name.substr(0, name.find('\0'))) + std::string(16, ' ');
  for (size_t i = 0; i < kLabelScan; ++i) {
    char c = label[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    label[i] = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
  }
  label.resize(kLabelLength);
  // Walks back from index 10 while the character is '_', so an inner '_' stays and a name with no
  // letter or digit becomes 11 blanks.
  for (size_t i = kLabelLength; i-- > 0 && label[i] == '_';) label[i] = ' ';
  return label;
}

// "HOT_BIRD   " gives "HOT_BIRD"; an empty or all-symbol name gives an empty suffix.
std::string trimmedSatelliteLabel(std::string_view name) {
  std::string label = satelliteLabel(name);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return label;
}

std::string transponderTableText() {
  std::string text;
  const int32_t count = VRX_GetTransponderCount();
  for (int32_t tp = 0; tp < count; ++tp) {
    if (!VRX_IsTransponderUsed(tp)) continue;
    const std::string label = satelliteLabel(satelliteNameOf(VRX_GetTransponderSatellite(tp)));
    // Polarisation 1 prints as VRX_polar_H and any other value as VRX_polar_V; %12s right-aligns
    // the 11-character label in 12 columns.
    const char* pattern = VRX_GetTransponderPolar(tp) == 1
                              ? "\t{%8d, %5d, %12s,\tVRX_polar_H, VRX_tuner_satellite, 0, },\r\n"
                              : "\t{%8d, %5d, %12s,\tVRX_polar_V, VRX_tuner_satellite, 0, },\r\n";
    text += format(pattern, int(VRX_GetTransponderFreq(tp)), int(VRX_GetTransponderSymbolRate(tp)), label.c_str());
  }
  return text;
}

std::string pidTableText() {
  std::string text;
  // 0xFF means no array is open yet, so the first used channel opens one without closing another.
  uint32_t lastSatellite = kNoSatellite;
  const int32_t count = VRX_GetChannelCount();
  for (int32_t ch = 0; ch < count; ++ch) {
    if (!VRX_IsChannelUsed(ch)) continue;
    const uint32_t sat = uint32_t(VRX_GetChannelSatellite(ch));
    const std::string label = trimmedSatelliteLabel(satelliteNameOf(int32_t(sat)));
    int32_t video = 0, audio = 0, pcr = 0;
    VRX_GetChannelPids(ch, &video, &audio, &pcr);
    // Divided by 1000 with the remainder dropped: 11778500 gives 11778.
    const uint32_t megahertz = uint32_t(VRX_GetTransponderFreq(VRX_GetChannelTransponder(ch))) / 1000;
    const std::string row = format("\t{ %5d, %5d, %4d, %4d, %4d, 0x%04x },\r\n", int(megahertz),
                                   int(VRX_GetChannelServiceId(ch)), int(video & 0x1FFF), int(audio & 0x1FFF),
                                   int(pcr & 0x1FFF), unsigned(VRX_GetChannelCas(ch)) & 0xFFFF);
    // A new array opens whenever a channel's satellite differs from the previous used channel's,
    // so one satellite's channels split by another's give two arrays with the same name.
    if (sat == lastSatellite) {
      text += row;
    } else if (lastSatellite == kNoSatellite) {
      text += "\r\nconst INIT_CH_PID_BUF init_ch_pid_" + label + "[] = {\r\n" + row;
    } else {
      text += "};\r\n\r\nconst INIT_CH_PID_BUF init_ch_pid_" + label + "[] = {\r\n" + row;
    }
    lastSatellite = sat;
  }
  // Closes the last array; with no used channel the text is this line alone.
  text += "};\r\n";
  return text;
}

size_t transponderTableRows() {
  size_t rows = 0;
  for (int32_t tp = 0; tp < VRX_GetTransponderCount(); ++tp) rows += VRX_IsTransponderUsed(tp) ? 1 : 0;
  return rows;
}

size_t pidTableRows() {
  size_t rows = 0;
  for (int32_t ch = 0; ch < VRX_GetChannelCount(); ++ch) rows += VRX_IsChannelUsed(ch) ? 1 : 0;
  return rows;
}

ExportResult exportTransponderTable(const std::string& path) {
  return {common::fileio::writeFileAtomically(path, transponderTableText()), transponderTableRows()};
}

ExportResult exportPidTable(const std::string& path) {
  return {common::fileio::writeFileAtomically(path, pidTableText()), pidTableRows()};
}

}  // namespace header_export

}  // namespace vrx
