/*
 * Wraps the engine's DatabaseFile for the command files. openDatabase loads a file, or for "-" the
 * bytes of standard input, and prints each note the document made on opening as a warning.
 * mayWriteOver lets an in-place save go ahead only when the notes show no change on opening or
 * force is set. saveDatabase refuses "-" and reports a failed save. Every error goes through
 * clitool::fail, which sets exit code 1.
 */
#include "tools/dabra_cli/database_command.h"

#include "tools/common/cli_registry.h"
#include "tools/common/standard_streams.h"

namespace dabracli {

void fail(const std::string& message) { clitool::fail(message); }

void warn(const std::string& message) { clitool::printError("warning: " + message); }

namespace {

// "-" reads the image from standard input.
common::Result openDocument(vrx::DatabaseFile& document, const std::string& path) {
  // A path is opened directly; "-" is read into memory first and opened as an image under the
  // standard input name, so messages do not show the dash.
  if (!clitool::isStandardStream(path)) return document.open(path);
  std::vector<uint8_t> image;
  if (auto read = clitool::readInput(path, image); !read) return read;
  return document.openImage(image, clitool::kStandardInputName);
}

}  // namespace

bool openDatabase(vrx::DatabaseFile& document, const std::string& path) {
  const auto result = openDocument(document, path);
  if (!result) {
    fail("cannot open " + result.error);
    return false;
  }
  // Notes are described with the name shown to the user, the standard input name for "-".
  const std::string shown = clitool::isStandardStream(path) ? clitool::kStandardInputName : path;
  for (const std::string& note : document.notes().describe(shown)) warn(note);
  return true;
}

bool mayWriteOver(const vrx::DatabaseFile& document, const std::string& path, bool force) {
  if (force || !document.notes().altered()) return true;
  std::string why;
  // The notes are joined with "; ": two notes "a" and "b" give "a; b" in the message.
  for (const std::string& note : document.notes().describe()) why += (why.empty() ? "" : "; ") + note;
  fail(path + ": not written over, since " + why +
       ". Give -o OUT.bin to write the result elsewhere, or --force to replace the file");
  return false;
}

void addWriteOverFlag(CLI::App& cmd, bool& force) {
  cmd.add_flag("-f,--force", force, "Write over the file even when it was repaired or cut on opening");
}

bool saveDatabase(vrx::DatabaseFile& document, const std::string& path) {
  // "-" means standard output elsewhere; a file named "-" made in its place
  // would go unnoticed.
  if (clitool::isStandardStream(path)) {
    fail(path + ": a database is written to a file only (./- names a file called \"-\")");
    return false;
  }
  // The result of save decides the return value after its error, if any, has been printed.
  const auto result = document.save(path);
  if (!result) fail("cannot save " + result.error);
  return result.ok;
}

}  // namespace dabracli
