/*
 * Runs CSV export and import through a Prompter. Each asks for a path, does the file work with the
 * common file functions, and reports errors or results as messages. Export checks for the open
 * document's own file before writing anything. Import reads the whole file and hands its bytes to
 * the caller's apply function.
 */
#include "gui_common/csv_file_commands.h"

#include <cstdint>
#include <vector>

#include "common/file_io.h"
#include "platform/prompter.h"

namespace guicommon {

bool RefuseDocumentsOwnFile(platform::Prompter& prompter, const std::string& caption,
                            const std::string& documentPath, const std::string& path) {
  // An empty document path, as for an unsaved document, never refuses; otherwise the export is
  // refused unless distinctFiles says the two paths name different files.
  if (documentPath.empty() || common::fileio::distinctFiles(documentPath, path)) return false;
  prompter.tell(caption, "Cannot export to " + path + ": it is the open document's own file.",
                platform::MessageKind::Error);
  return true;
}

std::optional<std::string> ExportCsvFile(platform::Prompter& prompter, const std::string& caption,
                                         const std::string& start, const std::string& documentPath,
                                         const std::function<std::string()>& table) {
  const std::optional<std::string> path = prompter.chooseSaveFile(kCsvFileFilter, start);
  if (!path) return std::nullopt;
  if (RefuseDocumentsOwnFile(prompter, caption, documentPath, *path)) return std::nullopt;
  // table() is built only once a path has been chosen and accepted, so a cancel costs nothing; the
  // atomic write leaves no half-written file on failure.
  if (const common::Result written = common::fileio::writeFileAtomically(*path, table()); !written) {
    prompter.tell(caption, "Cannot write " + written.error, platform::MessageKind::Error);
    return std::nullopt;
  }
  return path;
}

std::optional<std::string> ImportCsvFile(
    platform::Prompter& prompter, const std::string& caption, const std::string& start,
    const std::function<common::csv::ImportOutcome(std::string_view)>& apply) {
  const std::optional<std::string> path = prompter.chooseOpenFile(kCsvFileFilter, start);
  if (!path) return std::nullopt;
  std::vector<uint8_t> bytes;
  if (const common::Result read = common::fileio::readFile(*path, bytes); !read) {
    prompter.tell(caption, "Cannot read " + read.error, platform::MessageKind::Error);
    return std::nullopt;
  }
  // The bytes pass through unconverted as chars; apply decides how to read their encoding.
  const common::csv::ImportOutcome outcome =
      apply(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!outcome.ok) {
    prompter.tell(caption, *path + ": " + outcome.error + "\n\nNothing was changed.", platform::MessageKind::Error);
    // The path is still returned, since the file was chosen and read even though apply refused it.
    return path;
  }
  // Any warning raises the report from Information to Warning.
  prompter.tell(caption, *path + "\n\n" + common::csv::importReport(outcome),
                outcome.warnings.empty() ? platform::MessageKind::Information : platform::MessageKind::Warning);
  return path;
}

}  // namespace guicommon
