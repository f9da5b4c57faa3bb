/*
 * Imports a SatCoDx list into the engine and reports how it went. importList lets RecordReader
 * split the file, then passes each 128-byte record through importRecord: parseRecord applies the
 * field rules, findOrAddPlace finds or creates the satellite and transponder, and VRX_AddChannel
 * adds or updates the channel. Every record is counted once in the ImportSummary, as used or under
 * one rejection reason, and the text helpers turn that summary into the lines shown to the user.
 */
#include "db_engine/sdx_import.h"

#include <numeric>

#include "db_engine/channel_transfer.h"
#include "db_engine/sdx_reader.h"
#include "db_engine/vrx_edit.h"

namespace vrx {

namespace sdx {

namespace {

// Network name given to imported channels; it equals the default network
// "None" when letter case is ignored.
constexpr const char* kImportNetwork = "NONE";
// Passed as VRX_AddChannel's last argument for every imported record, radio ones included.
constexpr int32_t kModeMaskTv = 1;

}  // namespace

// Sums every slot; [None] is never incremented, so this is the number of rejected records, merged
// ones included.
size_t ImportSummary::rejectedTotal() const { return std::accumulate(rejected.begin(), rejected.end(), size_t(0)); }

// Steps run in order and the first failure returns: parse, place, then channel. Name-conversion
// counts are added only after the channel add succeeds, so rejected records never reach the notes.
Reject importRecord(std::span<const uint8_t, kRecordSize> bytes, NameConversion* names, const ParseOptions& options) {
  Record record;
  if (const Reject reason = parseRecord(bytes, record, options); reason != Reject::None) return reason;

  const std::optional<transfer::Place> place = transfer::findOrAddPlace(
      record.orbit, record.satelliteName.c_str(), uint32_t(record.frequency), record.polarisation, record.symbolRate);
  // Both a failed place lookup and a failed channel add are reported as TableFull.
  if (!place) return Reject::TableFull;
  const int32_t added =
      VRX_AddChannel(place->satellite, place->transponder, record.channelName.c_str(), record.videoPid,
                     record.audioPid, record.pcrPid, record.serviceType, record.serviceId, record.scrambled ? 1 : 0, record.casMask, kImportNetwork,
                     kModeMaskTv);
  if (added < 0) return Reject::TableFull;
  if (names) *names += record.names;
  return Reject::None;
}

ImportSummary importList(std::span<const uint8_t> file, const Progress& progress, const ParseOptions& options) {
  const RecordReader reader(file);
  ImportSummary summary;
  summary.mpeg1RadioTaken = options.acceptMpeg1Radio;
  summary.stride = reader.stride();
  summary.lineMode = reader.lineMode();
  // Merged records are never in recordCount, so they are added here and booked as rejected, which
  // keeps records equal to used plus rejectedTotal(): 100 readable and 2 merged give 102.
  summary.records = reader.recordCount() + reader.mergedRecords();
  summary.rejected[size_t(Reject::Merged)] = reader.mergedRecords();
  summary.trailingBytes = reader.trailingBytes();
  for (size_t i = 0; i < reader.recordCount(); ++i) {
    const auto record = reader.record(i);
    const Reject reason = importRecord(record, &summary.names, options);
    if (reason == Reject::None) {
      ++summary.used;
      // Queried straight after a successful import, before the next record's add.
      if (lastAddUpdatedChannel()) ++summary.updated;
    } else {
      ++summary.rejected[size_t(reason)];
    }
    // The total passed excludes merged records, which are never visited.
    if (progress) progress(i + 1, reader.recordCount());
  }
  return summary;
}

// Checks only mark, separator, service kind and stream kind, so some counted records may still be
// rejected by later field rules.
size_t countMpeg1Radio(std::span<const uint8_t> file) {
  const RecordReader reader(file);
  size_t count = 0;
  for (size_t i = 0; i < reader.recordCount(); ++i) count += isMpeg1Radio(reader.record(i)) ? 1 : 0;
  return count;
}

std::vector<std::string> nameConversionNotes(const ImportSummary& summary) {
  const NameConversion& names = summary.names;
  std::vector<std::string> notes;
  if (names.tableNames > 0) {
    notes.push_back(std::to_string(names.tableNames) + " names in another character table converted to Latin-1");
  }
  if (names.nearestLetters > 0) {
    notes.push_back(std::to_string(names.nearestLetters) +
                    " letters that Latin-1 lacks stored as the nearest Latin-1 letter");
  }
  if (names.unknownCharacters > 0) {
    notes.push_back(std::to_string(names.unknownCharacters) + " characters that Latin-1 cannot hold stored as '?'");
  }
  return notes;
}

namespace {

// Gives "MPG2", "____" with , "MPG1" radio appended when MPEG-1 radio was taken.
std::string acceptedStreamKinds(const ImportSummary& summary) {
  std::string out;
  for (const auto kind : kAcceptedStreamKinds) out += (out.empty() ? "\"" : ", \"") + std::string(kind) + "\"";
  if (summary.mpeg1RadioTaken) out += ", \"" + std::string(kMpeg1StreamKind) + "\" radio";
  return out;
}

std::string recordsRead(const ImportSummary& summary) {
  return std::to_string(summary.records) + " records" + (summary.lineMode ? " (read line by line)" : "");
}

}  // namespace

std::string countsSentence(const ImportSummary& summary) {
  return recordsRead(summary) + ": " + std::to_string(summary.used) + " used (" + std::to_string(summary.added()) +
         " new channels, " + std::to_string(summary.updated) + " updated), " +
         std::to_string(summary.rejectedTotal()) + " rejected";
}

std::vector<std::string> countsLines(const ImportSummary& summary) {
  return {recordsRead(summary) + ", " + std::to_string(summary.used) + " used, " +
              std::to_string(summary.rejectedTotal()) + " rejected",
          std::to_string(summary.added()) + " added a channel, " + std::to_string(summary.updated) +
              " updated an existing channel (same frequency, polarisation and service id)"};
}

std::vector<std::string> detailLines(const ImportSummary& summary) {
  std::vector<std::string> lines;
  // Starts at 1 to skip None; lines follow the enum order, so merged records come last among the
  // reasons.
  for (size_t reason = 1; reason < kRejectKinds; ++reason) {
    if (summary.rejected[reason] == 0) continue;
    std::string line = "rejected, " + std::string(rejectName(Reject(reason))) + ": " +
                       std::to_string(summary.rejected[reason]);
    if (Reject(reason) == Reject::StreamKind) line += " (stream kinds taken: " + acceptedStreamKinds(summary) + ")";
    lines.push_back(std::move(line));
  }
  if (summary.trailingBytes > 0)
    lines.push_back("skipped " + std::to_string(summary.trailingBytes) + " bytes after the last whole record");
  for (std::string& note : nameConversionNotes(summary)) lines.push_back(std::move(note));
  return lines;
}

}  // namespace sdx

// Uses the default options, so "MPG1" radio is always rejected, and discards the name-conversion
// counts.
int32_t VRX_ImportSdxRecord(const uint8_t* record) {
  return vrx::sdx::importRecord(std::span<const uint8_t, vrx::sdx::kRecordSize>(record, vrx::sdx::kRecordSize)) == vrx::sdx::Reject::None
             ? 0
             : -1;
}

}  // namespace vrx
