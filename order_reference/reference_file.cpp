/*
 * Reads a channel-order reference from a file's bytes, choosing the reader by content first and by
 * the path's ending second. readBytes checks the first line for either editor's table heading and
 * the start for a SatCoDx mark, then falls back to .bin, .tcd and .csv. Each reader turns its
 * format into Reference entries and wraps them, or a "<path>: <reason>" message, in a ReadOutcome
 * through succeeded and failed. readDatabase borrows the engine's tables and restores them from a
 * snapshot afterwards, while readSettings loads into a store of its own.
 */
#include "order_reference/reference_file.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "common/csv.h"
#include "common/file_io.h"
#include "common/text.h"
#include "db_engine/channel_csv.h"
#include "db_engine/channel_order.h"
#include "db_engine/database_file.h"
#include "db_engine/engine_snapshot.h"
#include "settings_store/channel_csv.h"
#include "settings_store/channel_order.h"
#include "settings_store/satellite_store.h"
#include "settings_store/settings_file.h"

namespace order_reference {

namespace {

using common::order::Entry;
using common::order::Reference;

constexpr std::string_view kSdxMark = "SATCODX";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only the path's letters are lowered, so the ending must be given in lower case: "LIST.BIN"
// matches ".bin", but an ending of ".BIN" would match nothing.
bool endsWith(const std::string& path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    const char c = path[path.size() - ending.size() + i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != ending[i]) return false;
  }
  return true;
}

ReadOutcome failed(const std::string& path, Kind kind, const std::string& reason) {
  ReadOutcome out;
  out.kind = kind;
  out.error = path + ": " + reason;
  return out;
}

ReadOutcome succeeded(Kind kind, Reference reference) {
  ReadOutcome out;
  out.kind = kind;
  out.reference = std::move(reference);
  return out;
}

// The required columns are found by heading name, so their order in the file does not matter; each
// row becomes one Entry, and the first bad row ends the read with its line number.
ReadOutcome readTable(const std::string& path, std::string_view text) {
  const common::csv::Table table = common::csv::parse(text);
  const auto has = [&table](std::string_view name) {
    for (size_t c = 0; c < table.heading.size(); ++c)
      if (table.heading[c] == name) return int(c);
    return -1;
  };
  // The kind is decided before the parse result is checked, so even a table that fails to parse is
  // reported as the right kind of table.
  const Kind kind = has(vrx::channel_csv::kColumns[0]) >= 0 ? Kind::DatabaseTable : Kind::SettingsTable;
  if (!table.ok) return failed(path, kind, table.error);
  const int name = has("Name"), satellite = has("Satellite"), frequency = has("Frequency"),
            polarisation = has("Polarisation"), serviceId = has("Service id"), orbit = has("Orbit"),
            tvRadio = has("TV/Radio");
  // Either Satellite or Orbit is enough to place a channel; TV/Radio is optional.
  if (name < 0 || frequency < 0 || polarisation < 0 || serviceId < 0 || (satellite < 0 && orbit < 0)) {
    return failed(path, kind,
                  common::csv::lineError(1,
                                         "the heading needs Name, Satellite (or Orbit), Frequency, Polarisation "
                                         "and Service id to match channels by"));
  }
  Reference out;
  for (const auto& row : table.rows) {
    const auto cell = [&row](int column) -> const std::string& { return row.fields[size_t(column)]; };
    const auto bad = [&](const std::string& reason) {
      return failed(path, kind, common::csv::lineError(row.line, reason));
    };
    Entry entry;
    const auto latin1 = common::text::utf8ToLatin1(cell(name));
    if (!latin1)
      return bad("the name \"" + cell(name) + "\" holds a character the receiver cannot store (not Latin-1)");
    entry.name = *latin1;
    // A satellite name that is not Latin-1 is kept in its UTF-8 form instead of failing, unlike
    // the channel name above.
    if (satellite >= 0) entry.satellite = common::text::utf8ToLatin1(cell(satellite)).value_or(cell(satellite));
    if (orbit >= 0) {
      entry.orbit = vrx::channel_csv::orbitOfText(cell(orbit));
      if (!entry.orbit) return bad("Orbit \"" + cell(orbit) + "\" is not an orbit such as 19.2 E");
    }
    // Frequency is read in MHz and stored times 1000, so "12000" becomes 12000000; the cap of
    // 1000000 MHz keeps the product at 1000000000 or less, inside int32_t.
    const auto mhz = common::csv::numberOf(cell(frequency));
    if (!mhz || *mhz > 1000000) return bad("Frequency \"" + cell(frequency) + "\" is not a number of MHz");
    entry.frequency = int32_t(*mhz * 1000);
    if (cell(polarisation) != "H" && cell(polarisation) != "V")
      return bad("Polarisation is \"" + cell(polarisation) + "\", not H or V");
    entry.horizontal = cell(polarisation) == "H";
    const auto sid = common::csv::numberOf(cell(serviceId));
    if (!sid || *sid > 0xFFFF) return bad("Service id \"" + cell(serviceId) + "\" is not a number up to 65535");
    entry.serviceId = int32_t(*sid);
    // Without a TV/Radio column the Entry keeps its default; with one, any text other than "Radio"
    // counts as TV.
    if (tvRadio >= 0) entry.tv = cell(tvRadio) != "Radio";
    out.entries.push_back(std::move(entry));
  }
  return succeeded(kind, std::move(out));
}

// The database is opened into the engine's tables, so the whole engine is snapshotted first and
// restored once the read is done, leaving any open document as it was.
ReadOutcome readDatabase(const std::string& path, std::string_view bytes) {
  const vrx::EngineSnapshot before = vrx::takeSnapshot();
  ReadOutcome out;
  {
    vrx::DatabaseFile file;
    const auto image = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (const common::Result opened = file.openImage(image, path); !opened) {
      // The specific reason is preferred; the general error is used only when the reason is empty.
      out = failed(path, Kind::Database, opened.reason.empty() ? opened.error : opened.reason);
    } else if (file.notes().repaired) {
      out = failed(path, Kind::Database, "holds no database (its marks are missing)");
    } else {
      Reference reference;
      // The entries are taken from the tables just loaded, before the snapshot is put back.
      reference.entries = vrx::channel_order::entries();
      reference.carriesFavourites = true;
      out = succeeded(Kind::Database, std::move(reference));
    }
  }
  vrx::restoreSnapshot(before);
  return out;
}

// Loads into a local store, so no shared state is touched; a partial load is refused rather than
// giving a reference with channels missing.
ReadOutcome readSettings(const std::string& path, std::string_view bytes) {
  settings::TSatelliteStore store;
  const auto loaded =
      settings::LoadSettingsBytes(store, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), path);
  if (loaded.error) return failed(path, Kind::Settings, loaded.error->what());
  if (!loaded.Complete())
    return failed(path, Kind::Settings, "could not be read whole: " + loaded.report.NotReadSummary());
  Reference reference;
  reference.entries = settings::OrderEntries(store);
  reference.carriesFavourites = true;
  return succeeded(Kind::Settings, std::move(reference));
}

}  // namespace

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::Database:
      return "database";
    case Kind::SatCoDx:
      return "SatCoDx list";
    case Kind::DatabaseTable:
      return "database channel table";
    case Kind::SettingsTable:
      return "settings channel table";
    case Kind::Settings:
      return "settings file";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "";
}

