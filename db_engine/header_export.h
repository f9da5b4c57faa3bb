// The firmware table export: the database's transponders and channel PIDs
// as C initialiser text that the receiver's firmware compiles in as its
// built-in tables. Lines end in "\r\n".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/file_io.h"

namespace vrx {

namespace header_export {

// The 11-character label of a satellite name: letters and digits in upper
// case, everything else '_', trailing '_' turned into blanks.
std::string satelliteLabel(std::string_view name);
// The label without its trailing blanks, an identifier suffix.
std::string trimmedSatelliteLabel(std::string_view name);

// One initialiser line per valid transponder, in slot order.
std::string transponderTableText();
// One INIT_CH_PID_BUF array per run of used channels on one satellite.
std::string pidTableText();

// The table rows each text holds: valid transponders, used channels.
size_t transponderTableRows();
size_t pidTableRows();

// How an export went, and how many table rows (transponder lines, PID rows)
// the written file holds: with none, the transponder file is empty and the
// PID file holds only its closing line, which a caller may want to point out.
struct ExportResult : common::Result {
  size_t rows = 0;
};

// Write the texts to `path` (replaced only when complete).
ExportResult exportTransponderTable(const std::string& path);
ExportResult exportPidTable(const std::string& path);

}  // namespace header_export

}  // namespace vrx