ReadOutcome readBytes(const std::string& path, std::string_view bytes) {
  std::string_view text = bytes;
  // The mark is skipped only for the checks below; readTable and sdxEntries still get the whole
  // bytes.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  // On a one-line file find_first_of gives npos, and substr then takes the whole text.
  const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
  // A heading matches only when the first column name is followed by a comma or ends the line, so
  // a longer name that merely starts the same way does not count.
  const auto tableStarts = [&](std::string_view column) {
    return firstLine.substr(0, column.size()) == column &&
           (firstLine.size() == column.size() || firstLine[column.size()] == ',');
  };
  // Content is tested before the path's ending, so a table or a SatCoDx list is recognised
  // whatever it is named.
  if (tableStarts(vrx::channel_csv::kColumns[0]) || tableStarts(settings::kChannelCsvColumns[0])) {
    return readTable(path, bytes);
  }
  if (text.substr(0, kSdxMark.size()) == kSdxMark) {
    Reference reference;
    reference.entries =
        vrx::channel_order::sdxEntries(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // A list with no usable channel is an error, since it would reorder nothing.
    if (reference.entries.empty()) return failed(path, Kind::SatCoDx, "holds no channel this receiver can take");
    return succeeded(Kind::SatCoDx, std::move(reference));
  }
  // Only files no content test recognised get here; a ".csv" whose first line matched neither
  // heading is still read as a table, and readTable reports what its heading lacks.
  if (endsWith(path, ".bin")) return readDatabase(path, bytes);
  if (endsWith(path, ".tcd")) return readSettings(path, bytes);
  if (endsWith(path, ".csv")) return readTable(path, bytes);
  // Anything else fails with Kind::Database set; the message lists the kinds that are read.
  return failed(path, Kind::Database,
                "is not a database (.bin), a SatCoDx list, a channel table (.csv) or a settings file (.tcd)");
}

ReadOutcome read(const std::string& path) {
  std::vector<uint8_t> bytes;
  // A file that cannot be read returns the reading error as it is, without the "<path>: " prefix
  // that failed adds, and with kind at its default.
  if (const common::Result result = common::fileio::readFile(path, bytes); !result) {
    ReadOutcome out;
    out.error = result.error;
    return out;
  }
  return readBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace order_reference
